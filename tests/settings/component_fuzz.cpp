// Arbitrary bytes read as a component stream: the reader may refuse them,
// but must neither crash nor read past the end nor allocate from a length
// the bytes cannot back. Whatever it accepts must write out in a form that
// reads back to the same bytes again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "settings/component_reader.h"
#include "settings/component_writer.h"
#include "settings/hot_key.h"

namespace {

const kavro::StreamOwner& Owner() {
    static const kavro::StreamOwner owner{.Classes = {&kavro::THotKey::StaticClass()},
                                          .ComponentNames = {"PopupMenu1"},
                                          .MethodNames = {"HotKeyEnter"}};
    return owner;
}

void CheckRewriteIsStable(const kavro::TComponent& component) {
    const std::vector<std::uint8_t> once = kavro::WriteComponentStream(component);
    const auto again = kavro::ReadComponentStream(once, Owner());
    if (again.size() != 1 || kavro::WriteComponentStream(*again[0]) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<kavro::TComponent>> read;
    try {
        read = kavro::ReadComponentStream(std::span<const std::uint8_t>(data, size), Owner());
    } catch (const kavro::EReadError&) {
        return 0;
    }
    for (const auto& component : read) CheckRewriteIsStable(*component);
    return 0;
}
