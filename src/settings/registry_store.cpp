#include "settings/registry_store.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/config_home.h"
#include "settings/text_compare.h"

namespace kavro {

namespace fs = std::filesystem;

namespace {

// fullKeyPath puts this in front, so callers pass their paths without it.
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
// A settings file is a few kilobytes. The cap keeps a wrong path (a huge or endless file) from
// eating memory or time.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
// The length is given because a view made from the bare literal would end before the NUL.
constexpr std::string_view kUnspellable("\r\n\0", 3);

// Names go into error messages; line breaks there would only confuse the reader.
std::string Printable(std::string_view s) {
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

bool Spellable(std::string_view name) { return name.find_first_of(kUnspellable) == name.npos; }

// The key's name as the file spells it, or nothing when the file cannot spell it.
std::optional<std::string> FullKeyPath(std::string_view keyPath) {
    if (!Spellable(keyPath)) return std::nullopt;
    std::string full(kRoot);
    while (!keyPath.empty()) {
        const std::size_t end = keyPath.find('\\');
        const std::string_view component = keyPath.substr(0, end);
        if (!component.empty()) {
            full += '\\';
            full += component;
        }
        if (end == std::string_view::npos) break;
        keyPath.remove_prefix(end + 1);
    }
    return full;
}

std::string RequireKeyPath(std::string_view keyPath) {
    auto full = FullKeyPath(keyPath);
    if (!full) {
        throw ERegistryException("Invalid key name '" + Printable(keyPath) +
                                 "': a key name cannot hold a line break or NUL");
    }
    return std::move(*full);
}

void RequireValueName(std::string_view name) {
    if (!Spellable(name)) {
        throw ERegistryException("Invalid value name '" + Printable(name) +
                                 "': a value name cannot hold a line break or NUL");
    }
}

// Templates, to serve both the const and the changing callers.
template <typename Document>
auto FindKey(Document& document, std::string_view fullPath) -> decltype(&document.sections[0]) {
    for (auto& section : document.sections) {
        if (section.path && EqualsIgnoringCase(*section.path, fullPath)) return &section;
    }
    return nullptr;
}

bool KeyExistsIn(const RegDocument& document, std::string_view fullPath) {
    if (EqualsIgnoringCase(fullPath, kRoot)) return true;
    const std::string below = std::string(fullPath) + '\\';
    for (const RegSection& section : document.sections) {
        if (!section.path) continue;
        const std::string_view path = *section.path;
        if (EqualsIgnoringCase(path, fullPath) ||
            (path.size() > below.size() &&
             EqualsIgnoringCase(path.substr(0, below.size()), below))) {
            return true;
        }
    }
    return false;
}

template <typename Section>
auto FindValue(Section& section, std::string_view name) -> decltype(&section.values[0]) {
    for (auto& value : section.values) {
        if (EqualsIgnoringCase(value.name, name)) return &value;
    }
    return nullptr;
}

[[noreturn]] void ThrowReadError(const fs::path& file, const std::string& reason) {
    throw ERegistryException("Cannot read registry file '" + file.string() + "': " + reason);
}

// The file's bytes; nothing when there is no file yet. A file that is there but cannot be read
// throws, so that no write takes it for empty and replaces it.
std::optional<std::string> ReadFileBytes(const fs::path& file) {
    try {
        return ReadWholeFile(file, kMaxFileSize);
    } catch (const std::system_error& error) {
        ThrowReadError(file, error.code().message());
    }
}

// Only the field that belongs to the type counts; the other is cleared so that comparing with
// the stored value tells a real change.
RegValue Normalised(RegValue value) {
    if (value.type == RegType::String || value.type == RegType::ExpandString) {
        value.bytes.clear();
    } else {
        value.text.clear();
    }
    return value;
}

std::string InvalidDataType(std::string_view name) {
    return "Invalid data type for '" + Printable(name) + "'";
}

}  // namespace

std::string JoinRegistryPath(std::string_view base, std::string_view section) {
    if (section.starts_with('\\')) return std::string(section.substr(1));
    if (section.empty()) return std::string(base);
    if (base.empty()) return std::string(section);
    std::string joined(base);
    if (!joined.ends_with('\\')) joined += '\\';
    joined += section;
    return joined;
}

fs::path DefaultRegistryFile() { return ConfigHome() / "kavro" / "registry.reg"; }

RegistryStore::RegistryStore() : RegistryStore(DefaultRegistryFile()) {}

RegistryStore::RegistryStore(fs::path file) : File_(std::move(file)) {}

RegDocument RegistryStore::Load() const {
    const auto bytes = ReadFileBytes(File_);
    return bytes ? ParseRegText(*bytes) : RegDocument{};
}

void RegistryStore::Save(const RegDocument& document) const {
    // The file is the user's own: private when new, in folders made private as the XDG rules ask.
    constexpr ReplaceOptions kPrivate{.newFileMode = S_IRUSR | S_IWUSR, .newFolderMode = S_IRWXU};
    try {
        ReplaceFileAtomically(File_, FormatRegText(document), kPrivate);
    } catch (const std::system_error& error) {
        throw ERegistryException("Cannot write registry file '" + File_.string() +
                                 "': " + error.code().message());
    }
}

bool RegistryStore::KeyExists(std::string_view keyPath) const {
    const auto full = FullKeyPath(keyPath);
    return full && KeyExistsIn(Load(), *full);
}

void RegistryStore::CreateKey(std::string_view keyPath) {
    try {
        const std::string full = RequireKeyPath(keyPath);
        RegDocument document = Load();
        if (KeyExistsIn(document, full)) return;
        document.sections.push_back(RegSection{full, {}, {}});
        Save(document);
    } catch (const ERegistryException& error) {
        throw ERegistryException("Cannot create key '" + Printable(keyPath) + "': " + error.what());
    }
}

std::optional<RegValue> RegistryStore::ReadValue(std::string_view keyPath,
                                                 std::string_view name) const {
    const auto full = FullKeyPath(keyPath);
    if (!full || !Spellable(name)) return std::nullopt;
    const RegDocument document = Load();
    const RegSection* section = FindKey(document, *full);
    if (section == nullptr) return std::nullopt;
    const RegNamedValue* value = FindValue(*section, name);
    if (value == nullptr) return std::nullopt;
    return value->value;
}

std::optional<std::string> RegistryStore::ReadString(std::string_view keyPath,
                                                     std::string_view name) const {
    auto value = ReadValue(keyPath, name);
    if (!value) return std::nullopt;
    if (value->type != RegType::String && value->type != RegType::ExpandString) {
        throw ERegistryException(InvalidDataType(name));
    }
    return std::move(value->text);
}

std::optional<std::vector<std::uint8_t>> RegistryStore::ReadBinary(std::string_view keyPath,
                                                                   std::string_view name) const {
    auto value = ReadValue(keyPath, name);
    if (!value) return std::nullopt;
    if (value->type != RegType::Binary && value->type != RegType::None) {
        throw ERegistryException(InvalidDataType(name));
    }
    return std::move(value->bytes);
}

void RegistryStore::WriteValue(std::string_view keyPath, std::string_view name,
                               const RegValue& value) {
    const std::string full = RequireKeyPath(keyPath);
    RequireValueName(name);
    RegValue wanted = Normalised(value);
    RegDocument document = Load();
    RegSection* section = FindKey(document, full);
    if (section == nullptr) section = &document.sections.emplace_back(RegSection{full, {}, {}});
    if (RegNamedValue* existing = FindValue(*section, name)) {
        if (existing->value == wanted) return;
        existing->value = std::move(wanted);
    } else {
        section->values.push_back(RegNamedValue{std::string(name), std::move(wanted)});
    }
    Save(document);
}

void RegistryStore::WriteString(std::string_view keyPath, std::string_view name,
                                std::string_view text) {
    WriteValue(keyPath, name, RegValue{RegType::String, std::string(text), {}});
}

void RegistryStore::WriteExpandString(std::string_view keyPath, std::string_view name,
                                      std::string_view text) {
    WriteValue(keyPath, name, RegValue{RegType::ExpandString, std::string(text), {}});
}

void RegistryStore::WriteBinary(std::string_view keyPath, std::string_view name,
                                std::span<const std::uint8_t> bytes) {
    WriteValue(keyPath, name, RegValue{RegType::Binary, {}, {bytes.begin(), bytes.end()}});
}

void RegistryStore::DeleteValue(std::string_view keyPath, std::string_view name) {
    const auto full = FullKeyPath(keyPath);
    if (!full || !Spellable(name)) return;
    RegDocument document = Load();
    RegSection* section = FindKey(document, *full);
    if (section == nullptr) return;
    const RegNamedValue* value = FindValue(*section, name);
    if (value == nullptr) return;
    section->values.erase(section->values.begin() + (value - section->values.data()));
    Save(document);
}

}  // namespace kavro
