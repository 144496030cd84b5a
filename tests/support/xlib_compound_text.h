#pragma once

#include <string>

namespace kavro {

// The compound text that the X11 library writes for a UTF-8 text in a UTF-8
// locale, as the programs that offer COMPOUND_TEXT send it. Opens $DISPLAY
// for it; throws std::runtime_error when Xlib cannot write the text. Kept
// apart from the tests, since Xlib's headers define names (Status, Bool)
// that Qt's and GoogleTest's use.
std::string xlibCompoundText(const std::string& utf8);

}  // namespace kavro
