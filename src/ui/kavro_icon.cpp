#include "ui/kavro_icon.h"

namespace kavro {

QIcon KavroIcon() { return QIcon(QStringLiteral(":/kavro/kavro.png")); }

}  // namespace kavro
