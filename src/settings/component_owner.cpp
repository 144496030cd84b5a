#include "settings/component_owner.h"

#include <algorithm>
#include <stdexcept>

#include "settings/text_compare.h"

namespace kavro {

TComponent& TComponentOwner::Add(std::unique_ptr<TComponent> component) {
    m_components.push_back(std::move(component));
    return *m_components.back();
}

TComponent* TComponentOwner::FindComponent(std::string_view name) const {
    for (const auto& component : m_components)
        if (EqualsIgnoringCase(component->Name, name)) return component.get();
    return nullptr;
}

StreamOwner TComponentOwner::StreamOwnerWithout(const TComponent& leaving) const {
    StreamOwner owner{m_classes};
    for (const auto& component : m_components)
        if (component.get() != &leaving) owner.ComponentNames.push_back(component->Name);
    return owner;
}

void TComponentOwner::Replace(const TComponent& old, std::unique_ptr<TComponent> replacement) {
    const auto place =
        std::find_if(m_components.begin(), m_components.end(),
                     [&old](const auto& component) { return component.get() == &old; });
    if (place == m_components.end()) throw std::logic_error("the control is not this owner's");
    *place = std::move(replacement);
}

}  // namespace kavro
