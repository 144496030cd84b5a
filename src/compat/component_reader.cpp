#include "compat/component_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "compat/stored_format_names.h"
#include "compat/text_compare.h"

namespace kavro {

namespace {

bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentPart(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

bool isIdent(std::string_view text) {
    return !text.empty() && isIdentStart(text.front()) &&
           std::all_of(text.begin() + 1, text.end(), isIdentPart);
}

template <class Range, class Project>
auto findByName(const Range& range, std::string_view name, Project project) {
    return std::find_if(std::begin(range), std::end(range),
                        [&](const auto& item) { return equalsIgnoringCase(project(item), name); });
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return findByName(names, name, [](const std::string& n) { return std::string_view(n); }) !=
           names.end();
}

// Reads the records of one stream on behalf of one owner.
class StreamReader {
  public:
    StreamReader(std::span<const std::uint8_t> bytes, const StreamOwner& owner)
        : m_in(bytes), m_owner(owner) {}

    std::vector<std::unique_ptr<Component>> readAll() {
        std::vector<std::unique_ptr<Component>> components;
        while (m_in.peekByte() != 0) {
            m_in.readSignature();
            components.push_back(readRecord());
        }
        m_in.readByte();
        for (const auto& component : components) component->loaded();
        return components;
    }

  private:
    std::unique_ptr<Component> readRecord() {
        // Records of inherited forms start with a flags byte; no stored
        // control of this program is one.
        if ((m_in.peekByte() & 0xF0) == 0xF0)
            m_in.fail("records of inherited components are not supported");

        const std::string className = m_in.readStr();
        const auto type =
            findByName(m_owner.classes, className, [](const ComponentClass* c) { return c->name; });
        if (type == m_owner.classes.end()) m_in.fail("class " + className + " not found");
        const ComponentClass& componentClass = **type;
        std::unique_ptr<Component> component = componentClass.create();

        std::string name = m_in.readStr();
        if (!isIdent(name)) m_in.fail("\"" + name + "\" is not a valid component name");
        if (contains(m_owner.componentNames, name) || contains(m_namesRead, name)) {
            m_in.fail("a component named " + name + " already exists");
        }
        component->name = name;
        m_namesRead.push_back(std::move(name));

        while (m_in.peekByte() != 0) readProperty(*component, componentClass);
        m_in.readByte();
        if (m_in.peekByte() != 0) m_in.fail(className + " cannot hold child controls");
        m_in.readByte();
        return component;
    }

    void readProperty(Component& component, const ComponentClass& componentClass) {
        const std::string name = m_in.readStr();
        const auto found = findByName(componentClass.properties, name,
                                      [](const PropertyInfo& p) { return p.name; });
        if (found == componentClass.properties.end()) {
            m_in.fail("property " + std::string(componentClass.name) + "." + name +
                      " does not exist");
        }
        const PropertyInfo& property = *found;
        const ValueTag tag = m_in.readTag();
        switch (property.kind) {
            case PropertyKind::String:
            case PropertyKind::Reference:
            case PropertyKind::Event:
                property.setText(component, readText(property, tag));
                return;
            default:
                property.setOrdinal(component, readOrdinal(property, tag));
                return;
        }
    }

    std::int64_t readOrdinal(const PropertyInfo& property, ValueTag tag) {
        switch (property.kind) {
            case PropertyKind::Integer:
                return readInteger(property, tag);
            case PropertyKind::Boolean:
            case PropertyKind::Enumeration:
                // False and True have tags of their own; for any other
                // enumeration they are names it lacks.
                if (tag == ValueTag::False) return ordinal(property, stored::kFalseName);
                if (tag == ValueTag::True) return ordinal(property, stored::kTrueName);
                if (tag != ValueTag::Ident) wrongTag(property, tag);
                return ordinal(property, m_in.readStr());
            case PropertyKind::Set: {
                if (tag != ValueTag::Set) wrongTag(property, tag);
                std::uint32_t members = 0;
                for (std::string member = m_in.readStr(); !member.empty();
                     member = m_in.readStr()) {
                    members |= std::uint32_t{1} << ordinal(property, member);
                }
                return members;
            }
            default:
                wrongTag(property, tag);
        }
    }

    std::int64_t readInteger(const PropertyInfo& property, ValueTag tag) {
        std::int64_t value = 0;
        if (tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32) {
            value = m_in.readIntegerPayload(tag);
        } else if (tag == ValueTag::Ident && !property.constants.empty()) {
            const std::string ident = m_in.readStr();
            const auto constant =
                findByName(property.constants, ident, [](const IntConstant& c) { return c.name; });
            if (constant == property.constants.end()) {
                m_in.fail(ident + " is not a value of " + std::string(property.name));
            }
            value = constant->value;
        } else {
            wrongTag(property, tag);
        }
        if (value < property.min || value > property.max) {
            m_in.fail(std::to_string(value) + " is out of range for " + std::string(property.name));
        }
        return value;
    }

    std::optional<std::string> readText(const PropertyInfo& property, ValueTag tag) {
        if (property.kind == PropertyKind::String) {
            if (tag != ValueTag::String && tag != ValueTag::LString) wrongTag(property, tag);
            return m_in.readStringPayload(tag);
        }
        if (tag == ValueTag::Nil) return std::nullopt;
        if (tag != ValueTag::Ident) wrongTag(property, tag);
        std::string target = m_in.readStr();
        // Nothing outside the owner can be looked up, so a name it does not
        // know is as wrong as a malformed one.
        const bool isEvent = property.kind == PropertyKind::Event;
        if (!contains(isEvent ? m_owner.methodNames : m_owner.componentNames, target)) {
            m_in.fail(std::string(isEvent ? "handler " : "component ") + target + " for " +
                      std::string(property.name) + " not found");
        }
        return target;
    }

    std::int64_t ordinal(const PropertyInfo& property, std::string_view valueName) {
        const auto found =
            findByName(property.names, valueName, [](std::string_view n) { return n; });
        if (found == property.names.end()) {
            m_in.fail(std::string(valueName) + " is not a value of " + std::string(property.name));
        }
        return found - property.names.begin();
    }

    [[noreturn]] void wrongTag(const PropertyInfo& property, ValueTag tag) {
        m_in.fail("value tag " + std::to_string(static_cast<int>(tag)) + " does not suit " +
                  std::string(property.name));
    }

    ValueReader m_in;
    const StreamOwner& m_owner;
    std::vector<std::string> m_namesRead;
};

}  // namespace

std::vector<std::unique_ptr<Component>> readComponentStream(std::span<const std::uint8_t> bytes,
                                                            const StreamOwner& owner) {
    return StreamReader(bytes, owner).readAll();
}

}  // namespace kavro
