#include "settings/ini_store.h"

#include <optional>
#include <system_error>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/ini_text.h"

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, std::string_view reason) {
    throw IniFileError("Unable to write to " + file.string() + ": " + std::string(reason));
}

// The current content of the file for an edit: a missing file is empty, but one that exists and
// cannot be read must not be replaced by our few keys.
std::string loadForEdit(const fs::path& file) {
    try {
        return readWholeFile(file).value_or("");
    } catch (const std::system_error& error) {
        fail(file, error.code().message());
    }
}

// Readers and crashes see either the old file or the new one, never a mix of the two. A new file
// gets the mode the umask leaves; the folder must be there already.
void replaceFile(const fs::path& file, std::string_view content) {
    try {
        replaceFileAtomically(file, content);
    } catch (const std::system_error& error) {
        fail(file, error.code().message());
    }
}

}  // namespace

IniStore::IniStore(std::filesystem::path file) : m_filePath(std::move(file)) {}

std::string IniStore::read(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    std::string bytes;
    try {
        bytes = readWholeFile(m_filePath).value_or("");
    } catch (const std::system_error&) {
        // An unreadable file reads as empty: every read gives the default.
    }
    return IniText(bytes).read(section, key, defaultValue);
}

void IniStore::write(std::string_view section, std::string_view key, std::string_view value) {
    checkNames(section, key);
    const std::string old = loadForEdit(m_filePath);
    const std::string updated = IniText(old).write(section, key, value);
    if (updated != old) replaceFile(m_filePath, updated);
}

void IniStore::remove(std::string_view section, std::string_view key) {
    checkNames(section, key);
    const std::string old = loadForEdit(m_filePath);
    const std::optional<std::string> updated = IniText(old).remove(section, key);
    if (updated) replaceFile(m_filePath, *updated);
}

void IniStore::checkNames(std::string_view section, std::string_view key) const {
    const std::string_view problem = iniNameProblem(section, key);
    if (!problem.empty()) fail(m_filePath, problem);
}

}  // namespace kavro
