/*
 * Copies the window's state to and from named items of the settings manager, with one Restore and
 * one Store method for each group. An item is found by its name, so both methods of a pair must
 * spell it alike. SetFile comes before the rest. Nothing is caught here: an exception leaves the
 * method's remaining items undone and reaches the caller.
 */
#include "app/form_settings.h"

#include <QAction>
#include <QWidget>
#include <string>

#include "settings/main_form_hot_keys.h"
#include "settings/reg_filer.h"

namespace kavro {

namespace {

// Holders 1 to 4 keep the window's own hotkeys; only 5 to 8 are stored.
constexpr int kFirstStoredHolder = 5;
constexpr int kLastStoredHolder = 8;

std::string HolderItem(int number) { return MainFormHotKeyName(number) + "Component"; }

}  // namespace

FormSettings::FormSettings(TRegManager& manager, const Parts& parts)
    : m_manager(manager), m_parts(parts) {}

void FormSettings::SetFile(const std::filesystem::path& file) {
    m_manager.IniFileName = file.string();
}

void FormSettings::RestorePosition() {
    QWidget& window = m_parts.window;
    // Each move changes one coordinate and keeps the other, so if reading Form1Left throws, the
    // new top stays.
    window.move(window.x(), m_manager.FilerByName("Form1Top").ReadInteger());
    window.move(m_manager.FilerByName("Form1Left").ReadInteger(), window.y());
}

void FormSettings::RestoreHotKeyHolders() {
    for (int number = kFirstStoredHolder; number <= kLastStoredHolder; ++number) {
        THotKey& holder = MainFormHotKeyHolder(m_parts.hotKeyHolders, number);
        m_manager.FilerByName(HolderItem(number)).ReadComponent(&m_parts.hotKeyHolders, &holder);
    }
}

void FormSettings::RestoreWords() {
    m_parts.words.MainWord = m_manager.FilerByName("pword").ReadString();
    m_parts.words.SubWord = m_manager.FilerByName("subwd").ReadString();
}

// setChecked can emit toggled but not triggered, so handlers bound to triggered do not run while
// the marks are restored.
void FormSettings::RestoreCheckMarks() {
    m_parts.sec1.setChecked(m_manager.FilerByName("sec1Checked").ReadBool());
    m_parts.Clipboad1.setChecked(m_manager.FilerByName("Clipboad1Checked").ReadBool());
    m_parts.ClipHint1.setChecked(m_manager.FilerByName("ClipHint1Checked").ReadBool());
}

void FormSettings::StoreHotKeyHolders() {
    for (int number = kFirstStoredHolder; number <= kLastStoredHolder; ++number) {
        const THotKey& holder = MainFormHotKeyHolder(m_parts.hotKeyHolders, number);
        m_manager.FilerByName(HolderItem(number)).WriteComponent(&holder);
    }
}

void FormSettings::StoreWords() {
    m_manager.FilerByName("pword").WriteString(m_parts.words.MainWord);
    m_manager.FilerByName("subwd").WriteString(m_parts.words.SubWord);
}

void FormSettings::StoreCheckMarks() {
    m_manager.FilerByName("Clipboad1Checked").WriteBool(m_parts.Clipboad1.isChecked());
    m_manager.FilerByName("sec1Checked").WriteBool(m_parts.sec1.isChecked());
    m_manager.FilerByName("ClipHint1Checked").WriteBool(m_parts.ClipHint1.isChecked());
}

// x() and y() include the window frame, as move() expects. With geometry() instead, a 24-pixel
// title bar would push the strip down 24 pixels at each restart.
void FormSettings::StorePosition() {
    m_manager.FilerByName("Form1Top").WriteInteger(m_parts.window.y());
    m_manager.FilerByName("Form1Left").WriteInteger(m_parts.window.x());
}

}  // namespace kavro
