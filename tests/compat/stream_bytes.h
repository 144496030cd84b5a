#pragma once

// Building component streams byte by byte, for tests that need one the
// writer would never produce.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compat/component_reader.h"
#include "compat/hot_key_holder.h"

namespace kavro {

using Bytes = std::vector<std::uint8_t>;

inline Bytes hex(std::string_view digits) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline Bytes cat(std::initializer_list<Bytes> pieces) {
    Bytes all;
    for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// A short string: length byte and text.
inline Bytes str(std::string_view text) {
    Bytes bytes{static_cast<std::uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline Bytes ident(std::string_view name) { return cat({{0x07}, str(name)}); }
inline Bytes prop(std::string_view name, const Bytes& value) { return cat({str(name), value}); }
inline Bytes record(std::string_view className, std::string_view name, const Bytes& properties) {
    return cat({str(className), str(name), properties, {0x00, 0x00}});
}
inline Bytes signature() { return {0x54, 0x50, 0x46, 0x30}; }
inline Bytes stream(const Bytes& record) { return cat({signature(), record, {0x00}}); }

inline bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// `bytes` with the first `from` replaced by `to`; `from` must be there.
inline Bytes replace(Bytes bytes, const Bytes& from, const Bytes& to) {
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << "nothing to replace";
    if (at == bytes.end()) return bytes;
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
    return bytes;
}

// Names parameterised tests after their case's `name`.
template <class Case>
std::string paramName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// The stored record of HotKey5, as the program has always written it.
inline const Bytes kHotKey5Stream =
    hex("545046300754486F744B657907486F744B657935044C656674022803546F7002"
        "00055769647468027906486569676874021506486F744B65790374400B496E76"
        "616C69644B6579730B0668634E6F6E6507686353686966740668634374726C05"
        "6863416C740B686353686966744374726C0A68635368696674416C7409686343"
        "74726C416C740E686353686966744374726C416C7400094D6F64696669657273"
        "0B06686B4374726C00085461624F7264657202080756697369626C6508000000");

// An owner that can make hotkey holders, holds a popup menu and has one
// handler, so every property of a hotkey holder can be read.
inline StreamOwner hotKeyOwner() {
    return {.classes = {&HotKeyHolder::staticClass()},
            .componentNames = {"PopupMenu1"},
            .methodNames = {"HotKeyEnter"}};
}

inline HotKeyHolder readOneHotKey(const Bytes& stream, const StreamOwner& owner = hotKeyOwner()) {
    const std::vector<std::unique_ptr<Component>> read = readComponentStream(stream, owner);
    EXPECT_EQ(read.size(), 1u);
    const auto* holder = read.empty() ? nullptr : dynamic_cast<const HotKeyHolder*>(read[0].get());
    EXPECT_NE(holder, nullptr);
    return holder != nullptr ? *holder : HotKeyHolder();
}

}  // namespace kavro
