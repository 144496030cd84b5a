#pragma once

namespace kavro::x11 {

// The display's lock on the hotkeys, which one copy of the program holds at
// a time, from the moment it takes it until it ends. Apart from the grabs,
// so that the grab rules can be tested against two copies that ask for it
// at once.
class HotKeyLock {
  public:
    // Held: this copy holds the lock now. TakenByAnotherCopy: another copy
    // holds it. Refused: the server did not let it be taken.
    enum class Outcome { Held, TakenByAnotherCopy, Refused };

    HotKeyLock() = default;
    HotKeyLock(const HotKeyLock&) = delete;
    HotKeyLock& operator=(const HotKeyLock&) = delete;
    virtual ~HotKeyLock() = default;

    // Asking once is enough: the answer holds until the lock goes.
    virtual Outcome take() = 0;
};

}  // namespace kavro::x11
