#include "compat/settings_filer.h"

#include <algorithm>
#include <array>

#include "compat/component_owner.h"
#include "compat/component_writer.h"
#include "compat/font_color_text.h"
#include "compat/hex_lines.h"
#include "compat/integer_text.h"
#include "compat/settings_back_ends.h"
#include "compat/settings_manager.h"
#include "compat/settings_texts.h"
#include "compat/stored_format_names.h"
#include "compat/text_compare.h"

namespace kavro {

namespace {

// Stored texts end at a NUL byte, so a lone NUL as the default tells
// "absent" from "present and empty".
const std::string kAbsent(1, '\0');

bool isTrueText(const std::string& text) {
    const std::string upper = upperCase(text);
    return std::find(stored::kTrueTexts.begin(), stored::kTrueTexts.end(), upper) !=
           stored::kTrueTexts.end();
}

// The key of one part of a value kept under several keys.
std::string suffixed(const std::string& ident, std::string_view suffix) {
    std::string key = ident;
    key += suffix;
    return key;
}

}  // namespace

std::string SettingsFiler::readString() {
    if (m_item == nullptr) return {};
    return readValue(m_item->section, m_item->ident, m_item->defaultValue);
}

void SettingsFiler::writeString(const std::string& value) {
    if (m_item == nullptr) return;
    writeValue(m_item->section, m_item->ident, value);
}

std::int32_t SettingsFiler::readInteger() {
    if (m_item == nullptr) return 0;
    return integerOr(readValue(m_item->section, m_item->ident, m_item->defaultValue), 0);
}

void SettingsFiler::writeInteger(std::int32_t value) {
    if (m_item == nullptr) return;
    writeValue(m_item->section, m_item->ident, std::to_string(value));
}

bool SettingsFiler::readBool() {
    if (m_item == nullptr) return false;
    const std::string fallback(isTrueText(m_item->defaultValue) ? stored::kTrueValue
                                                                : stored::kFalseValue);
    const std::int32_t number = integerOr(readValue(m_item->section, m_item->ident, fallback), 0);
    // Only the lowest byte counts, as it always has: "256" reads as false.
    return (number & 0xFF) != 0;
}

void SettingsFiler::writeBool(bool value) {
    if (m_item == nullptr) return;
    writeValue(m_item->section, m_item->ident,
               std::string(value ? stored::kTrueValue : stored::kFalseValue));
}

std::string SettingsFiler::readValue(const std::string& section, const std::string& ident,
                                     const std::string& defaultValue) {
    if (section.empty() || ident.empty()) return defaultValue;
    const std::unique_ptr<SettingsBackEnd> backEnd = openBackEnd();
    if (!backEnd) return defaultValue;
    return backEnd->read(section, ident, defaultValue);
}

void SettingsFiler::writeValue(const std::string& section, const std::string& ident,
                               const std::string& value) {
    if (section.empty() || ident.empty()) return;
    if (const std::unique_ptr<SettingsBackEnd> backEnd = openBackEnd())
        backEnd->write(section, ident, value);
}

void SettingsFiler::deleteValue(const std::string& section, const std::string& ident) {
    if (section.empty() || ident.empty()) return;
    const std::unique_ptr<SettingsBackEnd> backEnd = openBackEnd();
    if (!backEnd) return;
    try {
        backEnd->remove(section, ident);
    } catch (const std::exception&) {
        // A key that cannot be removed is left behind; it harms no reading.
    }
}

void SettingsFiler::readFont(StoredFont& font) {
    if (m_item == nullptr) return;
    const std::string& section = m_item->section;
    const std::string& ident = m_item->ident;
    const std::string sizeText = std::to_string(font.size);
    const std::string colorText = colorToString(font.color);
    const std::string styleText = std::to_string(font.styleBits);
    font.name = readValue(section, suffixed(ident, stored::kFontNameSuffix), font.name);
    font.size = integerOr(readValue(section, suffixed(ident, stored::kFontSizeSuffix), sizeText),
                          font.size);
    font.color =
        stringToColor(readValue(section, suffixed(ident, stored::kFontColorSuffix), colorText));
    font.styleBits = static_cast<std::uint8_t>(
        integerOr(readValue(section, suffixed(ident, stored::kFontStyleSuffix), styleText), 0) &
        0xFF);
}

void SettingsFiler::writeFont(const StoredFont& font) {
    if (m_item == nullptr) return;
    const std::string& section = m_item->section;
    const std::string& ident = m_item->ident;
    writeValue(section, suffixed(ident, stored::kFontNameSuffix), font.name);
    writeValue(section, suffixed(ident, stored::kFontSizeSuffix), std::to_string(font.size));
    writeValue(section, suffixed(ident, stored::kFontColorSuffix), colorToString(font.color));
    writeValue(section, suffixed(ident, stored::kFontStyleSuffix), std::to_string(font.styleBits));
}

void SettingsFiler::readStrings(StringList& list) {
    if (m_item == nullptr) return;
    list.clear();
    const std::int32_t count = readCount(suffixed(m_item->ident, stored::kListCountSuffix));
    list = readPresentEntries(suffixed(m_item->ident, stored::kListEntrySuffix), count);
}

void SettingsFiler::writeStrings(const StringList& list) {
    if (m_item == nullptr) return;
    writeEntries(suffixed(m_item->ident, stored::kListCountSuffix),
                 suffixed(m_item->ident, stored::kListEntrySuffix), list);
}

void SettingsFiler::readStream(MemoryStream& stream) {
    if (m_item == nullptr) return;
    if (m_manager.storeKind() == SettingsStoreKind::Registry) {
        const std::unique_ptr<RegistryBackEnd> registry = openRegistryBackEnd();
        if (!registry) return;
        stream.write(registry->readBinary(m_item->section, m_item->ident));
        return;
    }
    if (!openIniBackEnd()) return;
    const std::int32_t count = readCount(suffixed(m_item->ident, stored::kStreamCountSuffix));
    stream.write(decodeHexLines(
        readPresentEntries(suffixed(m_item->ident, stored::kStreamLineSuffix), count)));
}

void SettingsFiler::writeStream(const MemoryStream& stream) {
    if (m_item == nullptr) return;
    if (m_manager.storeKind() == SettingsStoreKind::Registry) {
        if (const std::unique_ptr<RegistryBackEnd> registry = openRegistryBackEnd())
            registry->writeBinary(m_item->section, m_item->ident, stream.bytes);
        return;
    }
    writeEntries(suffixed(m_item->ident, stored::kStreamCountSuffix),
                 suffixed(m_item->ident, stored::kStreamLineSuffix), encodeHexLines(stream.bytes));
}

void SettingsFiler::readComponent(ComponentOwner& owner, Component& control) {
    if (m_item == nullptr) return;
    MemoryStream stored;
    readStream(stored);
    if (stored.bytes.empty()) return;
    std::vector<std::unique_ptr<Component>> read;
    try {
        read = readComponentStream(stored.bytes, owner.streamOwnerWithout(control));
    } catch (const std::exception&) {
        return;  // damaged data: the old control stays
    }
    if (read.size() != 1 || &read.front()->classType() != &control.classType() ||
        !equalsIgnoringCase(read.front()->name, control.name))
        return;  // a stream for another control
    owner.replace(control, std::move(read.front()));
}

void SettingsFiler::writeComponent(const Component& control) {
    if (m_item == nullptr) return;
    MemoryStream stream;
    stream.bytes = writeComponentStream(control);
    writeStream(stream);
}

std::unique_ptr<RegistryBackEnd> SettingsFiler::openRegistryBackEnd() {
    if (m_manager.storeKind() != SettingsStoreKind::Registry || m_manager.registryKey().empty()) {
        m_manager.showMessage(kNoRegistryObjectText);
        return nullptr;
    }
    return std::make_unique<RegistryBackEnd>(m_manager.registryFile(), m_manager.registryKey());
}

std::unique_ptr<IniBackEnd> SettingsFiler::openIniBackEnd() {
    if (m_manager.storeKind() != SettingsStoreKind::Ini || m_manager.iniFileName().empty()) {
        m_manager.showMessage(kNoIniFileObjectText);
        return nullptr;
    }
    if (IniBatch* const batch = m_manager.iniBatch()) return std::make_unique<IniBackEnd>(*batch);
    return std::make_unique<IniBackEnd>(m_manager.iniFileName());
}

std::unique_ptr<SettingsBackEnd> SettingsFiler::openBackEnd() {
    if (m_manager.storeKind() == SettingsStoreKind::Registry) return openRegistryBackEnd();
    return openIniBackEnd();
}

std::int32_t SettingsFiler::readCount(const std::string& ident) {
    return integerOr(readValue(m_item->section, ident, "0"), 0);
}

// Entries prefix + 0 ... prefix + (count - 1). The count is outside input: a
// damaged file may claim billions of entries, so the reading ends at the
// first entry that is not stored instead of producing empty ones.
std::vector<std::string> SettingsFiler::readPresentEntries(const std::string& prefix,
                                                           std::int32_t count) {
    std::vector<std::string> entries;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string entry = readValue(m_item->section, prefix + std::to_string(i), kAbsent);
        if (entry == kAbsent) break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Removes the stored entries from newCount up, highest index first, so a
// shorter list or stream leaves no stale keys behind. Only entries that are
// there are deleted, so a damaged count costs no more than the stored keys.
void SettingsFiler::deleteSurplusEntries(const std::string& prefix, std::int32_t oldCount,
                                         std::int32_t newCount) {
    std::int32_t end = newCount;
    while (end < oldCount &&
           readValue(m_item->section, prefix + std::to_string(end), kAbsent) != kAbsent)
        ++end;
    for (std::int32_t i = end - 1; i >= newCount; --i)
        deleteValue(m_item->section, prefix + std::to_string(i));
}

void SettingsFiler::writeEntries(const std::string& countIdent, const std::string& prefix,
                                 const std::vector<std::string>& entries) {
    const auto count = static_cast<std::int32_t>(entries.size());
    const std::int32_t oldCount = readCount(countIdent);
    if (oldCount > count) {
        deleteSurplusEntries(prefix, oldCount, count);
        if (count == 0) deleteValue(m_item->section, countIdent);
    }
    if (count == 0) return;
    writeValue(m_item->section, countIdent, std::to_string(count));
    for (std::int32_t i = 0; i < count; ++i)
        writeValue(m_item->section, prefix + std::to_string(i), entries[static_cast<size_t>(i)]);
}

}  // namespace kavro
