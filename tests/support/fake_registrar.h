#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/hotkey_registrar.h"

namespace kavro {

struct Combination {
    unsigned modifiers;
    unsigned key;
    // Gives the order that std::set needs and also the equality that std::find uses.
    auto operator<=>(const Combination&) const = default;
};

inline void PrintTo(const Combination& c, std::ostream* out) {
    *out << "{modifiers " << c.modifiers << ", key 0x" << std::hex << c.key << std::dec << "}";
}

// Holds combinations per index as a registrar does, refuses those that other
// programs hold or another index of this one, and logs what it is asked to do.
class FakeRegistrar final : public HotKeyRegistrar {
  public:
    bool registerHotKey(int index, unsigned modifiers, unsigned virtualKey) override {
        log.push_back("register " + std::to_string(index));
        last = {modifiers, virtualKey};
        if (takenByOthers.contains(last)) return false;
        for (const auto& [holder, combinations] : registered)
            if (holder != index &&
                std::find(combinations.begin(), combinations.end(), last) != combinations.end())
                return false;
        registered[index].push_back(last);
        return true;
    }
    bool unregisterHotKey(int index) override {
        log.push_back("unregister " + std::to_string(index));
        return registered.erase(index) != 0;
    }
    void setOnHotKey(std::function<void(int)> handler) override { onHotKey = std::move(handler); }
    void activateOwnerWindow() override { log.push_back("forward"); }
    std::optional<unsigned> virtualKeyOfScanCode(std::uint32_t scanCode) const override {
        const auto known = virtualKeys.find(scanCode);
        if (known == virtualKeys.end()) return std::nullopt;
        return known->second;
    }
    bool holdsHotKeys() override { return holdsTheHotKeys; }

    // Needs a handler set before, but no registration for the index.
    void press(int index) { onHotKey(index); }

    std::vector<std::string> log;
    Combination last{};
    std::map<int, std::vector<Combination>> registered;
    std::set<Combination> takenByOthers;
    std::function<void(int)> onHotKey;
    std::map<std::uint32_t, unsigned> virtualKeys;
    bool holdsTheHotKeys{true};
};

}  // namespace kavro
