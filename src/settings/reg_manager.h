#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "settings/reg_items.h"

namespace kavro {

class TRegFiler;

enum class TRegType { rtReg, rtIni };

// Keeps the table of named settings and hands out the one filer, aimed at
// the item asked for. Code that loads or saves a setting names the item, never
// a section or key.
//
// Nothing is opened here: each access of the filer opens its store itself,
// so a change of IniFileName, RegDir or RegType counts from the next access.
class TRegManager {
  public:
    // Messages of the settings code go through `messages`, captioned with
    // what `caption` gives at that moment.
    TRegManager(MessageBox& messages, std::function<std::string()> caption);
    virtual ~TRegManager();

    TRegManager(const TRegManager&) = delete;
    TRegManager& operator=(const TRegManager&) = delete;

    std::string IniFileName;
    std::string RegDir;
    TRegItems RegItems;
    TRegType RegType{TRegType::rtReg};
    // The per-user file that stands in for the registry.
    std::filesystem::path RegistryFile;

    // The filer aimed at the item of that name. A name no item has is
    // reported, and the filer is aimed at no item, which reads empty values
    // and writes nothing. Every lookup returns the same filer.
    TRegFiler& FilerByName(std::string_view Name);

    // Shows a settings message with one OK button and waits for the user.
    void ShowMessage(const std::string& text) const;

  protected:
    // A derived manager may hand out a filer class of its own.
    virtual std::unique_ptr<TRegFiler> CreateFiler();

  private:
    MessageBox& m_messages;
    std::function<std::string()> m_caption;
    std::unique_ptr<TRegFiler> Filer;
};

}  // namespace kavro
