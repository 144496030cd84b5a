/*
 * Reads and edits named values in a tree of keys kept as one text file. A caller's key path is
 * first turned into the full spelling used in the file's headers, and a path or name the file
 * cannot spell ends the call before the file is opened. Reads then parse the whole file and search
 * the result; changes edit that parsed document and write it back whole, skipping the write when
 * nothing differs. The only state kept between calls is the file's path. System errors from
 * reading or writing reach the caller as RegistryError.
 */
#include "compat/registry_store.h"

#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "compat/text_compare.h"

namespace kavro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
// A settings file is a few kilobytes. The cap keeps a wrong path (a huge or endless file) from
// eating memory or time.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
// The length is given because the set contains a NUL: built from the bare literal, the view would
// end before it, and names holding a NUL would pass spellable().
constexpr std::string_view kUnspellable("\r\n\0", 3);

// Names go into error messages; line breaks there would only confuse the reader.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\0') {
            out += "\\0";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool spellable(std::string_view name) { return name.find_first_of(kUnspellable) == name.npos; }

// The key's name as the file spells it, or nothing when the file cannot spell it.
std::optional<std::string> fullKeyPath(std::string_view keyPath) {
    if (!spellable(keyPath)) return std::nullopt;
    std::string full(kRoot);
    // Takes one component per round and drops empty ones: "\A\\B\" yields A and B and gives
    // "HKEY_CURRENT_USER\A\B", while "" skips the loop and leaves the root alone.
    while (!keyPath.empty()) {
        const std::size_t end = keyPath.find('\\');
        const std::string_view component = keyPath.substr(0, end);
        if (!component.empty()) {
            full += '\\';
            full += component;
        }
        // The last component has no separator after it. Going on would compute npos + 1, which
        // wraps to 0, so nothing would be removed and the loop would never end.
        if (end == std::string_view::npos) break;
        keyPath.remove_prefix(end + 1);
    }
    return full;
}

// For the calls that create or write, which must report a name they cannot store. The reading
// calls and deleteValue() use fullKeyPath() directly and treat such a name as absent.
std::string requireKeyPath(std::string_view keyPath) {
    auto full = fullKeyPath(keyPath);
    if (!full) {
        throw RegistryError("Invalid key name '" + printable(keyPath) +
                            "': a key name cannot hold a line break or NUL");
    }
    return std::move(*full);
}

void requireValueName(std::string_view name) {
    if (!spellable(name)) {
        throw RegistryError("Invalid value name '" + printable(name) +
                            "': a value name cannot hold a line break or NUL");
    }
}

// Templates, to serve both the const and the changing callers.
template <typename Document>
auto findKey(Document& document, std::string_view fullPath) -> decltype(&document.sections[0]) {
    // Sections without a path hold only kept lines and never match. The first match is enough,
    // since parsing merges repeated keys. The result points into the vector, so adding or removing
    // sections can invalidate it.
    for (auto& section : document.sections) {
        if (section.path && equalsIgnoringCase(*section.path, fullPath)) return &section;
    }
    return nullptr;
}

bool keyExistsIn(const RegDocument& document, std::string_view fullPath) {
    if (equalsIgnoringCase(fullPath, kRoot)) return true;
    // The trailing backslash keeps the prefix test on component borders: a search for Soft must
    // not be answered by Software, but Soft\A does prove that its parent Soft exists.
    const std::string below = std::string(fullPath) + '\\';
    for (const RegSection& section : document.sections) {
        if (!section.path) continue;
        const std::string_view path = *section.path;
        if (equalsIgnoringCase(path, fullPath) ||
            (path.size() > below.size() &&
             equalsIgnoringCase(path.substr(0, below.size()), below))) {
            return true;
        }
    }
    return false;
}

template <typename Section>
auto findValue(Section& section, std::string_view name) -> decltype(&section.values[0]) {
    for (auto& value : section.values) {
        if (equalsIgnoringCase(value.name, name)) return &value;
    }
    return nullptr;
}

[[noreturn]] void throwReadError(const fs::path& file, const std::string& reason) {
    throw RegistryError("Cannot read registry file '" + file.string() + "': " + reason);
}

// The file's bytes; nothing when there is no file yet. A file that is there but cannot be read
// throws, so that no write takes it for empty and replaces it.
std::optional<std::string> readFileBytes(const fs::path& file) {
    try {
        return readWholeFile(file, kMaxFileSize);
    } catch (const std::system_error& error) {
        throwReadError(file, error.code().message());
    }
}

// Only the field that belongs to the type counts; the other is cleared so that comparing with
// the stored value tells a real change.
RegValue normalised(RegValue value) {
    if (value.type == RegType::String || value.type == RegType::ExpandString) {
        value.bytes.clear();
    } else {
        value.text.clear();
    }
    return value;
}

std::string invalidDataType(std::string_view name) {
    return "Invalid data type for '" + printable(name) + "'";
}

}  // namespace

// The leading backslash is tested first, so it overrides any base. Only one is removed, and "\"
// alone gives "", the root key.
std::string joinRegistryPath(std::string_view base, std::string_view section) {
    if (section.starts_with('\\')) return std::string(section.substr(1));
    if (section.empty()) return std::string(base);
    if (base.empty()) return std::string(section);
    std::string joined(base);
    // A base that already ends in a separator gets no second one: "A\" and "B" give "A\B".
    if (!joined.ends_with('\\')) joined += '\\';
    joined += section;
    return joined;
}

RegistryStore::RegistryStore(fs::path file) : m_file(std::move(file)) {}

// A missing file counts as an empty registry, so reads find nothing and the first write creates
// the file.
RegDocument RegistryStore::load() const {
    const auto bytes = readFileBytes(m_file);
    return bytes ? parseRegText(*bytes) : RegDocument{};
}

void RegistryStore::save(const RegDocument& document) const {
    // The file is the user's own: private when new (read and write for the owner only), in
    // folders made private as the XDG rules ask.
    constexpr ReplaceOptions kPrivate{.newFileMode = 0600, .newFolderMode = 0700};
    try {
        replaceFileAtomically(m_file, formatRegText(document), kPrivate);
    } catch (const std::system_error& error) {
        throw RegistryError("Cannot write registry file '" + m_file.string() +
                            "': " + error.code().message());
    }
}

// True for the root even when there is no file yet. The file is still loaded before that answer,
// so an unreadable one throws here too.
bool RegistryStore::keyExists(std::string_view keyPath) const {
    const auto full = fullKeyPath(keyPath);
    return full && keyExistsIn(load(), *full);
}

void RegistryStore::createKey(std::string_view keyPath) {
    // The try spans every step, so a bad name, a failed read and a failed write all get the key's
    // name put in front and keep their own reason after it.
    try {
        const std::string full = requireKeyPath(keyPath);
        RegDocument document = load();
        // This also returns for a key known only through a subkey: with A\B present, creating A
        // adds no section.
        if (keyExistsIn(document, full)) return;
        document.sections.push_back(RegSection{full, {}, {}});
        save(document);
    } catch (const RegistryError& error) {
        throw RegistryError("Cannot create key '" + printable(keyPath) + "': " + error.what());
    }
}

std::optional<RegValue> RegistryStore::readValue(std::string_view keyPath,
                                                 std::string_view name) const {
    const auto full = fullKeyPath(keyPath);
    if (!full || !spellable(name)) return std::nullopt;
    const RegDocument document = load();
    // Values need a section of the key itself. A parent that exists only through its subkeys has
    // none, so it reads as having no values although keyExists() is true for it.
    const RegSection* section = findKey(document, *full);
    if (section == nullptr) return std::nullopt;
    const RegNamedValue* value = findValue(*section, name);
    if (value == nullptr) return std::nullopt;
    return value->value;
}

std::optional<std::string> RegistryStore::readString(std::string_view keyPath,
                                                     std::string_view name) const {
    auto value = readValue(keyPath, name);
    if (!value) return std::nullopt;
    // Checked before the text is handed out: other types keep their data in bytes, so their text
    // would pass for a stored empty string.
    if (value->type != RegType::String && value->type != RegType::ExpandString) {
        throw RegistryError(invalidDataType(name));
    }
    return std::move(value->text);
}

std::optional<std::vector<std::uint8_t>> RegistryStore::readBinary(std::string_view keyPath,
                                                                   std::string_view name) const {
    auto value = readValue(keyPath, name);
    if (!value) return std::nullopt;
    if (value->type != RegType::Binary && value->type != RegType::None) {
        throw RegistryError(invalidDataType(name));
    }
    return std::move(value->bytes);
}

void RegistryStore::writeValue(std::string_view keyPath, std::string_view name,
                               const RegValue& value) {
    const std::string full = requireKeyPath(keyPath);
    requireValueName(name);
    RegValue wanted = normalised(value);
    RegDocument document = load();
    RegSection* section = findKey(document, full);
    // The new section is in memory only until the save() below, which is always reached for it,
    // since an empty section has no value that could match.
    if (section == nullptr) section = &document.sections.emplace_back(RegSection{full, {}, {}});
    if (RegNamedValue* existing = findValue(*section, name)) {
        // The comparison covers type as well as data: the same text written as ExpandString over
        // String is still saved, while an identical write leaves the file untouched.
        if (existing->value == wanted) return;
        // Only the value is replaced, so the name keeps its stored spelling when the caller's
        // differs in case.
        existing->value = std::move(wanted);
    } else {
        section->values.push_back(RegNamedValue{std::string(name), std::move(wanted)});
    }
    save(document);
}

void RegistryStore::writeString(std::string_view keyPath, std::string_view name,
                                std::string_view text) {
    writeValue(keyPath, name, RegValue{RegType::String, std::string(text), {}});
}

void RegistryStore::writeExpandString(std::string_view keyPath, std::string_view name,
                                      std::string_view text) {
    writeValue(keyPath, name, RegValue{RegType::ExpandString, std::string(text), {}});
}

void RegistryStore::writeBinary(std::string_view keyPath, std::string_view name,
                                std::span<const std::uint8_t> bytes) {
    writeValue(keyPath, name, RegValue{RegType::Binary, {}, {bytes.begin(), bytes.end()}});
}

void RegistryStore::deleteValue(std::string_view keyPath, std::string_view name) {
    const auto full = fullKeyPath(keyPath);
    // A name the file cannot spell cannot be stored in it, so there is nothing to delete and no
    // error, unlike in writeValue().
    if (!full || !spellable(name)) return;
    RegDocument document = load();
    RegSection* section = findKey(document, *full);
    if (section == nullptr) return;
    const RegNamedValue* value = findValue(*section, name);
    if (value == nullptr) return;
    // findValue() gives a pointer but erase() needs an iterator; the distance from data() is the
    // index, e.g. 2 for the third value.
    section->values.erase(section->values.begin() + (value - section->values.data()));
    save(document);
}

}  // namespace kavro
