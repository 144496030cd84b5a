#pragma once

#include <ostream>

#include "platform/clipboard_hand_over.h"

namespace kavro {

// How a failed check names the outcome of a clipboard hand-over.
inline std::ostream& operator<<(std::ostream& out, HandOver how) {
    constexpr const char* kNames[] = {"NotOwner", "SavedByManager", "Fetched", "Taken", "TimedOut"};
    return out << kNames[static_cast<int>(how)];
}

}  // namespace kavro
