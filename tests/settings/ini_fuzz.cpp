// Feeds arbitrary bytes to the INI reader as a file, then writes and deletes
// one key in a copy and checks that only that key changed. Any failed check
// aborts, which libFuzzer reports as a crash with the input that caused it.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "settings/ini_store.h"
#include "settings/ini_text.h"

namespace {

namespace fs = std::filesystem;
using kavro::IniLine;
using kavro::IniStore;

constexpr const char* kDefault = "\001default";

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// One folder for the whole run, in memory where possible: every write syncs.
// It goes at exit; after a crash it stays, with the file that caused it.
class RunFolder {
  public:
    RunFolder() {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "kavro-ini-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        path = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    fs::path path;
};

const fs::path& folder() {
    static const RunFolder folder;
    return folder.path;
}

bool sameName(std::string_view a, std::string_view b) {
    a = kavro::trimIniBlanks(a);
    b = kavro::trimIniBlanks(b);
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

using Probe = std::pair<std::string, std::string>;

// Every section and key the text holds, as a reader would ask for them.
std::vector<Probe> probesOf(std::string_view text) {
    std::vector<Probe> probes;
    const std::string* section = nullptr;
    std::string current;
    for (const IniLine& line : kavro::parseIniLines(text)) {
        if (line.kind == IniLine::Kind::Section) {
            current = line.name;
            section = &current;
        } else if (line.kind == IniLine::Kind::Key && section != nullptr && probes.size() < 64) {
            probes.emplace_back(*section, line.name);
        }
    }
    return probes;
}

std::vector<std::string> readAll(const IniStore& store, const std::vector<Probe>& probes) {
    std::vector<std::string> values;
    for (const auto& [section, key] : probes) {
        const std::string value = store.read(section, key, kDefault);
        check(value.size() <= kavro::kIniValueLimit, "a read is never longer than the limit");
        values.push_back(value);
    }
    return values;
}

// Reads of every probe but the edited key give what they gave before.
void checkOthersUnchanged(const std::vector<Probe>& probes, const std::vector<std::string>& before,
                          const std::vector<std::string>& after, const Probe& edited) {
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (sameName(probes[i].first, edited.first) && sameName(probes[i].second, edited.second))
            continue;
        check(before[i] == after[i], "an edit changed only its own key");
    }
}

std::size_t settingLines(std::string_view text) {
    const std::vector<IniLine> lines = kavro::parseIniLines(text);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [](const IniLine& line) { return line.kind != IniLine::Kind::Blank; }));
}

// What a read gives back after the value was written.
std::string readBack(std::string value) {
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; },
        ' ');
    return value.substr(0, std::min(value.size(), kavro::kIniValueLimit));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool nameFromText = input.ConsumeBool();
    const std::size_t pick = input.ConsumeIntegral<std::uint8_t>();
    Probe edited{input.ConsumeRandomLengthString(24), input.ConsumeRandomLengthString(24)};
    const std::string value = input.ConsumeRandomLengthString(3000);
    const std::string text = input.ConsumeRemainingBytesAsString();

    std::vector<Probe> probes = probesOf(text);
    // Names taken from the text reach the edits in place, which random names
    // hardly ever would.
    if (nameFromText && !probes.empty()) edited = probes[pick % probes.size()];
    probes.push_back(edited);

    const fs::path file = folder() / "kavro.ini";
    put(file, text);
    IniStore store(file);
    const std::vector<std::string> original = readAll(store, probes);

    const bool refused = !kavro::iniNameProblem(edited.first, edited.second).empty();
    try {
        store.write(edited.first, edited.second, value);
        check(!refused, "refused names are never written");
    } catch (const kavro::IniFileError&) {
        check(refused, "a write of acceptable names succeeds");
        check(bytes(file) == text, "a refused write leaves the file alone");
        return 0;
    }
    check(store.read(edited.first, edited.second, kDefault) == readBack(value),
          "a written value reads back");
    const std::vector<std::string> written = readAll(store, probes);
    checkOthersUnchanged(probes, original, written, edited);

    const std::string beforeDelete = bytes(file);
    store.remove(edited.first, edited.second);
    const std::string afterDelete = bytes(file);
    // Counted without blank lines: a CR that ended the line before the key
    // and an LF that ends a blank line after it become one CR LF.
    check(settingLines(afterDelete) + 1 == settingLines(beforeDelete),
          "a delete takes exactly one line");
    check(afterDelete.size() < beforeDelete.size(), "a delete only removes bytes");
    checkOthersUnchanged(probes, written, readAll(store, probes), edited);
    return 0;
}
