#pragma once

#include <QIcon>

namespace kavro {

// The program's icon, compiled into the program, for the title bars and
// taskbar entries of its windows. The copies installed under share/icons are
// the same picture, for the desktop's menus and launchers; the build turns
// the PNG into the pixels compiled in.
QIcon kavroIcon();

}  // namespace kavro
