#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "compat/component.h"
#include "compat/component_reader.h"

namespace kavro {

// The stored controls of one window, each found by its name. A control read
// back from the settings replaces the one of the same name, so code keeps
// reaching a control through its owner by name, never through an old pointer.
class ComponentOwner {
  public:
    explicit ComponentOwner(std::vector<const ComponentClass*> classes)
        : m_classes(std::move(classes)) {}

    Component& add(std::unique_ptr<Component> component);
    // The control of that name (any letter case), or null.
    Component* findComponent(std::string_view name) const;

    // What a stream may create for this owner while `leaving` gives up its
    // name: the owner's classes and every other control's name.
    StreamOwner streamOwnerWithout(const Component& leaving) const;

    // Puts the replacement in the place of `old`, which is destroyed.
    void replace(const Component& old, std::unique_ptr<Component> replacement);

  private:
    std::vector<const ComponentClass*> m_classes;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace kavro
