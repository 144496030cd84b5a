#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/wall_clock.h"

namespace kavro {

class FixedWallClock final : public WallClock {
public:
    std::string TimeText() const override { return "13:04:05"; }
    std::string WeekdayText() const override { return " Mon "; }
};

// Records the messages instead of showing them.
class RecordingMessageBox final : public MessageBox {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    void Show(const std::string& caption, const std::string& text, MessageIcon icon) override {
        shown.push_back({caption, text, icon});
    }
    std::vector<Message> shown;
};

}  // namespace kavro
