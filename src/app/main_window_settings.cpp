#include "app/main_window_settings.h"

#include <QAction>
#include <QRect>
#include <QWidget>
#include <optional>

#include "compat/atomic_file.h"
#include "compat/settings_filer.h"
#include "settings/main_window_hot_key_holders.h"
#include "settings/stored_names.h"
#include "ui/window_placement.h"

namespace kavro {

MainWindowSettings::MainWindowSettings(SettingsManager& manager, const Parts& parts)
    : m_manager(manager), m_parts(parts) {}

void MainWindowSettings::setFile(const std::filesystem::path& file) {
    m_manager.iniFileName = file.string();
    // A copy killed while it wrote the file left its temporary file behind;
    // copies that still run keep theirs.
    removeStaleTemporaryFiles(file);
}

void MainWindowSettings::restorePosition() {
    QWidget& window = m_parts.window;
    window.move(window.x(), m_manager.filerByName(stored::kWindowTopItem).readInteger());
    window.move(m_manager.filerByName(stored::kWindowLeftItem).readInteger(), window.y());
    // A position that no screen shows any part of (a monitor that is gone, a
    // laptop undocked) would leave the strip where nobody can reach it; it
    // goes into the nearest screen instead. Every other position is used as
    // stored, also one that shows only part of the strip.
    const std::optional<QRect> screen =
        screenToBringInto(QRect(window.pos(), window.size()), screenGeometries());
    if (!screen) return;
    window.move(movedInside(QRect(window.pos(), window.size()), *screen));
    // The frame is known only once the window manager has framed the strip;
    // then the whole window, frame included, is kept inside.
    whenFramed(window, [&window, area = *screen] {
        moveFrameTo(window, movedInside(frameRect(window), area));
    });
}

void MainWindowSettings::restoreHotKeyHolders() {
    restoreStoredHotKeyHolders(m_manager, m_parts.hotKeyHolders);
}

void MainWindowSettings::restoreWords() {
    m_parts.words.mainWord = m_manager.filerByName(stored::kMainWordItem).readString();
    m_parts.words.subWord = m_manager.filerByName(stored::kSubWordItem).readString();
}

void MainWindowSettings::restoreCheckMarks() {
    m_parts.secModeEntry.setChecked(m_manager.filerByName(stored::kSecModeCheckedItem).readBool());
    m_parts.clipboardEntry.setChecked(
        m_manager.filerByName(stored::kClipboardCheckedItem).readBool());
    m_parts.clipHintEntry.setChecked(
        m_manager.filerByName(stored::kClipHintCheckedItem).readBool());
}

void MainWindowSettings::storeHotKeyHolders() {
    storeStoredHotKeyHolders(m_manager, m_parts.hotKeyHolders);
}

void MainWindowSettings::storeWords() {
    m_manager.filerByName(stored::kMainWordItem).writeString(m_parts.words.mainWord);
    m_manager.filerByName(stored::kSubWordItem).writeString(m_parts.words.subWord);
}

void MainWindowSettings::storeCheckMarks() {
    m_manager.filerByName(stored::kClipboardCheckedItem)
        .writeBool(m_parts.clipboardEntry.isChecked());
    m_manager.filerByName(stored::kSecModeCheckedItem).writeBool(m_parts.secModeEntry.isChecked());
    m_manager.filerByName(stored::kClipHintCheckedItem)
        .writeBool(m_parts.clipHintEntry.isChecked());
}

void MainWindowSettings::storePosition(QPoint framePosition) {
    m_manager.filerByName(stored::kWindowTopItem).writeInteger(framePosition.y());
    m_manager.filerByName(stored::kWindowLeftItem).writeInteger(framePosition.x());
}

}  // namespace kavro
