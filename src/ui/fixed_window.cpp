/*
 * Sets up a fixed-size window in its constructor and leaves the controls to the derived class.
 * Each showing runs setVisible, which calls buildControls first; the show event that follows
 * centres the window once, and m_placed remembers that.
 */
#include "ui/fixed_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QShowEvent>

#include "ui/window_placement.h"

namespace kavro {

namespace {

constexpr Qt::WindowFlags kFrameHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

// The controls cannot be made here: buildControls is pure virtual, and the derived part does not
// exist yet.
FixedWindow::FixedWindow(Qt::WindowType type, const Look& look)
    : QWidget(nullptr, type | kFrameHints) {
    setWindowTitle(look.title);
    setFixedSize(look.clientSize);
    setFont(look.font);
    QPalette background = palette();
    background.setColor(QPalette::Window, kFixedWindowBackground);
    setPalette(background);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void FixedWindow::setVisible(bool visible) {
    // Controls made before the window shows are shown with it.
    if (visible) buildControls();
    QWidget::setVisible(visible);
}

bool FixedWindow::isPlainEscape(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
}

void FixedWindow::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window, and must not move it.
    if (!event->spontaneous() && !m_placed) {
        m_placed = true;
        centreOnPrimaryScreen(*this);
    }
    QWidget::showEvent(event);
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    if (isPlainEscape(*event)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kavro
