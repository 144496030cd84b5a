#include "compat/component_writer.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kavro {

namespace {

bool isStored(const PropertyInfo& property, const Component& component) {
    if (property.storedWhen != nullptr && !property.storedWhen(component)) return false;
    switch (property.kind) {
        case PropertyKind::String:
            return !property.getText(component).value_or(std::string()).empty();
        case PropertyKind::Reference:
        case PropertyKind::Event:
            return property.getText(component).has_value();
        default:
            return !property.defaultValue ||
                   property.getOrdinal(component) != *property.defaultValue;
    }
}

void writeValue(ValueWriter& writer, const PropertyInfo& property, const Component& component) {
    switch (property.kind) {
        case PropertyKind::Integer: {
            // Every integer property's range lies within 32 bits.
            const auto value = static_cast<std::int32_t>(property.getOrdinal(component));
            // A value with a name of its own is written by that name, as a reader
            // of the stream would want to see it.
            const auto named =
                std::find_if(property.constants.begin(), property.constants.end(),
                             [&](const IntConstant& constant) { return constant.value == value; });
            if (named != property.constants.end()) {
                writer.writeIdent(named->name);
            } else {
                writer.writeInteger(value);
            }
            return;
        }
        case PropertyKind::Boolean:
            writer.writeBoolean(property.getOrdinal(component) != 0);
            return;
        case PropertyKind::Enumeration:
            writer.writeIdent(
                property.names[static_cast<std::size_t>(property.getOrdinal(component))]);
            return;
        case PropertyKind::Set:
            writer.writeSet(property.names,
                            static_cast<std::uint32_t>(property.getOrdinal(component)));
            return;
        case PropertyKind::String:
            writer.writeString(property.getText(component).value_or(std::string()));
            return;
        case PropertyKind::Reference:
        case PropertyKind::Event:
            writer.writeIdent(property.getText(component).value_or(std::string()));
            return;
    }
}

}  // namespace

void writeComponent(ValueWriter& writer, const Component& component) {
    const ComponentClass& type = component.classType();
    writer.writeStr(type.name);
    writer.writeStr(component.name);
    for (const PropertyInfo& property : type.properties) {
        if (!isStored(property, component)) continue;
        writer.writeStr(property.name);
        writeValue(writer, property, component);
    }
    writer.writeEnd();
    writer.writeEnd();
}

std::vector<std::uint8_t> writeComponentStream(const Component& component) {
    ValueWriter writer;
    writer.writeSignature();
    writeComponent(writer, component);
    writer.writeEnd();
    return writer.takeBytes();
}

}  // namespace kavro
