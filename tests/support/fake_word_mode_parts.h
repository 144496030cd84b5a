/*
 * Keeps the check state, colour and hint last set through the two interfaces in public fields, so
 * a test can preset them and read them back.
 */
#pragma once

#include <cstdint>
#include <string>

#include "clipboard/word_modes.h"

namespace kavro {

struct FakeCheckMark final : CheckMark {
    bool isChecked() const override { return checked; }
    void setChecked(bool value) override { checked = value; }
    bool checked{false};
};

struct FakeIndicator final : Indicator {
    void setColor(std::uint32_t bgr) override { color = bgr; }
    void setHint(const std::string& text) override { hint = text; }
    std::uint32_t color{kNoWordColor};
    std::string hint{"Main/SubWord"};
};

}  // namespace kavro
