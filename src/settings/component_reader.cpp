#include "settings/component_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "settings/text_compare.h"

namespace kavro {

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentPart(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsIdent(std::string_view text) {
    return !text.empty() && IsIdentStart(text.front()) &&
           std::all_of(text.begin() + 1, text.end(), IsIdentPart);
}

template <class Range, class Project>
auto FindByName(const Range& range, std::string_view name, Project project) {
    return std::find_if(std::begin(range), std::end(range),
                        [&](const auto& item) { return EqualsIgnoringCase(project(item), name); });
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return FindByName(names, name, [](const std::string& n) { return std::string_view(n); }) !=
           names.end();
}

// Reads the records of one stream on behalf of one owner.
class StreamReader {
  public:
    StreamReader(std::span<const std::uint8_t> bytes, const StreamOwner& owner)
        : In_(bytes), Owner_(owner) {}

    std::vector<std::unique_ptr<TComponent>> ReadAll() {
        std::vector<std::unique_ptr<TComponent>> components;
        while (In_.PeekByte() != 0) {
            In_.ReadSignature();
            components.push_back(ReadRecord());
        }
        In_.ReadByte();
        for (const auto& component : components) component->Loaded();
        return components;
    }

  private:
    std::unique_ptr<TComponent> ReadRecord() {
        // Records of inherited forms start with a flags byte; no stored
        // control of this program is one.
        if ((In_.PeekByte() & 0xF0) == 0xF0)
            In_.Fail("records of inherited components are not supported");

        const std::string className = In_.ReadStr();
        const auto type =
            FindByName(Owner_.Classes, className, [](const ComponentClass* c) { return c->Name; });
        if (type == Owner_.Classes.end()) In_.Fail("class " + className + " not found");
        const ComponentClass& componentClass = **type;
        std::unique_ptr<TComponent> component = componentClass.Create();

        std::string name = In_.ReadStr();
        if (!IsIdent(name)) In_.Fail("\"" + name + "\" is not a valid component name");
        if (Contains(Owner_.ComponentNames, name) || Contains(NamesRead_, name)) {
            In_.Fail("a component named " + name + " already exists");
        }
        component->Name = name;
        NamesRead_.push_back(std::move(name));

        while (In_.PeekByte() != 0) ReadProperty(*component, componentClass);
        In_.ReadByte();
        if (In_.PeekByte() != 0) In_.Fail(className + " cannot hold child controls");
        In_.ReadByte();
        return component;
    }

    void ReadProperty(TComponent& component, const ComponentClass& componentClass) {
        const std::string name = In_.ReadStr();
        const auto found = FindByName(componentClass.Properties, name,
                                      [](const PropertyInfo& p) { return p.Name; });
        if (found == componentClass.Properties.end()) {
            In_.Fail("property " + std::string(componentClass.Name) + "." + name +
                     " does not exist");
        }
        const PropertyInfo& property = *found;
        const ValueTag tag = In_.ReadTag();
        switch (property.Kind) {
            case PropertyKind::String:
            case PropertyKind::Reference:
            case PropertyKind::Event:
                property.SetText(component, ReadText(property, tag));
                return;
            default:
                property.SetOrdinal(component, ReadOrdinal(property, tag));
                return;
        }
    }

    std::int64_t ReadOrdinal(const PropertyInfo& property, ValueTag tag) {
        switch (property.Kind) {
            case PropertyKind::Integer:
                return ReadInteger(property, tag);
            case PropertyKind::Boolean:
            case PropertyKind::Enumeration:
                // False and True have tags of their own; for any other
                // enumeration they are names it lacks.
                if (tag == ValueTag::False) return Ordinal(property, "False");
                if (tag == ValueTag::True) return Ordinal(property, "True");
                if (tag != ValueTag::Ident) WrongTag(property, tag);
                return Ordinal(property, In_.ReadStr());
            case PropertyKind::Set: {
                if (tag != ValueTag::Set) WrongTag(property, tag);
                std::uint32_t members = 0;
                for (std::string member = In_.ReadStr(); !member.empty(); member = In_.ReadStr()) {
                    members |= std::uint32_t{1} << Ordinal(property, member);
                }
                return members;
            }
            default:
                WrongTag(property, tag);
        }
    }

    std::int64_t ReadInteger(const PropertyInfo& property, ValueTag tag) {
        std::int64_t value = 0;
        if (tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32) {
            value = In_.ReadIntegerPayload(tag);
        } else if (tag == ValueTag::Ident && !property.Constants.empty()) {
            const std::string ident = In_.ReadStr();
            const auto constant =
                FindByName(property.Constants, ident, [](const IntConstant& c) { return c.Name; });
            if (constant == property.Constants.end()) {
                In_.Fail(ident + " is not a value of " + std::string(property.Name));
            }
            value = constant->Value;
        } else {
            WrongTag(property, tag);
        }
        if (value < property.Min || value > property.Max) {
            In_.Fail(std::to_string(value) + " is out of range for " + std::string(property.Name));
        }
        return value;
    }

    std::optional<std::string> ReadText(const PropertyInfo& property, ValueTag tag) {
        if (property.Kind == PropertyKind::String) {
            if (tag != ValueTag::String && tag != ValueTag::LString) WrongTag(property, tag);
            return In_.ReadStringPayload(tag);
        }
        if (tag == ValueTag::Nil) return std::nullopt;
        if (tag != ValueTag::Ident) WrongTag(property, tag);
        std::string target = In_.ReadStr();
        // Nothing outside the owner can be looked up, so a name it does not
        // know is as wrong as a malformed one.
        const bool isEvent = property.Kind == PropertyKind::Event;
        if (!Contains(isEvent ? Owner_.MethodNames : Owner_.ComponentNames, target)) {
            In_.Fail(std::string(isEvent ? "handler " : "component ") + target + " for " +
                     std::string(property.Name) + " not found");
        }
        return target;
    }

    std::int64_t Ordinal(const PropertyInfo& property, std::string_view valueName) {
        const auto found =
            FindByName(property.Names, valueName, [](std::string_view n) { return n; });
        if (found == property.Names.end()) {
            In_.Fail(std::string(valueName) + " is not a value of " + std::string(property.Name));
        }
        return found - property.Names.begin();
    }

    [[noreturn]] void WrongTag(const PropertyInfo& property, ValueTag tag) {
        In_.Fail("value tag " + std::to_string(static_cast<int>(tag)) + " does not suit " +
                 std::string(property.Name));
    }

    ValueReader In_;
    const StreamOwner& Owner_;
    std::vector<std::string> NamesRead_;
};

}  // namespace

std::vector<std::unique_ptr<TComponent>> ReadComponentStream(std::span<const std::uint8_t> bytes,
                                                             const StreamOwner& owner) {
    return StreamReader(bytes, owner).ReadAll();
}

}  // namespace kavro
