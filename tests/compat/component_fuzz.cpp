// Arbitrary bytes read as a component stream: the reader may refuse them,
// but must neither crash nor read past the end nor allocate from a length
// the bytes cannot back. Whatever it accepts must write out in a form that
// reads back to the same bytes again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compat/component_reader.h"
#include "compat/component_writer.h"
#include "compat/hot_key_holder.h"

namespace {

const kavro::StreamOwner& owner() {
    static const kavro::StreamOwner owner{.classes = {&kavro::HotKeyHolder::staticClass()},
                                          .componentNames = {"PopupMenu1"},
                                          .methodNames = {"HotKeyEnter"}};
    return owner;
}

void checkRewriteIsStable(const kavro::Component& component) {
    const std::vector<std::uint8_t> once = kavro::writeComponentStream(component);
    const auto again = kavro::readComponentStream(once, owner());
    if (again.size() != 1 || kavro::writeComponentStream(*again[0]) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<kavro::Component>> read;
    try {
        read = kavro::readComponentStream(std::span<const std::uint8_t>(data, size), owner());
    } catch (const kavro::StreamReadError&) {
        return 0;
    }
    for (const auto& component : read) checkRewriteIsStable(*component);
    return 0;
}
