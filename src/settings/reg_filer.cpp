/*
 * Loads and saves one setting as text, number, flag, font, string list, byte stream or whole
 * component. The public operations take section and key from Item, and most come down to ReadValue
 * and WriteValue, which open a back end for a single access. Lists and INI streams are split into
 * a count and numbered entries, while a registry stream is one binary value. Components pass
 * through ReadStream and WriteStream. The private entry helpers use Item unchecked, so their
 * callers test it first.
 */
#include "settings/reg_filer.h"

#include <algorithm>
#include <array>

#include "settings/component_owner.h"
#include "settings/component_writer.h"
#include "settings/font_color_text.h"
#include "settings/hex_lines.h"
#include "settings/integer_text.h"
#include "settings/reg_manager.h"
#include "settings/settings_back_ends.h"
#include "settings/text_compare.h"

namespace kavro {

namespace {

// Stored texts end at a NUL byte, so a lone NUL as the default tells
// "absent" from "present and empty".
const std::string kAbsent(1, '\0');

// Applies to an item's default text; a value from the store is read as a number instead.
bool IsTrueText(const std::string& text) {
    const std::string upper = UpperCase(text);
    return upper == "1" || upper == "TRUE" || upper == "YES";
}

}  // namespace

TRegFiler::~TRegFiler() = default;

std::string TRegFiler::ReadString() {
    if (Item == nullptr) return {};
    return ReadValue(Item->Section, Item->Ident, Item->DefaultValue);
}

void TRegFiler::WriteString(const std::string& value) {
    if (Item == nullptr) return;
    WriteValue(Item->Section, Item->Ident, value);
}

std::int32_t TRegFiler::ReadInteger() {
    if (Item == nullptr) return 0;
    // A missing value yields the item's default text, which goes through the same conversion as a
    // stored one. The 0 is a separate fallback for the conversion and not the item's default.
    return IntegerOr(ReadValue(Item->Section, Item->Ident, Item->DefaultValue), 0);
}

void TRegFiler::WriteInteger(std::int32_t value) {
    if (Item == nullptr) return;
    WriteValue(Item->Section, Item->Ident, std::to_string(value));
}

bool TRegFiler::ReadBool() {
    if (Item == nullptr) return false;
    // The default is turned into "1" or "0" first, so that a default such as "yes" survives the
    // integer conversion below.
    const std::string fallback = IsTrueText(Item->DefaultValue) ? "1" : "0";
    const std::int32_t number = IntegerOr(ReadValue(Item->Section, Item->Ident, fallback), 0);
    // Only the lowest byte counts, as it always has: "256" reads as false.
    return (number & 0xFF) != 0;
}

void TRegFiler::WriteBool(bool value) {
    if (Item == nullptr) return;
    WriteValue(Item->Section, Item->Ident, value ? "1" : "0");
}

// An empty section or key, or a back end that cannot be opened, gives the default, so the caller
// cannot tell these cases from a missing value.
std::string TRegFiler::ReadValue(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
    if (section.empty() || ident.empty()) return defaultValue;
    const std::unique_ptr<SettingsBackEnd> backEnd = OpenBackEnd();
    if (!backEnd) return defaultValue;
    return backEnd->Read(section, ident, defaultValue);
}

// Without a section, a key or a back end the value is dropped, and the caller gets no result to
// test.
void TRegFiler::WriteValue(const std::string& section, const std::string& ident,
                           const std::string& value) {
    if (section.empty() || ident.empty()) return;
    if (const std::unique_ptr<SettingsBackEnd> backEnd = OpenBackEnd())
        backEnd->Write(section, ident, value);
}

void TRegFiler::DeleteValue(const std::string& section, const std::string& ident) {
    if (section.empty() || ident.empty()) return;
    const std::unique_ptr<SettingsBackEnd> backEnd = OpenBackEnd();
    if (!backEnd) return;
    // Only the deletion is guarded; an exception from opening the back end still reaches the
    // caller.
    try {
        backEnd->Delete(section, ident);
    } catch (const std::exception&) {
        // A key that cannot be removed is left behind; it harms no reading.
    }
}

// Each attribute is a value of its own under the key plus a suffix. The font's current attributes
// serve as defaults, so a part that is not stored stays as it was, and the item's DefaultValue
// plays no role.
void TRegFiler::ReadFont(TFont* font) {
    if (Item == nullptr || font == nullptr) return;
    const std::string& section = Item->Section;
    const std::string& ident = Item->Ident;
    const std::string sizeText = std::to_string(font->Size);
    const std::string colorText = ColorToString(font->Color);
    const std::string styleText = std::to_string(font->StyleBits);
    font->Name = ReadValue(section, ident + "_FontName", font->Name);
    font->Size = IntegerOr(ReadValue(section, ident + "_FontSize", sizeText), font->Size);
    font->Color = StringToColor(ReadValue(section, ident + "_FontColor", colorText));
    // The mask keeps the lowest byte, which is what StyleBits is cast to: "257" gives 1.
    font->StyleBits = static_cast<std::uint8_t>(
        IntegerOr(ReadValue(section, ident + "_FontStyle", styleText), 0) & 0xFF);
}

// The suffixes must match those in ReadFont, or saved attributes would no longer be found.
void TRegFiler::WriteFont(const TFont* font) {
    if (Item == nullptr || font == nullptr) return;
    const std::string& section = Item->Section;
    const std::string& ident = Item->Ident;
    WriteValue(section, ident + "_FontName", font->Name);
    WriteValue(section, ident + "_FontSize", std::to_string(font->Size));
    WriteValue(section, ident + "_FontColor", ColorToString(font->Color));
    WriteValue(section, ident + "_FontStyle", std::to_string(font->StyleBits));
}

void TRegFiler::ReadStrings(TStrings* list) {
    if (Item == nullptr || list == nullptr) return;
    // Emptied before the first access, so old lines are gone even if reading throws or nothing is
    // stored.
    list->clear();
    const std::int32_t count = ReadCount(Item->Ident + "_ItemCount");
    *list = ReadPresentEntries(Item->Ident + "_Item", count);
}

void TRegFiler::WriteStrings(const TStrings* list) {
    if (Item == nullptr || list == nullptr) return;
    WriteEntries(Item->Ident + "_ItemCount", Item->Ident + "_Item", *list);
}

void TRegFiler::ReadStream(TMemoryStream* stream) {
    if (Item == nullptr || stream == nullptr) return;
    // The registry takes the bytes as one binary value, so no count or numbered entries are
    // involved.
    if (Manager.RegType == TRegType::rtReg) {
        const std::unique_ptr<RegistryBackEnd> registry = CreateRegIniFile();
        if (!registry) return;
        stream->Write(registry->ReadBinary(Item->Section, Item->Ident));
        return;
    }
    // The object made here is dropped at once: the call only tests that an INI store is available
    // and ends the read after one message if not. The reads below open their own.
    if (!CreateIniFile()) return;
    const std::int32_t count = ReadCount(Item->Ident + "_c");
    stream->Write(DecodeHexLines(ReadPresentEntries(Item->Ident + "_d", count)));
}

void TRegFiler::WriteStream(const TMemoryStream* stream) {
    if (Item == nullptr || stream == nullptr) return;
    if (Manager.RegType == TRegType::rtReg) {
        if (const std::unique_ptr<RegistryBackEnd> registry = CreateRegIniFile())
            registry->WriteBinary(Item->Section, Item->Ident, stream->Bytes);
        return;
    }
    // The bytes become text lines under "_d0", "_d1" and so on, with their number under "_c", the
    // same names that ReadStream uses.
    WriteEntries(Item->Ident + "_c", Item->Ident + "_d", EncodeHexLines(stream->Bytes));
}

void TRegFiler::ReadComponent(TComponentOwner* owner, TComponent* control) {
    if (Item == nullptr || owner == nullptr || control == nullptr) return;
    TMemoryStream stored;
    ReadStream(&stored);
    // Nothing stored is an ordinary case, such as before the first save, and leaves the control
    // alone.
    if (stored.Bytes.empty()) return;
    std::vector<std::unique_ptr<TComponent>> read;
    try {
        read = ReadComponentStream(stored.Bytes, owner->StreamOwnerWithout(*control));
    } catch (const std::exception&) {
        return;  // damaged data: the old control stays
    }
    // Exactly one component must come out, with the same name apart from letter case. The classes
    // are compared by the address of their descriptions, so a related class does not pass.
    if (read.size() != 1 || &read.front()->ClassType() != &control->ClassType() ||
        !EqualsIgnoringCase(read.front()->Name, control->Name))
        return;  // a stream for another control
    // From here on the caller should fetch the control from the owner again instead of using the
    // pointer it passed in.
    owner->Replace(*control, std::move(read.front()));
}

void TRegFiler::WriteComponent(const TComponent* control) {
    if (Item == nullptr || control == nullptr) return;
    TMemoryStream stream;
    stream.Bytes = WriteComponentStream(*control);
    WriteStream(&stream);
}

// Works in registry mode only and needs a directory. Each refusal shows the message, and callers
// must be ready for null.
std::unique_ptr<RegistryBackEnd> TRegFiler::CreateRegIniFile() {
    if (Manager.RegType != TRegType::rtReg || Manager.RegDir.empty()) {
        Manager.ShowMessage("can not create Registry object.");
        return nullptr;
    }
    return std::make_unique<RegistryBackEnd>(Manager.RegistryFile, Manager.RegDir);
}

std::unique_ptr<IniBackEnd> TRegFiler::CreateIniFile() {
    if (Manager.RegType != TRegType::rtIni || Manager.IniFileName.empty()) {
        Manager.ShowMessage("can not create Inifile object.");
        return nullptr;
    }
    return std::make_unique<IniBackEnd>(Manager.IniFileName);
}

// Any type other than rtReg goes to CreateIniFile, which tests the type again and refuses all but
// rtIni.
std::unique_ptr<SettingsBackEnd> TRegFiler::OpenBackEnd() {
    if (Manager.RegType == TRegType::rtReg) return CreateRegIniFile();
    return CreateIniFile();
}

// A count that was never stored reads as 0. A negative one is passed on as it is, and the loops
// that use it then do not run.
std::int32_t TRegFiler::ReadCount(const std::string& ident) {
    return IntegerOr(ReadValue(Item->Section, ident, "0"), 0);
}

// Entries prefix + 0 ... prefix + (count - 1). The count is outside input: a
// damaged file may claim billions of entries, so the reading ends at the
// first entry that is not stored instead of producing empty ones.
std::vector<std::string> TRegFiler::ReadPresentEntries(const std::string& prefix,
                                                       std::int32_t count) {
    std::vector<std::string> entries;
    // With a count of 5 but only entries 0 to 2 stored, the result has three texts.
    for (std::int32_t i = 0; i < count; ++i) {
        std::string entry = ReadValue(Item->Section, prefix + std::to_string(i), kAbsent);
        if (entry == kAbsent) break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Removes the stored entries from newCount up, highest index first, so a
// shorter list or stream leaves no stale keys behind. Only entries that are
// there are deleted, so a damaged count costs no more than the stored keys.
void TRegFiler::DeleteSurplusEntries(const std::string& prefix, std::int32_t oldCount,
                                     std::int32_t newCount) {
    // Going from 6 entries to 2, end climbs from 2 to 6 and the loop below deletes 5, 4, 3 and 2.
    // The climb stops at the first gap, just as reading does.
    std::int32_t end = newCount;
    while (end < oldCount &&
           ReadValue(Item->Section, prefix + std::to_string(end), kAbsent) != kAbsent)
        ++end;
    for (std::int32_t i = end - 1; i >= newCount; --i)
        DeleteValue(Item->Section, prefix + std::to_string(i));
}

void TRegFiler::WriteEntries(const std::string& countIdent, const std::string& prefix,
                             const std::vector<std::string>& entries) {
    const auto count = static_cast<std::int32_t>(entries.size());
    // Must be read before the new count is written, since it tells how far surplus entries may
    // reach.
    const std::int32_t oldCount = ReadCount(countIdent);
    if (oldCount > count) {
        DeleteSurplusEntries(prefix, oldCount, count);
        // An empty list is stored as no count at all, which ReadCount gives back as 0; a count of
        // 0 is never written.
        if (count == 0) DeleteValue(Item->Section, countIdent);
    }
    if (count == 0) return;
    // The count goes first. If writing breaks off early, ReadPresentEntries still ends at the
    // first entry that is not there.
    WriteValue(Item->Section, countIdent, std::to_string(count));
    for (std::int32_t i = 0; i < count; ++i)
        WriteValue(Item->Section, prefix + std::to_string(i), entries[static_cast<size_t>(i)]);
}

}  // namespace kavro
