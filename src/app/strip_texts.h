/*
 * Holds the strip's zero time and two mark texts as shared constants.
 */
#pragma once

#include <QString>

namespace kavro {

inline const QString kZeroTime = QStringLiteral("00:00:00:000");
inline const QString kSecMark = QStringLiteral("  sec");
inline const QString kKeyMark = QStringLiteral("key");

}  // namespace kavro
