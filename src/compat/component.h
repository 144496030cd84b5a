#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavro {

class Component;

// How a published property's value is held in a component stream.
enum class PropertyKind {
    Integer,      // a number in [min, max]; constants name some of the numbers
    Boolean,      // False or True
    Enumeration,  // one of names, by ordinal
    Set,          // members of names, as one bit per ordinal
    String,       // text, written when not empty
    Reference,    // another component, by name; written when assigned
    Event,        // a handler of the owner, by name; written when assigned
};

struct IntConstant {
    std::string_view name;
    std::int32_t value;
};

// One published property of a component class: its name in the stream, the
// values it takes, when it is written, and how to get and set it. The
// streams learn everything about a class from its table of these.
struct PropertyInfo {
    std::string_view name;  // "Constraints.MaxHeight" for a property of a property
    PropertyKind kind{PropertyKind::Integer};

    // Integer only.
    std::int64_t min{0};
    std::int64_t max{0};
    std::span<const IntConstant> constants{};

    // Boolean, Enumeration and Set: the value names by ordinal.
    std::span<const std::string_view> names{};

    // Integer, Boolean, Enumeration and Set (as a bit mask). A property with
    // no default is written whatever its value.
    std::optional<std::int64_t> defaultValue{};
    std::int64_t (*getOrdinal)(const Component&){nullptr};
    void (*setOrdinal)(Component&, std::int64_t){nullptr};

    // String, Reference and Event; no value stands for an unassigned one.
    std::optional<std::string> (*getText)(const Component&){nullptr};
    void (*setText)(Component&, std::optional<std::string>){nullptr};

    // For a value that only counts while another property allows it.
    bool (*storedWhen)(const Component&){nullptr};
};

struct ComponentClass {
    std::string_view name;
    std::unique_ptr<Component> (*create)();
    std::span<const PropertyInfo> properties;  // in the order they are written
};

// A control that can be kept as a component stream.
class Component {
  public:
    virtual ~Component() = default;

    virtual const ComponentClass& classType() const = 0;

    // Called for each control once its whole stream has been read, for
    // values that can only settle when all the others are in.
    virtual void loaded() {}

    bool operator==(const Component&) const = default;

    std::string name;

  protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    Component(Component&&) = default;
    Component& operator=(Component&&) = default;
};

}  // namespace kavro
