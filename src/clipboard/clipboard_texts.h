#pragma once

// Every text the clipboard words show or place on the clipboard.
namespace kavro {

// The main word until the settings file says otherwise.
inline constexpr char kDefaultMainWord[] = "Kavro";
// What the clipboard keeps when no word is placed, and at the end.
inline constexpr char kBlankClipboardText[] = " ";

// The word square's hint while ClipHint mode is off.
inline constexpr char kClipHintOffHint[] = "Main/SubWord";
// The word square's hint when the clipboard holds no text.
inline constexpr char kNoTextHint[] = "different";
// The word square's hint with both Clipboard and ClipHint mode off.
inline constexpr char kNoClipCheckHint[] = "Not Clip Check";

}  // namespace kavro
