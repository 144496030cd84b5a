#include "ui/kavro_icon.h"

namespace kavro {

QIcon kavroIcon() { return QIcon(QStringLiteral(":/kavro/kavro.png")); }

}  // namespace kavro
