#pragma once

#include <QAction>

#include "clipboard/word_modes.h"
#include "ui/balloon_hints.h"
#include "ui/bgr_color.h"
#include "ui/strip_label.h"

namespace kavro {

// The word modes' view of a menu check mark.
class ActionCheckMark final : public CheckMark {
  public:
    explicit ActionCheckMark(QAction& action) : m_action(action) {}
    bool isChecked() const override { return m_action.isChecked(); }
    void setChecked(bool checked) override { m_action.setChecked(checked); }

  private:
    QAction& m_action;
};

// The word modes' view of an indicator square of the strip.
class LabelIndicator final : public Indicator {
  public:
    explicit LabelIndicator(StripLabel& label) : m_label(label) {}
    void setColor(std::uint32_t bgr) override { m_label.setFaceColor(bgrColor(bgr)); }
    void setHint(const std::string& hint) override {
        kavro::setHint(m_label,
                       QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
    }

  private:
    StripLabel& m_label;
};

}  // namespace kavro
