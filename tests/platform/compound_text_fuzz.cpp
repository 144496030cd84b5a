// Arbitrary bytes from a clipboard owner, read as compound text and as text
// of no declared encoding: the readers must neither crash nor read past the
// end, and what they give must be well-formed UTF-8 within the limit.
//
// The first byte is the limit, the lowest bit of the second tells whether
// the rest is the whole text or only its beginning.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/compound_text.h"
#include "platform/utf8_prefix.h"

namespace {

void checkShown(const std::string& shown, std::size_t limit) {
    if (shown.size() > limit) __builtin_trap();
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t length = kavro::utf8SequenceLength(std::string_view(shown).substr(at));
        if (length == 0 || length == kavro::kUtf8Cut) __builtin_trap();
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t limit = data[0];
    const bool whole = (data[1] & 1u) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    checkShown(kavro::compoundTextToUtf8Prefix(text, limit, whole), limit);
    checkShown(kavro::utf8OrLatin1Prefix(text, limit, whole), limit);
    return 0;
}
