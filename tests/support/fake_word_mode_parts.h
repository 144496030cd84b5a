#pragma once

#include <cstdint>
#include <string>

#include "clipboard/word_modes.h"

namespace kavro {

struct FakeCheckMark final : CheckMark {
    bool Checked() const override { return checked; }
    void SetChecked(bool value) override { checked = value; }
    bool checked{false};
};

struct FakeIndicator final : Indicator {
    void SetColor(std::uint32_t bgr) override { color = bgr; }
    void SetHint(const std::string& text) override { hint = text; }
    std::uint32_t color{kNoWordColor};
    std::string hint{"Main/SubWord"};
};

}  // namespace kavro
