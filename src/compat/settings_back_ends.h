#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "compat/ini_store.h"
#include "compat/registry_store.h"
#include "compat/settings_back_end.h"

namespace kavro {

// The INI file back end: sections and keys of a private-profile file.
class IniBackEnd final : public SettingsBackEnd {
  public:
    // An access on its own, as IniStore makes it.
    explicit IniBackEnd(std::filesystem::path file);
    // An access within a batch: it is served from, and kept in, the batch's
    // memory until the batch is committed.
    explicit IniBackEnd(IniBatch& batch);

    std::string read(const std::string& section, const std::string& ident,
                     const std::string& defaultValue) override;
    void write(const std::string& section, const std::string& ident,
               const std::string& value) override;
    void remove(const std::string& section, const std::string& ident) override;

  private:
    // Runs call with the store or the batch, whichever this back end has.
    template <typename Call>
    decltype(auto) withTarget(Call call);

    std::variant<IniStore, std::reference_wrapper<IniBatch>> m_target;
};

// The registry back end: sections are key paths below a base key, idents are
// value names.
class RegistryBackEnd final : public SettingsBackEnd {
  public:
    // Opens the base key below HKEY_CURRENT_USER, creating it when missing.
    // When it can be neither opened nor created, the accesses go to keys
    // directly below HKEY_CURRENT_USER.
    RegistryBackEnd(std::filesystem::path file, const std::string& baseKey);

    std::string read(const std::string& section, const std::string& ident,
                     const std::string& defaultValue) override;
    void write(const std::string& section, const std::string& ident,
               const std::string& value) override;
    void remove(const std::string& section, const std::string& ident) override;

    // Byte streams are one binary value each.
    std::vector<std::uint8_t> readBinary(const std::string& section, const std::string& ident);
    void writeBinary(const std::string& section, const std::string& ident,
                     std::span<const std::uint8_t> bytes);

  private:
    std::string keyPath(const std::string& section) const;

    RegistryStore m_store;
    std::string m_baseKey;
};

}  // namespace kavro
