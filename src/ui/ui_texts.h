#pragma once

#include <QString>

#include "clipboard/clipboard_texts.h"
#include "kavro_version.h"

// Every text the strip, its menu, the Option dialog and the Help window show,
// one block per window. The tests spell the same texts out letter for letter.
// In menu captions "&" marks the access letter; elsewhere it is drawn as it
// stands.

namespace kavro {

// --- The strip --------------------------------------------------------------

// The big buttons' captions outside Key mode.
inline const QString kStartButtonCaption = QStringLiteral("start");
inline const QString kStopButtonCaption = QStringLiteral("stop");
// The big buttons' hints, shown only while Key mode is on.
inline const QString kStartButtonHint = QStringLiteral("key is \"S\"");
inline const QString kStopButtonHint = QStringLiteral("key is \"P\"");
inline const QString kClearButtonHint = QStringLiteral("clear");
inline const QString kRestartButtonHint = QStringLiteral("restart");
inline const QString kTimeLabelHint = QStringLiteral("Click (R) Option (L) sec on/off");
// The word square's hint until ClipHint mode says more, the one the word modes
// give it with ClipHint off; also the Option dialog's two colour squares' hint.
inline const QString kWordSquareHint = QString::fromLatin1(kClipHintOffHint);
inline const QString kClipHintBarHint = QStringLiteral("different");

// What screen readers say of the controls whose captions say little or
// nothing: the two small buttons are blank outside Key mode, and the time and
// the indicators are no buttons at all. The time is read as its own text; the
// indicators' names tell their state.
inline const QString kRestartButtonName = QStringLiteral("restart");
inline const QString kRestartButtonDescription =
    QStringLiteral("Runs the watch on from the time it was last stopped");
inline const QString kClearButtonName = QStringLiteral("clear");
inline const QString kClearButtonDescription = QStringLiteral("Sets the time back to zero");
inline const QString kTimeLabelDescription =
    QStringLiteral("Elapsed time since the watch started. A click switches sec mode on and off");
inline const QString kNoWordPlacedName = QStringLiteral("clipboard word: none");
inline const QString kMainWordPlacedName = QStringLiteral("clipboard word: main word");
inline const QString kSubWordPlacedName = QStringLiteral("clipboard word: sub word");
inline const QString kWordSquareDescription = QStringLiteral(
    "Shows which word Clipboard mode placed last. A click switches between the main word and "
    "the sub word; a double click leaves Clipboard mode");
inline const QString kNoDifferenceName = QStringLiteral("clipboard check: no difference");
inline const QString kOtherTextName = QStringLiteral("clipboard check: other text");
inline const QString kNoTextName = QStringLiteral("clipboard check: no text");
inline const QString kClipHintBarDescription = QStringLiteral(
    "In ClipHint mode, tells whether the clipboard holds text other than the words. A double "
    "click leaves Clipboard mode");
inline const QString kKeyModeOnName = QStringLiteral("Key mode on");
inline const QString kKeyModeOffName = QStringLiteral("Key mode off");
inline const QString kKeyModeMarkDescription = QStringLiteral(
    "In Key mode the letters S, P, R and C run start, stop, restart and clear while the window "
    "is active");
inline const QString kSecModeOnName = QStringLiteral("sec mode on");
inline const QString kSecModeOffName = QStringLiteral("sec mode off");
inline const QString kSecModeMarkDescription =
    QStringLiteral("In sec mode the time shows whole seconds. A click switches sec mode off");

// --- The strip's menu, top to bottom ----------------------------------------

inline const QString kKeyModeEntryCaption = QStringLiteral("&Key");
inline const QString kHelpEntryCaption = QStringLiteral("&Help");
inline const QString kSecModeEntryCaption = QStringLiteral("S&ec");
inline const QString kStartEntryCaption = QStringLiteral("&Start");
inline const QString kStopEntryCaption = QStringLiteral("Sto&p");
inline const QString kClearEntryCaption = QStringLiteral("&Clear");
inline const QString kRestartEntryCaption = QStringLiteral("&Restart");
inline const QString kClipHintEntryCaption = QStringLiteral("ClipHint");
inline const QString kClipboardEntryCaption = QStringLiteral("Clipboard");
inline const QString kSubwordEntryCaption = QStringLiteral("Subword");
inline const QString kOptionEntryCaption = QStringLiteral("Option");
inline const QString kLapEntryCaption = QStringLiteral("Lap");
inline const QString kLapsEntryCaption = QStringLiteral("Laps...");
inline const QString kCopyTimeEntryCaption = QStringLiteral("Copy time");

// --- The Option dialog ------------------------------------------------------

inline const QString kOptionDialogTitle = QStringLiteral("Option");
inline const QString kHotKeyGroupTitle = QStringLiteral("HotKey Set");
inline const QString kStartHotKeyLabel = QStringLiteral("start");
inline const QString kStopHotKeyLabel = QStringLiteral("stop");
inline const QString kRestartHotKeyLabel = QStringLiteral("restart");
inline const QString kClearHotKeyLabel = QStringLiteral("clear");
inline const QString kCancelButtonCaption = QStringLiteral("Cancel");
inline const QString kApplyButtonCaption = QStringLiteral("Set");
inline const QString kMainWordTitleText = QStringLiteral("Exe run to clipboard in word");
inline const QString kSubWordTitleText = QStringLiteral("sub word to clipboard (temporary)");
// Both words' Ok buttons.
inline const QString kWordOkButtonCaption = QStringLiteral("Ok");
inline const QString kSwapWordsButtonCaption = QStringLiteral("change");
inline const QString kSwapWordsButtonHint = QStringLiteral("word change");
inline const QString kOptionExitButtonCaption = QStringLiteral("Exit");
inline const QString kKeysButtonCaption = QStringLiteral("Keys...");

// --- The Keys dialog --------------------------------------------------------

inline const QString kKeysDialogTitle = QStringLiteral("Keys");
// The rows, by hotkey index 1 to 9.
inline const QString kKeysDialogRowLabels[] = {
    QStringLiteral("Key mode"), QStringLiteral("help"),  QStringLiteral("Subword mode"),
    QStringLiteral("sec mode"), QStringLiteral("start"), QStringLiteral("stop"),
    QStringLiteral("restart"),  QStringLiteral("clear"), QStringLiteral("lap"),
};
inline const QString kHotKeyOffButtonCaption = QStringLiteral("Off");
inline const QString kHotKeyOffButtonHint = QStringLiteral("no key: the hotkey is switched off");
// A field's name to a screen reader: its row's label and this, "start hotkey".
inline const QString kHotKeyFieldNameEnding = QStringLiteral(" hotkey");

// What screen readers say of the dialog's controls.
inline const QString kMainWordFieldName = QStringLiteral("main word");
inline const QString kSubWordFieldName = QStringLiteral("sub word");
inline const QString kStartHotKeyFieldName = QStringLiteral("start hotkey");
inline const QString kStopHotKeyFieldName = QStringLiteral("stop hotkey");
inline const QString kRestartHotKeyFieldName = QStringLiteral("restart hotkey");
inline const QString kClearHotKeyFieldName = QStringLiteral("clear hotkey");
inline const QString kCancelButtonDescription =
    QStringLiteral("Shows the hotkeys in use again, dropping the changes not set");
inline const QString kApplyButtonDescription = QStringLiteral("Puts the hotkeys shown into use");
inline const QString kMainWordOkButtonName = QStringLiteral("Ok, main word");
inline const QString kMainWordOkButtonDescription =
    QStringLiteral("Places the main word on the clipboard and turns Clipboard mode on");
inline const QString kSubWordOkButtonName = QStringLiteral("Ok, sub word");
inline const QString kSubWordOkButtonDescription =
    QStringLiteral("Places the sub word on the clipboard and turns Subword mode on");
inline const QString kSwapWordsButtonDescription =
    QStringLiteral("Swaps the main word and the sub word");
inline const QString kOptionExitButtonDescription = QStringLiteral("Closes the dialog");
inline const QString kKeysButtonDescription =
    QStringLiteral("Opens the Keys dialog, where every hotkey can be changed or switched off");
inline const QString kMainWordSquareName = QStringLiteral("main word colour");
inline const QString kSubWordSquareName = QStringLiteral("sub word colour");

// --- The Help window --------------------------------------------------------

inline const QString kHelpWindowTitle = QStringLiteral("Mini Help & About");
inline const QString kHelpExitButtonCaption = QStringLiteral("Exit");
// What screen readers say of the links and the button; the links are named by
// their texts.
inline const QString kHomePageLinkDescription = QStringLiteral("Opens the home page");
inline const QString kSupportMailLinkDescription =
    QStringLiteral("Starts a mail to the support address");
inline const QString kHelpExitButtonDescription = QStringLiteral("Closes the window");
// The subject line of the mail the support link starts.
inline const QString kSupportMailSubject = QStringLiteral("Kavro");

// The help texts keep the window's own line separator, a carriage return.
inline const QString kVersionHelpText = QStringLiteral("Kavro Ver" KAVRO_VERSION
                                                       "\r"
                                                       "A stopwatch strip that stays on top\r"
                                                       "by the Kavro developers");
inline const QString kHotKeysHelpText = QStringLiteral(
    "HotKey --> Option\r"
    "Ctrl+K   Key on/off\r"
    "Ctrl+H   Help & About\r"
    "Ctrl+B   Subword on/off\r"
    // Sec mode's hotkey is Ctrl+A; the line once named Ctrl+E, a key that does
    // nothing.
    "Ctrl+A   sec Checked");
// "restsrt" is how the window has always shown it.
inline const QString kKeysHelpText = QStringLiteral(
    "Enter or Space Key --> Focus Button\r"
    "\r"
    "Key Checked (Window Active)\r"
    "S --> start\r"
    "P --> stop\r"
    "R --> restsrt\r"
    "C --> clear");
inline const QString kMouseHelpText = QStringLiteral(
    "Window\r"
    "LeftClick --> sec Checked on/off");

// --- The Laps window ----------------------------------------------------------

inline const QString kLapsWindowTitle = QStringLiteral("Laps");
// The columns' headings, which the saved CSV's first line repeats.
inline constexpr char kLapNumberHeading[] = "Lap";
inline constexpr char kLapTimeHeading[] = "Lap time";
inline constexpr char kTotalTimeHeading[] = "Total time";
inline const QString kCopyLapsButtonCaption = QStringLiteral("Copy");
inline const QString kSaveLapsButtonCaption = QStringLiteral("Save");
inline const QString kLapsExitButtonCaption = QStringLiteral("Exit");
inline const QString kSaveLapsDialogTitle = QStringLiteral("Save laps");
inline const QString kSaveLapsFileName = QStringLiteral("laps.csv");
inline const QString kSaveLapsFilter = QStringLiteral("CSV files (*.csv);;All files (*)");

}  // namespace kavro
