/*
 * Converts one UTF-8 text to compound text over a short-lived X connection. The locale belongs to
 * the whole process, so the old one is put back after the conversion and when no display opens.
 */
#include "support/xlib_compound_text.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <stdexcept>

namespace kavro {

std::string xlibCompoundText(const std::string& utf8) {
    // Xlib picks the character sets of compound text by the locale.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // The old name is kept as a copy, because this call may overwrite the string setlocale
    // returned before.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale");
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::setlocale(LC_CTYPE, locale.c_str());
        throw std::runtime_error("Xlib: no X display");
    }
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty property{};
    const int unconverted =
        Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &property);
    std::string compound;
    if (property.value) {
        compound.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    XCloseDisplay(display);
    std::setlocale(LC_CTYPE, locale.c_str());
    // Negative for an error, positive for the number of characters that could not be converted.
    if (unconverted != Success) throw std::runtime_error("Xlib cannot write " + utf8);
    return compound;
}

}  // namespace kavro
