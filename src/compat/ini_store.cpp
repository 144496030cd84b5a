#include "compat/ini_store.h"

#include <system_error>
#include <utility>

#include "platform/atomic_file.h"

namespace kavro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, std::string_view reason) {
    throw IniFileError("Unable to write to " + file.string() + ": " + std::string(reason));
}

}  // namespace

IniBatch::IniBatch(std::filesystem::path file) : m_filePath(std::move(file)) {}

void IniBatch::load() const {
    if (m_loaded) return;
    m_loaded = true;
    try {
        m_onDisk = readWholeFile(m_filePath, kIniFileSizeLimit).value_or("");
    } catch (const std::system_error& error) {
        // Reads give their defaults, edits report this.
        m_loadError = error.code().message();
    }
    m_document.emplace(m_onDisk);
}

std::string IniBatch::read(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    load();
    return m_document->read(section, key, defaultValue);
}

void IniBatch::write(std::string_view section, std::string_view key, std::string_view value) {
    checkNames(section, key);
    requireLoadedForEdit();
    m_changed = m_document->write(section, key, value) || m_changed;
}

void IniBatch::remove(std::string_view section, std::string_view key) {
    checkNames(section, key);
    requireLoadedForEdit();
    m_changed = m_document->remove(section, key) || m_changed;
}

bool IniBatch::hasChanges() const {
    if (!m_loaded || !m_changed) return false;
    // Edits that cancel out, such as a key written back to its old value,
    // leave the bytes as they were.
    m_text = m_document->text();
    m_changed = m_text != m_onDisk;
    return m_changed;
}

void IniBatch::commit() {
    if (!hasChanges()) return;
    // Readers and crashes see either the old file or the new one, never a mix
    // of the two. A new file gets the mode the umask leaves.
    try {
        replaceFileAtomically(m_filePath, m_text);
    } catch (const std::system_error& error) {
        fail(m_filePath, error.code().message());
    }
    m_onDisk = m_text;
    m_changed = false;
}

void IniBatch::checkNames(std::string_view section, std::string_view key) const {
    const std::string_view problem = iniNameProblem(section, key);
    if (!problem.empty()) fail(m_filePath, problem);
}

// A missing file is empty, but one that exists and cannot be read must not
// be replaced by our few keys.
void IniBatch::requireLoadedForEdit() const {
    load();
    if (m_loadError) fail(m_filePath, *m_loadError);
}

IniStore::IniStore(std::filesystem::path file) : m_filePath(std::move(file)) {}

std::string IniStore::read(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    return IniBatch(m_filePath).read(section, key, defaultValue);
}

void IniStore::write(std::string_view section, std::string_view key, std::string_view value) {
    IniBatch batch(m_filePath);
    batch.write(section, key, value);
    batch.commit();
}

void IniStore::remove(std::string_view section, std::string_view key) {
    IniBatch batch(m_filePath);
    batch.remove(section, key);
    batch.commit();
}

}  // namespace kavro
