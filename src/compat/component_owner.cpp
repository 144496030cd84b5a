#include "compat/component_owner.h"

#include <algorithm>
#include <stdexcept>

#include "compat/text_compare.h"

namespace kavro {

Component& ComponentOwner::add(std::unique_ptr<Component> component) {
    m_components.push_back(std::move(component));
    return *m_components.back();
}

Component* ComponentOwner::findComponent(std::string_view name) const {
    for (const auto& component : m_components)
        if (equalsIgnoringCase(component->name, name)) return component.get();
    return nullptr;
}

StreamOwner ComponentOwner::streamOwnerWithout(const Component& leaving) const {
    StreamOwner owner{m_classes};
    for (const auto& component : m_components)
        if (component.get() != &leaving) owner.componentNames.push_back(component->name);
    return owner;
}

void ComponentOwner::replace(const Component& old, std::unique_ptr<Component> replacement) {
    const auto place =
        std::find_if(m_components.begin(), m_components.end(),
                     [&old](const auto& component) { return component.get() == &old; });
    if (place == m_components.end()) throw std::logic_error("the control is not this owner's");
    *place = std::move(replacement);
}

}  // namespace kavro
