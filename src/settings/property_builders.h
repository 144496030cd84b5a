#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "settings/component.h"

namespace kavro {

// Entries of a class's property table, made from the path of data members
// that holds each value: IntegerProperty<&THotKey::Left>("Left", std::nullopt),
// or <&THotKey::Constraints, &TSizeConstraints::MaxWidth> for a property of a
// property. The accessors cast the component to the class of the first member.
namespace property_detail {

// Takes the class out of a pointer to data member. A member inherited from a base yields the base,
// because that is the type such a pointer has. The primary template stays undefined, so other
// arguments do not compile.
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
};

template <auto First, auto... Rest, class Component>
decltype(auto) Field(Component& component) {
    using Class = typename MemberOf<decltype(First)>::Class;
    using Target = std::conditional_t<std::is_const_v<Component>, const Class, Class>;
    return ((static_cast<Target&>(component).*First).*....*Rest);
}

// Lets setText decide at compile time whether a field can itself hold "no value".
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
std::int64_t ToOrdinal(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<std::int64_t>(value);
    } else {
        return value.Bits();
    }
}

// The stream reader has checked `value` against the property's range or
// names, so the narrowing here loses nothing.
template <class T>
T FromOrdinal(std::int64_t value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return static_cast<T>(value);
    } else {
        return T::FromBits(static_cast<std::uint32_t>(value));
    }
}

template <auto... Path>
std::int64_t GetOrdinal(const TComponent& component) {
    return ToOrdinal(Field<Path...>(component));
}

template <auto... Path>
void SetOrdinal(TComponent& component, std::int64_t value) {
    auto& field = Field<Path...>(component);
    field = FromOrdinal<std::remove_cvref_t<decltype(field)>>(value);
}

template <auto... Path>
std::optional<std::string> GetText(const TComponent& component) {
    return Field<Path...>(component);
}

template <auto... Path>
void SetText(TComponent& component, std::optional<std::string> value) {
    auto& field = Field<Path...>(component);
    if constexpr (IsOptional<std::remove_cvref_t<decltype(field)>>::value) {
        field = std::move(value);
    } else {
        field = std::move(value).value_or(std::string());
    }
}

}  // namespace property_detail

inline constexpr std::int64_t kIntegerMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kIntegerMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::string_view kBooleanNames[] = {"False", "True"};

template <auto... Path>
constexpr PropertyInfo IntegerProperty(std::string_view name, std::optional<std::int64_t> def,
                                       std::int64_t min = kIntegerMin,
                                       std::int64_t max = kIntegerMax) {
    return {.Name = name,
            .Kind = PropertyKind::Integer,
            .Min = min,
            .Max = max,
            .Default = def,
            .GetOrdinal = &property_detail::GetOrdinal<Path...>,
            .SetOrdinal = &property_detail::SetOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo BooleanProperty(std::string_view name, std::optional<bool> def) {
    return {.Name = name,
            .Kind = PropertyKind::Boolean,
            .Names = kBooleanNames,
            .Default = def ? std::optional<std::int64_t>(*def ? 1 : 0) : std::nullopt,
            .GetOrdinal = &property_detail::GetOrdinal<Path...>,
            .SetOrdinal = &property_detail::SetOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo EnumerationProperty(std::string_view name,
                                           std::span<const std::string_view> names,
                                           std::optional<std::int64_t> def) {
    return {.Name = name,
            .Kind = PropertyKind::Enumeration,
            .Names = names,
            .Default = def,
            .GetOrdinal = &property_detail::GetOrdinal<Path...>,
            .SetOrdinal = &property_detail::SetOrdinal<Path...>};
}

template <auto... Path>
constexpr PropertyInfo SetProperty(std::string_view name, std::span<const std::string_view> names,
                                   std::optional<std::int64_t> def) {
    return {.Name = name,
            .Kind = PropertyKind::Set,
            .Names = names,
            .Default = def,
            .GetOrdinal = &property_detail::GetOrdinal<Path...>,
            .SetOrdinal = &property_detail::SetOrdinal<Path...>};
}

// String, Reference or Event.
template <auto... Path>
constexpr PropertyInfo TextProperty(std::string_view name, PropertyKind kind) {
    return {.Name = name,
            .Kind = kind,
            .GetText = &property_detail::GetText<Path...>,
            .SetText = &property_detail::SetText<Path...>};
}

constexpr PropertyInfo WithConstants(PropertyInfo property,
                                     std::span<const IntConstant> constants) {
    property.Constants = constants;
    return property;
}

constexpr PropertyInfo StoredOnlyWhen(PropertyInfo property, bool (*condition)(const TComponent&)) {
    property.StoredWhen = condition;
    return property;
}

}  // namespace kavro
