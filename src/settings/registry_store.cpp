#include "settings/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "settings/text_compare.h"

namespace kavro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
// A settings file is a few kilobytes. The cap keeps a wrong path (a huge or endless file) from
// eating memory or time.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
constexpr std::string_view kUnspellable("\r\n\0", 3);

std::string SystemReason(int error) { return std::generic_category().message(error); }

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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : Fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (Fd_ >= 0) ::close(Fd_);
    }
    int Get() const { return Fd_; }

private:
    int Fd_;
};

// The file's bytes; nothing when there is no file yet.
std::optional<std::string> ReadFileBytes(const fs::path& file) {
    // Non-blocking, so that a FIFO at the path cannot stall the open.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        ThrowReadError(file, SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) ThrowReadError(file, SystemReason(errno));
    if (S_ISDIR(info.st_mode)) ThrowReadError(file, SystemReason(EISDIR));
    if (!S_ISREG(info.st_mode)) ThrowReadError(file, "not a regular file");
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowReadError(file, SystemReason(errno));
        }
        if (count == 0) break;
        if (bytes.size() + static_cast<std::size_t>(count) > kMaxFileSize) {
            ThrowReadError(file, SystemReason(EFBIG));
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

// Creates the folder and its missing parents 0700, as the XDG rules ask for a user's own folders.
// Returns 0 or the errno of the step that failed.
int MakeFolders(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const int error = MakeFolders(parent)) return error;
    }
    if (::mkdir(folder.c_str(), S_IRWXU) == 0 || errno == EEXIST) return 0;
    return errno;
}

// The rename is only durable once the folder's entry is on disk too. A failure here leaves a
// correct file behind, so it is not worth an error.
void SyncFolder(const fs::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

// Replaces the file with `content` such that a reader, or a crash, meets either the old file or
// the new one whole. Returns 0 or the errno of the step that failed; the old file is then as it
// was and the temporary file is gone.
int WriteFileAtomically(const fs::path& path, std::string_view content) {
    // A link (say, to a file kept under version control) stays a link: the write goes to its
    // target, which the rename would otherwise replace.
    std::error_code noTarget;
    fs::path file = fs::is_symlink(path, noTarget) ? fs::canonical(path, noTarget) : path;
    if (noTarget) file = path;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const int error = MakeFolders(folder)) return error;
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) mode = old.st_mode & 07777;

    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int error = 0;
    if (::fchmod(fd, mode) != 0) error = errno;
    for (std::size_t done = 0; error == 0 && done < content.size();) {
        const ssize_t count = ::write(fd, content.data() + done, content.size() - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0) {
            error = EIO;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(folder);
    return 0;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return ".";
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

fs::path DefaultRegistryFile() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome != nullptr && fs::path(configHome).is_absolute()
                                ? fs::path(configHome)
                                : fs::path(HomeFolder()) / ".config";
    return config / "kavro" / "registry.reg";
}

RegistryStore::RegistryStore() : RegistryStore(DefaultRegistryFile()) {}

RegistryStore::RegistryStore(fs::path file) : File_(std::move(file)) {}

RegDocument RegistryStore::Load() const {
    const auto bytes = ReadFileBytes(File_);
    return bytes ? ParseRegText(*bytes) : RegDocument{};
}

void RegistryStore::Save(const RegDocument& document) const {
    if (const int error = WriteFileAtomically(File_, FormatRegText(document))) {
        throw ERegistryException("Cannot write registry file '" + File_.string() +
                                 "': " + SystemReason(error));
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
