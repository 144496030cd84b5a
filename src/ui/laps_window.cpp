#include "ui/laps_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QTableWidget>
#include <array>
#include <string>

#include "ui/flat_button.h"
#include "ui/help_window.h"
#include "ui/pixel_font.h"
#include "ui/ui_texts.h"
#include "ui/window_placement.h"

namespace kavro {

namespace {

constexpr QSize kClientSize{379, 330};
// The colours of the Help window's texts: its help lines for the rows, its
// version block for the headings.
constexpr QColor kRowColor = bgrColor(0x287D64);
constexpr QColor kHeadingColor = bgrColor(0x334AA8);
constexpr int kRowHeight = 22;

std::string timeText(std::uint32_t ms) {
    return StopWatch::formatElapsed(static_cast<std::int32_t>(ms));
}

// Number, lap time and total time, in this order.
std::array<std::string, 3> cellsOf(const Lap& lap) {
    return {std::to_string(lap.number), timeText(lap.lapMs), timeText(lap.totalMs)};
}

// One line per lap, its cells joined by the separator.
std::string rowsText(const LapList& laps, char separator, const char* lineEnd) {
    std::string text;
    for (const Lap& lap : laps.laps()) {
        const std::array<std::string, 3> cells = cellsOf(lap);
        text += cells[0] + separator + cells[1] + separator + cells[2] + lineEnd;
    }
    return text;
}

QTableWidget* addTable(QWidget& window) {
    auto* table = new QTableWidget(0, 3, &window);
    table->setGeometry(20, 14, 339, 262);
    table->setHorizontalHeaderLabels({QString::fromUtf8(kLapNumberHeading),
                                      QString::fromUtf8(kLapTimeHeading),
                                      QString::fromUtf8(kTotalTimeHeading)});
    table->verticalHeader()->hide();
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setFont(pixelFont(QStringLiteral("Times New Roman"), 17, true));
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setColumnWidth(0, 55);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(1, 140);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, kFixedWindowBackground);
    palette.setColor(QPalette::Window, kFixedWindowBackground);
    palette.setColor(QPalette::Button, kFixedWindowBackground);
    palette.setColor(QPalette::Text, kRowColor);
    palette.setColor(QPalette::ButtonText, kHeadingColor);
    palette.setColor(QPalette::WindowText, kHeadingColor);
    table->setPalette(palette);
    table->horizontalHeader()->setPalette(palette);
    table->horizontalHeader()->setFont(pixelFont(QStringLiteral("Times New Roman"), 15, true));
    return table;
}

FlatButton* addButton(QWidget& window, const QString& caption, int left) {
    auto* button = new FlatButton(window, caption, HelpWindow::buttonLook());
    button->setGeometry(left, 290, 48, 25);
    return button;
}

QString askWithDesktopDialog(QWidget& parent) {
    return QFileDialog::getSaveFileName(&parent, kSaveLapsDialogTitle,
                                        QDir::home().filePath(kSaveLapsFileName), kSaveLapsFilter);
}

}  // namespace

LapsWindow::LapsWindow(LapsWindowHost& host)
    // An ordinary window, as the Help window is, so that the strip stays
    // above it.
    : FixedWindow(Qt::Window, {kLapsWindowTitle, kClientSize,
                               pixelFont(QStringLiteral("Times New Roman"), 15, true)}),
      askForSaveFile(askWithDesktopDialog),
      m_host(host) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_DeleteOnClose);
}

const LapsWindowControls& LapsWindow::controls() {
    if (!m_controls) {
        m_controls = LapsWindowControls{
            .table = addTable(*this),
            .copyButton = addButton(*this, kCopyLapsButtonCaption, 20),
            .saveButton = addButton(*this, kSaveLapsButtonCaption, 76),
            .exitButton = addButton(*this, kLapsExitButtonCaption, 311),
        };
        m_controls->copyButton->onClick = [this] { onCopyClicked(); };
        m_controls->saveButton->onClick = [this] { onSaveClicked(); };
        m_controls->exitButton->onClick = [this] { close(); };
        // The window keeps the focus itself when it is activated, as the Help
        // window does, instead of the toolkit's handing it to Copy, whose
        // focus frame would show on every opening.
        setFocus(Qt::OtherFocusReason);
        refresh();
    }
    return *m_controls;
}

void LapsWindow::buildControls() { controls(); }

void LapsWindow::showInFront() { bringToFront(*this); }

void LapsWindow::refresh() {
    if (!m_controls) return;
    QTableWidget& table = *m_controls->table;
    const LapList& laps = m_host.laps();
    // Laps are only ever added at the end or all cleared together.
    if (static_cast<std::size_t>(table.rowCount()) > laps.size()) table.setRowCount(0);
    const auto shown = static_cast<std::size_t>(table.rowCount());
    if (shown == laps.size()) return;
    const std::vector<Lap> all = laps.laps();
    table.setRowCount(static_cast<int>(all.size()));
    for (std::size_t row = shown; row < all.size(); ++row) {
        const std::array<std::string, 3> cells = cellsOf(all[row]);
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[column]));
            item->setTextAlignment(column == 0 ? Qt::AlignRight | Qt::AlignVCenter
                                               : Qt::AlignCenter);
            table.setItem(static_cast<int>(row), column, item);
        }
    }
    table.scrollToBottom();
}

void LapsWindow::onCopyClicked() {
    // No laps, nothing to copy: the clipboard keeps what it holds.
    if (m_host.laps().isEmpty()) return;
    const std::string text = copiedText(m_host.laps());
    m_host.runHandler([this, &text] { m_host.copyText(text); });
}

void LapsWindow::onSaveClicked() {
    const QString path = askForSaveFile(*this);
    if (!path.isEmpty()) saveTo(path);
}

void LapsWindow::saveTo(const QString& path) {
    const std::string content = csvText(m_host.laps());
    m_host.runHandler([this, &path, &content] { m_host.saveFile(path, content); });
}

std::string LapsWindow::copiedText(const LapList& laps) { return rowsText(laps, '\t', "\n"); }

std::string LapsWindow::csvText(const LapList& laps) {
    // None of the fields holds a comma, a quote or a line break, so none is
    // quoted.
    return std::string(kLapNumberHeading) + ',' + kLapTimeHeading + ',' + kTotalTimeHeading +
           "\r\n" + rowsText(laps, ',', "\r\n");
}

void LapsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        onCopyClicked();
        return;
    }
    FixedWindow::keyPressEvent(event);
}

void LapsWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The window itself is freed once the current event has been handled
    // (WA_DeleteOnClose); the reference goes now.
    if (onClosed) onClosed();
}

}  // namespace kavro
