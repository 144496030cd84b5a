#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro {

// The first characters of a Compound Text (the ISO 2022 form in which X11
// programs hand over text as COMPOUND_TEXT, and often as TEXT) written as
// UTF-8, at most limit bytes of it, never ending in part of a character.
//
// Read are the forms that X11 owners send: ASCII and JIS X0201 in GL; the
// right halves of ISO 8859-1 (the start state) to -16 and TIS-620, and
// JIS X0201 katakana, in GR; GB 2312, JIS X0208 and KS C 5601 in GL or GR;
// UTF-8 segments (ESC % G ... ESC % @); the direction marks, which are
// dropped. A segment in any other character set (an extended segment, an
// unknown designation or escape) and bytes that are no character of the set
// in use are shown as one U+FFFD for each run, so that nothing unreadable is
// shown as letters of a wrong set, and a text that holds such a run never
// reads as a plain word.
//
// whole tells whether text is all of it or only its beginning. A character
// or escape cut off at the end of a beginning is left out; when a beginning
// gives less than limit bytes (nearly all escapes), a U+FFFD marks that more
// followed.
std::string compoundTextToUtf8Prefix(std::string_view text, std::size_t limit, bool whole);

}  // namespace kavro
