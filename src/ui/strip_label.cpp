#include "ui/strip_label.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/direct_label_drawing.h"

namespace kavro {

namespace {
// An empty self-sizing label still covers a sliver of the strip.
constexpr int kEmptyWidth = 3;
// The characters of the times the watches write, a new text every 10 ms:
// lines of them are laid out from figures learnt once per font instead of
// being shaped anew.
const QString kTimeAlphabet = QStringLiteral("0123456789:");
}  // namespace

StripLabel::StripLabel(QWidget& parent, const Look& look)
    : QWidget(&parent), m_look(look), m_timeLayout(kTimeAlphabet) {
    // The face covers every pixel, so nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

StripLabel::~StripLabel() = default;

void StripLabel::drawThrough(std::unique_ptr<WindowImages> images) {
    m_directDrawing =
        images ? std::make_unique<DirectLabelDrawing>(*this, std::move(images)) : nullptr;
}

int StripLabel::textFlags() const {
    return static_cast<int>(m_look.alignment) | Qt::TextSingleLine;
}

void StripLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    m_utf8 = text.toStdString();
    textChanged();
}

void StripLabel::setText(const std::string& text) {
    // The watches write here every 10 ms, mostly the same text or one of the
    // same length in plain ASCII, which is copied over the old in place.
    if (text == m_utf8) return;
    const bool sameAscii = text.size() == static_cast<std::size_t>(m_text.size()) &&
                           std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    m_utf8 = text;
    if (sameAscii) {
        QChar* characters = m_text.data();
        for (std::size_t i = 0; i < text.size(); ++i) characters[i] = QLatin1Char(text[i]);
    } else {
        m_text = QString::fromStdString(text);
    }
    textChanged();
}

void StripLabel::textChanged() {
    if (m_look.sizing == Sizing::AutoWidth) fitWidthToText();
    if (m_look.paintsAtOnce && isVisible()) {
        if (!m_directDrawing ||
            !m_directDrawing->draw(m_timeLayout, {m_text, textFlags(), m_look.face, m_look.text}))
            repaint();
    } else {
        update();
    }
}

void StripLabel::setFaceColor(const QColor& color) {
    m_look.face = color;
    update();
}

void StripLabel::fitWidthToText() {
    std::optional<int> width = m_timeLayout.horizontalAdvance(m_text, font(), this);
    if (!width) width = m_text.isEmpty() ? kEmptyWidth : fontMetrics().horizontalAdvance(m_text);
    if (*width != this->width()) resize(*width, height());
}

void StripLabel::fitHeightToFont() {
    const int line = fontMetrics().height();
    if (line > height()) resize(width(), line);
}

void StripLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_look.face);
        painter.setPen(m_look.text);
        const int flags = textFlags();
        if (!m_timeLayout.drawText(painter, rect(), flags, m_text))
            painter.drawText(rect(), flags, m_text);
    }
    // Only a paint into the window's own picture shows in the window; a
    // grab of the label paints elsewhere.
    QBackingStore* store = window()->backingStore();
    if (m_directDrawing && store != nullptr && redirected(nullptr) == store->paintDevice()) {
        m_directDrawing->painted(m_timeLayout, {m_text, textFlags(), m_look.face, m_look.text},
                                 event->region());
    }
}

void StripLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool endsDoubleClick = std::exchange(m_releaseEndsDoubleClick, false);
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!endsDoubleClick && rect().contains(event->position().toPoint()) && onClick) onClick();
}

void StripLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_releaseEndsDoubleClick = true;
    if (onDoubleClick) onDoubleClick();
}

}  // namespace kavro
