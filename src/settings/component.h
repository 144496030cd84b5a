#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavro {

class TComponent;

// How a published property's value is held in a component stream.
enum class PropertyKind {
    Integer,      // a number in [Min, Max]; Constants name some of the numbers
    Boolean,      // False or True
    Enumeration,  // one of Names, by ordinal
    Set,          // members of Names, as one bit per ordinal
    String,       // text, written when not empty
    Reference,    // another component, by name; written when assigned
    Event,        // a handler of the owner, by name; written when assigned
};

struct IntConstant {
    std::string_view Name;
    std::int32_t Value;
};

// One published property of a component class: its name in the stream, the
// values it takes, when it is written, and how to get and set it. The
// streams learn everything about a class from its table of these.
struct PropertyInfo {
    std::string_view Name;  // "Constraints.MaxHeight" for a property of a property
    PropertyKind Kind{PropertyKind::Integer};

    // Integer only.
    std::int64_t Min{0};
    std::int64_t Max{0};
    std::span<const IntConstant> Constants{};

    // Boolean, Enumeration and Set: the value names by ordinal.
    std::span<const std::string_view> Names{};

    // Integer, Boolean, Enumeration and Set (as a bit mask). A property with
    // no default is written whatever its value.
    std::optional<std::int64_t> Default{};
    std::int64_t (*GetOrdinal)(const TComponent&){nullptr};
    void (*SetOrdinal)(TComponent&, std::int64_t){nullptr};

    // String, Reference and Event; no value stands for an unassigned one.
    std::optional<std::string> (*GetText)(const TComponent&){nullptr};
    void (*SetText)(TComponent&, std::optional<std::string>){nullptr};

    // For a value that only counts while another property allows it.
    bool (*StoredWhen)(const TComponent&){nullptr};
};

struct ComponentClass {
    std::string_view Name;
    std::unique_ptr<TComponent> (*Create)();
    std::span<const PropertyInfo> Properties;  // in the order they are written
};

// A control that can be kept as a component stream.
class TComponent {
  public:
    virtual ~TComponent() = default;

    virtual const ComponentClass& ClassType() const = 0;

    // Called for each control once its whole stream has been read, for
    // values that can only settle when all the others are in.
    virtual void Loaded() {}

    bool operator==(const TComponent&) const = default;

    std::string Name;

  protected:
    TComponent() = default;
    TComponent(const TComponent&) = default;
    TComponent& operator=(const TComponent&) = default;
    TComponent(TComponent&&) = default;
    TComponent& operator=(TComponent&&) = default;
};

}  // namespace kavro
