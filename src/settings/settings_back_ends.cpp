#include "settings/settings_back_ends.h"

namespace kavro {

std::string IniBackEnd::Read(const std::string& section, const std::string& ident,
                             const std::string& defaultValue) {
    return m_store.Read(section, ident, defaultValue);
}

void IniBackEnd::Write(const std::string& section, const std::string& ident,
                       const std::string& value) {
    m_store.Write(section, ident, value);
}

void IniBackEnd::Delete(const std::string& section, const std::string& ident) {
    m_store.Delete(section, ident);
}

RegistryBackEnd::RegistryBackEnd(std::filesystem::path file, const std::string& baseKey)
    : m_store(std::move(file)), m_baseKey(JoinRegistryPath("", baseKey)) {
    try {
        if (!m_store.KeyExists(m_baseKey)) m_store.CreateKey(m_baseKey);
    } catch (const ERegistryException&) {
        // Without its own key the store still works, one level up.
        m_baseKey.clear();
    }
}

std::string RegistryBackEnd::KeyPath(const std::string& section) const {
    return JoinRegistryPath(m_baseKey, section);
}

std::string RegistryBackEnd::Read(const std::string& section, const std::string& ident,
                                  const std::string& defaultValue) {
    const std::optional<std::string> text = m_store.ReadString(KeyPath(section), ident);
    if (!text) return defaultValue;
    // A stored string ends at its first NUL, as registry strings always have.
    return text->substr(0, text->find('\0'));
}

void RegistryBackEnd::Write(const std::string& section, const std::string& ident,
                            const std::string& value) {
    m_store.WriteString(KeyPath(section), ident, value);
}

void RegistryBackEnd::Delete(const std::string& section, const std::string& ident) {
    m_store.DeleteValue(KeyPath(section), ident);
}

std::vector<std::uint8_t> RegistryBackEnd::ReadBinary(const std::string& section,
                                                      const std::string& ident) {
    const std::string key = KeyPath(section);
    if (!m_store.KeyExists(key)) m_store.CreateKey(key);
    return m_store.ReadBinary(key, ident).value_or(std::vector<std::uint8_t>{});
}

void RegistryBackEnd::WriteBinary(const std::string& section, const std::string& ident,
                                  std::span<const std::uint8_t> bytes) {
    m_store.WriteBinary(KeyPath(section), ident, {bytes.begin(), bytes.end()});
}

}  // namespace kavro
