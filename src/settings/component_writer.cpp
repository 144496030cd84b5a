#include "settings/component_writer.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kavro {

namespace {

bool IsStored(const PropertyInfo& property, const TComponent& component) {
    if (property.StoredWhen != nullptr && !property.StoredWhen(component)) return false;
    switch (property.Kind) {
        case PropertyKind::String:
            return !property.GetText(component).value_or(std::string()).empty();
        case PropertyKind::Reference:
        case PropertyKind::Event:
            return property.GetText(component).has_value();
        default:
            return !property.Default || property.GetOrdinal(component) != *property.Default;
    }
}

void WriteValue(ValueWriter& writer, const PropertyInfo& property, const TComponent& component) {
    switch (property.Kind) {
        case PropertyKind::Integer: {
            // Every integer property's range lies within 32 bits.
            const auto value = static_cast<std::int32_t>(property.GetOrdinal(component));
            // A value with a name of its own is written by that name, as a reader
            // of the stream would want to see it.
            const auto named =
                std::find_if(property.Constants.begin(), property.Constants.end(),
                             [&](const IntConstant& constant) { return constant.Value == value; });
            if (named != property.Constants.end()) {
                writer.WriteIdent(named->Name);
            } else {
                writer.WriteInteger(value);
            }
            return;
        }
        case PropertyKind::Boolean:
            writer.WriteBoolean(property.GetOrdinal(component) != 0);
            return;
        case PropertyKind::Enumeration:
            writer.WriteIdent(
                property.Names[static_cast<std::size_t>(property.GetOrdinal(component))]);
            return;
        case PropertyKind::Set:
            writer.WriteSet(property.Names,
                            static_cast<std::uint32_t>(property.GetOrdinal(component)));
            return;
        case PropertyKind::String:
            writer.WriteString(property.GetText(component).value_or(std::string()));
            return;
        case PropertyKind::Reference:
        case PropertyKind::Event:
            writer.WriteIdent(property.GetText(component).value_or(std::string()));
            return;
    }
}

}  // namespace

void WriteComponent(ValueWriter& writer, const TComponent& component) {
    const ComponentClass& type = component.ClassType();
    writer.WriteStr(type.Name);
    writer.WriteStr(component.Name);
    for (const PropertyInfo& property : type.Properties) {
        if (!IsStored(property, component)) continue;
        writer.WriteStr(property.Name);
        WriteValue(writer, property, component);
    }
    writer.WriteEnd();
    writer.WriteEnd();
}

std::vector<std::uint8_t> WriteComponentStream(const TComponent& component) {
    ValueWriter writer;
    writer.WriteSignature();
    WriteComponent(writer, component);
    writer.WriteEnd();
    return writer.TakeBytes();
}

}  // namespace kavro
