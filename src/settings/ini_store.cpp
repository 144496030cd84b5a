#include "settings/ini_store.h"

#include <optional>
#include <system_error>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/ini_text.h"

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& file, std::string_view reason) {
    throw EIniFileException("Unable to write to " + file.string() + ": " + std::string(reason));
}

// The current content of the file for an edit: a missing file is empty, but one that exists and
// cannot be read must not be replaced by our few keys.
std::string LoadForEdit(const fs::path& file) {
    try {
        return ReadWholeFile(file).value_or("");
    } catch (const std::system_error& error) {
        Fail(file, error.code().message());
    }
}

// Readers and crashes see either the old file or the new one, never a mix of the two. A new file
// gets the mode the umask leaves; the folder must be there already.
void ReplaceFile(const fs::path& file, std::string_view content) {
    try {
        ReplaceFileAtomically(file, content);
    } catch (const std::system_error& error) {
        Fail(file, error.code().message());
    }
}

}  // namespace

IniStore::IniStore(std::filesystem::path file) : FilePath(std::move(file)) {}

std::string IniStore::Read(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    std::string bytes;
    try {
        bytes = ReadWholeFile(FilePath).value_or("");
    } catch (const std::system_error&) {
        // An unreadable file reads as empty: every read gives the default.
    }
    return IniText(bytes).Read(section, key, defaultValue);
}

void IniStore::Write(std::string_view section, std::string_view key, std::string_view value) {
    CheckNames(section, key);
    const std::string old = LoadForEdit(FilePath);
    const std::string updated = IniText(old).Write(section, key, value);
    if (updated != old) ReplaceFile(FilePath, updated);
}

void IniStore::Delete(std::string_view section, std::string_view key) {
    CheckNames(section, key);
    const std::string old = LoadForEdit(FilePath);
    const std::optional<std::string> updated = IniText(old).Delete(section, key);
    if (updated) ReplaceFile(FilePath, *updated);
}

void IniStore::CheckNames(std::string_view section, std::string_view key) const {
    const std::string_view problem = IniNameProblem(section, key);
    if (!problem.empty()) Fail(FilePath, problem);
}

}  // namespace kavro
