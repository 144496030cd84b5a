#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "stopwatch/text_label.h"
#include "ui/alphabet_layout.h"

namespace kavro {

class DirectLabelDrawing;
class WindowImages;

// A static text on a filled face. With AutoWidth it keeps its left edge and
// is always exactly as wide as its text, so the text grows to the right.
class StripLabel final : public QWidget, public TextLabel {
  public:
    enum class Sizing { Fixed, AutoWidth };

    struct Look {
        QColor face;
        QColor text;
        Sizing sizing{Sizing::Fixed};
        Qt::Alignment alignment{Qt::AlignLeft | Qt::AlignTop};
        // A label written a hundred times a second paints as its text is
        // set, instead of through an update request that wakes the event
        // loop for one more pass each time.
        bool paintsAtOnce{false};
    };

    StripLabel(QWidget& parent, const Look& look);
    ~StripLabel() override;

    QString text() const { return m_text; }
    // The same text in UTF-8.
    const std::string& utf8Text() const { return m_utf8; }
    void setText(const QString& text);
    void setText(const std::string& text) override;

    QColor faceColor() const { return m_look.face; }
    void setFaceColor(const QColor& color);

    // Grows the label, from its top edge down, to the height of a line of its
    // font, so that a box given the font's pixel height still shows the
    // descenders (g, p, y) whole. A taller label keeps its height.
    void fitHeightToFont();

    // A label that paints as its text is set shows a new text of the same
    // width from pictures that the window system keeps, where it can (see
    // direct_label_drawing.h).
    void drawThrough(std::unique_ptr<WindowImages> images);

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void textChanged();
    void fitWidthToText();
    int textFlags() const;

    Look m_look;
    // Follows the label's font by itself.
    AlphabetLayout m_timeLayout;
    std::unique_ptr<DirectLabelDrawing> m_directDrawing;
    QString m_text;
    std::string m_utf8;
    // The release that ends a double click is not a click of its own.
    bool m_releaseEndsDoubleClick{false};
};

}  // namespace kavro
