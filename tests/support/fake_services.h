#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/wall_clock.h"

namespace kavro {

class FixedWallClock final : public WallClock {
  public:
    std::string timeText() const override { return "13:04:05"; }
    std::string weekdayText() const override { return " Mon "; }
    std::optional<int> millisecondsToNextSecond() const override { return toNextSecond; }

    // Nothing, as for a clock that cannot tell, unless a test sets it.
    std::optional<int> toNextSecond;
};

// Records the messages instead of showing them.
class RecordingMessageBox final : public MessageBox {
  public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    void show(const std::string& caption, const std::string& text, MessageIcon icon) override {
        shown.push_back({caption, text, icon});
    }
    std::vector<Message> shown;
};

// The clipboard of a test: what was written, and what it holds now.
class FakeClipboard final : public Clipboard {
  public:
    void setText(const std::string& text) override {
        writes.push_back(text);
        held = text;
    }
    std::optional<std::string> text() const override { return held; }

    std::vector<std::string> writes;
    std::optional<std::string> held;
};

}  // namespace kavro
