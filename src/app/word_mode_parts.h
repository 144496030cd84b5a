#pragma once

#include <QAction>
#include <QString>

#include "clipboard/word_modes.h"
#include "ui/accessible_widgets.h"
#include "ui/balloon_hints.h"
#include "ui/bgr_color.h"
#include "ui/strip_label.h"
#include "ui/ui_texts.h"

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

// What a screen reader calls an indicator in one of its colours.
using IndicatorName = QString (*)(std::uint32_t bgr);

inline QString wordSquareName(std::uint32_t bgr) {
    if (bgr == kMainWordColor) return kMainWordPlacedName;
    if (bgr == kSubWordColor) return kSubWordPlacedName;
    return kNoWordPlacedName;
}

inline QString clipHintBarName(std::uint32_t bgr) {
    if (bgr == kOtherTextColor) return kOtherTextName;
    if (bgr == kNoTextColor) return kNoTextName;
    return kNoDifferenceName;
}

// The word modes' view of an indicator square of the strip. Its accessible
// name follows its colour, one event a change.
class LabelIndicator final : public Indicator {
  public:
    LabelIndicator(StripLabel& label, IndicatorName nameOf) : m_label(label), m_nameOf(nameOf) {}
    void setColor(std::uint32_t bgr) override {
        m_label.setFaceColor(bgrColor(bgr));
        setAccessibleTexts(m_label, m_nameOf(bgr), m_label.accessibleDescription());
    }
    void setHint(const std::string& hint) override {
        kavro::setHint(m_label,
                       QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
    }

  private:
    StripLabel& m_label;
    IndicatorName m_nameOf;
};

}  // namespace kavro
