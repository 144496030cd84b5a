/*
 * Turns a path of member pointers, given as template arguments, into a PropertyInfo entry whose
 * accessors are plain function pointers. The integer, boolean, enumeration and set builders fill
 * the ordinal pair, which carries values as std::int64_t; the text builder fills the string pair.
 * Both pairs reach the field through one helper that casts the component and then follows the
 * path. The accessors check neither the component's class nor the value's range, so callers must
 * settle both first.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "compat/component.h"
#include "compat/stored_format_names.h"

namespace kavro {

// Entries of a class's property table, made from the path of data members
// that holds each value: integerProperty<&HotKeyHolder::left>("Left", std::nullopt),
// or <&HotKeyHolder::constraints, &SizeConstraints::maxWidth> for a property of
// a property. The accessors cast the component to the class of the first member.
namespace property_detail {

// Left undefined, so a path that does not start with a pointer to a data member fails to compile.
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
};

// Object is deduced as const Component for the getters, which makes the cast target and the
// resulting field const too. The cast is an unchecked downcast: the component must really be a
// Class.
template <auto First, auto... Rest, class Object>
decltype(auto) fieldOf(Object& component) {
    using Class = typename MemberOf<decltype(First)>::Class;
    using Target = std::conditional_t<std::is_const_v<Object>, const Class, Class>;
    // The fold applies the rest of the path from left to right: <&A::b, &B::c> becomes
    // (component.*(&A::b)).*(&B::c). The result is an lvalue, so decltype(auto) returns a
    // reference that setters can assign through.
    return ((static_cast<Target&>(component).*First).*....*Rest);
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
std::int64_t toOrdinal(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<std::int64_t>(value);
    } else {
        // Any other field type has to offer bits() here and a static fromBits() for the way back.
        return value.bits();
    }
}

// The stream reader has checked `value` against the property's range or
// names, so the narrowing here loses nothing.
template <class T>
T fromOrdinal(std::int64_t value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<T>(value);
    } else {
        return T::fromBits(static_cast<std::uint32_t>(value));
    }
}

template <auto... Path>
std::int64_t getOrdinal(const Component& component) {
    return toOrdinal(fieldOf<Path...>(component));
}

template <auto... Path>
void setOrdinal(Component& component, std::int64_t value) {
    auto& field = fieldOf<Path...>(component);
    // decltype(field) is a reference type, which would match neither the bool nor the integer
    // branch, hence remove_cvref_t.
    field = fromOrdinal<std::remove_cvref_t<decltype(field)>>(value);
}

template <auto... Path>
std::optional<std::string> getText(const Component& component) {
    // A plain string field converts to an optional that holds a value, even when the string is
    // empty; only an optional field can yield nullopt.
    return fieldOf<Path...>(component);
}

template <auto... Path>
void setText(Component& component, std::optional<std::string> value) {
    auto& field = fieldOf<Path...>(component);
    if constexpr (IsOptional<std::remove_cvref_t<decltype(field)>>::value) {
        field = std::move(value);
    } else {
        // A plain string cannot express absence, so nullopt is stored as "" and reads back as "".
        field = std::move(value).value_or(std::string());
    }
}

}  // namespace property_detail

// Held in 64 bits so that a property can be given a wider range, such as a max of 4294967295 for
// an unsigned field.
inline constexpr std::int64_t kIntegerMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kIntegerMax = std::numeric_limits<std::int32_t>::max();

template <auto... Path>
constexpr PropertyInfo integerProperty(std::string_view name, std::optional<std::int64_t> def,
                                       std::int64_t min = kIntegerMin,
                                       std::int64_t max = kIntegerMax) {
    // Designated initializers must keep the order in which PropertyInfo declares its members. The
    // range is only recorded here; setOrdinal does not apply it.
    return {.name = name,
            .kind = PropertyKind::Integer,
            .min = min,
            .max = max,
            .defaultValue = def,
            .getOrdinal = &property_detail::getOrdinal<Path...>,
            .setOrdinal = &property_detail::setOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo booleanProperty(std::string_view name, std::optional<bool> def) {
    return {.name = name,
            .kind = PropertyKind::Boolean,
            .names = stored::kBooleanNames,
            .defaultValue = def ? std::optional<std::int64_t>(*def ? 1 : 0) : std::nullopt,
            .getOrdinal = &property_detail::getOrdinal<Path...>,
            .setOrdinal = &property_detail::setOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo enumerationProperty(std::string_view name,
                                           std::span<const std::string_view> names,
                                           std::optional<std::int64_t> def) {
    return {.name = name,
            .kind = PropertyKind::Enumeration,
            .names = names,
            .defaultValue = def,
            .getOrdinal = &property_detail::getOrdinal<Path...>,
            .setOrdinal = &property_detail::setOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo setProperty(std::string_view name, std::span<const std::string_view> names,
                                   std::optional<std::int64_t> def) {
    return {.name = name,
            .kind = PropertyKind::Set,
            .names = names,
            .defaultValue = def,
            .getOrdinal = &property_detail::getOrdinal<Path...>,
            .setOrdinal = &property_detail::setOrdinal<Path...>};
}

// String, Reference or Event.
template <auto... Path>
constexpr PropertyInfo textProperty(std::string_view name, PropertyKind kind) {
    return {.name = name,
            .kind = kind,
            .getText = &property_detail::getText<Path...>,
            .setText = &property_detail::setText<Path...>};
}

// Takes and returns the entry by value, so it can wrap any builder call. The span is only a view:
// the constants must outlive the entry.
constexpr PropertyInfo withConstants(PropertyInfo property,
                                     std::span<const IntConstant> constants) {
    property.constants = constants;
    return property;
}

// The condition is a bare function pointer, so a lambda passed here must not capture anything.
constexpr PropertyInfo storedOnlyWhen(PropertyInfo property, bool (*condition)(const Component&)) {
    property.storedWhen = condition;
    return property;
}

}  // namespace kavro
