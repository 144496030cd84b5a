/*
 * Gives settings access by section and ident over two kinds of storage with the same read, write
 * and remove calls. The INI side forwards each call to either a store it owns or a batch it
 * borrows, chosen once by the constructor. The registry side fixes its base key at construction,
 * then joins each section to that base and passes the call to its store.
 */
#include "compat/settings_back_ends.h"

namespace kavro {

IniBackEnd::IniBackEnd(std::filesystem::path file)
    : m_target(std::in_place_type<IniStore>, std::move(file)) {}

// Only a reference is kept: the batch stays the caller's and must outlive this object.
IniBackEnd::IniBackEnd(IniBatch& batch) : m_target(std::ref(batch)) {}

template <typename Call>
decltype(auto) IniBackEnd::withTarget(Call call) {
    return std::visit(
        [&call](auto& target) -> decltype(auto) {
            // The batch sits in a reference_wrapper, which has no read or write of its own, so
            // get() unwraps it. The test must be if constexpr, because each branch compiles only
            // for its own alternative.
            if constexpr (std::is_same_v<std::decay_t<decltype(target)>, IniStore>) {
                return call(target);
            } else {
                return call(target.get());
            }
        },
        m_target);
}

std::string IniBackEnd::read(const std::string& section, const std::string& ident,
                             const std::string& defaultValue) {
    return withTarget([&](auto& target) { return target.read(section, ident, defaultValue); });
}

void IniBackEnd::write(const std::string& section, const std::string& ident,
                       const std::string& value) {
    withTarget([&](auto& target) { target.write(section, ident, value); });
}

void IniBackEnd::remove(const std::string& section, const std::string& ident) {
    withTarget([&](auto& target) { target.remove(section, ident); });
}

// Joining to an empty base strips one leading backslash, so "\Software\Kavro" and "Software\Kavro"
// name the same base key.
RegistryBackEnd::RegistryBackEnd(std::filesystem::path file, const std::string& baseKey)
    : m_store(std::move(file)), m_baseKey(joinRegistryPath("", baseKey)) {
    try {
        if (!m_store.keyExists(m_baseKey)) m_store.createKey(m_baseKey);
    } catch (const RegistryError&) {
        // Without its own key the store still works, one level up.
        m_baseKey.clear();
    }
}

// A section with a leading backslash leaves the base key: "\Other" is Other directly below the
// root.
std::string RegistryBackEnd::keyPath(const std::string& section) const {
    return joinRegistryPath(m_baseKey, section);
}

std::string RegistryBackEnd::read(const std::string& section, const std::string& ident,
                                  const std::string& defaultValue) {
    const std::optional<std::string> text = m_store.readString(keyPath(section), ident);
    // The default stands in only for an absent value. A stored empty string is returned as empty,
    // and a value that is not a string type throws from readString().
    if (!text) return defaultValue;
    // A stored string ends at its first NUL, as registry strings always have.
    return text->substr(0, text->find('\0'));
}

void RegistryBackEnd::write(const std::string& section, const std::string& ident,
                            const std::string& value) {
    m_store.writeString(keyPath(section), ident, value);
}

void RegistryBackEnd::remove(const std::string& section, const std::string& ident) {
    m_store.deleteValue(keyPath(section), ident);
}

std::vector<std::uint8_t> RegistryBackEnd::readBinary(const std::string& section,
                                                      const std::string& ident) {
    const std::string key = keyPath(section);
    // Reading can change the file: a missing key is created first. An absent value then comes back
    // as an empty vector, the same as a stored value without bytes.
    if (!m_store.keyExists(key)) m_store.createKey(key);
    return m_store.readBinary(key, ident).value_or(std::vector<std::uint8_t>{});
}

void RegistryBackEnd::writeBinary(const std::string& section, const std::string& ident,
                                  std::span<const std::uint8_t> bytes) {
    m_store.writeBinary(keyPath(section), ident, {bytes.begin(), bytes.end()});
}

}  // namespace kavro
