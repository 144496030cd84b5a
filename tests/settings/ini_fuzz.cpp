// Feeds arbitrary bytes to the INI reader as the text of a settings file,
// then edits one document of it several times, as a close does, and checks
// after each edit that only the edited key changed and that the text is what
// the same edit gives on a fresh parse of the text before it. Everything
// stays in memory. Any failed check aborts, which libFuzzer reports as a
// crash with the input that caused it.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_text.h"

namespace {

using kavro::IniDocument;
using kavro::IniLine;
using kavro::IniText;

constexpr const char* kDefault = "\001default";

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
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

std::vector<std::string> readAll(const IniDocument& document, const std::vector<Probe>& probes) {
    std::vector<std::string> values;
    for (const auto& [section, key] : probes) {
        const std::string value = document.read(section, key, kDefault);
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

// One edit of the document, checked against the same edit of a fresh parse
// of the text before it: a document that kept a stale view of its lines would
// write other bytes than the file-by-file rules.
void writeChecked(IniDocument& document, const Probe& edited, const std::string& value,
                  const std::vector<Probe>& probes) {
    const std::string before = document.text();
    const std::vector<std::string> original = readAll(document, probes);
    const bool refused = !kavro::iniNameProblem(edited.first, edited.second).empty();
    try {
        document.write(edited.first, edited.second, value);
        check(!refused, "refused names are never written");
    } catch (const std::invalid_argument&) {
        check(refused, "a write of acceptable names succeeds");
        check(document.text() == before, "a refused write changes nothing");
        return;
    }
    const std::string after = document.text();
    check(after == IniText(before).write(edited.first, edited.second, value),
          "a write gives the bytes of a write on the text as it stands");
    check(document.read(edited.first, edited.second, kDefault) == readBack(value),
          "a written value reads back");
    check(IniText(after).read(edited.first, edited.second, kDefault) == readBack(value),
          "a written value reads back from the text");
    checkOthersUnchanged(probes, original, readAll(document, probes), edited);
}

void removeChecked(IniDocument& document, const Probe& edited, const std::vector<Probe>& probes) {
    const std::string before = document.text();
    const std::vector<std::string> original = readAll(document, probes);
    const bool removed = document.remove(edited.first, edited.second);
    const std::string after = document.text();
    const std::optional<std::string> expected = IniText(before).remove(edited.first, edited.second);
    check(removed == expected.has_value(), "a delete finds what a fresh parse finds");
    if (!removed) {
        check(after == before, "a delete of an absent key changes nothing");
        return;
    }
    check(after == *expected, "a delete gives the bytes of a delete on the text as it stands");
    // Counted without blank lines: a CR that ended the line before the key
    // and an LF that ends a blank line after it become one CR LF.
    check(settingLines(after) + 1 == settingLines(before), "a delete takes exactly one line");
    check(after.size() < before.size(), "a delete only removes bytes");
    checkOthersUnchanged(probes, original, readAll(document, probes), edited);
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

    IniDocument document(text);
    check(document.text() == text, "an unedited document gives its text back");
    writeChecked(document, edited, value, probes);
    // Further edits of neighbouring keys of the same document, as a close
    // writes many keys in a row.
    if (!probes.empty()) {
        const Probe& next = probes[(pick + 1) % probes.size()];
        writeChecked(document, next, value.substr(0, 8), probes);
        removeChecked(document, probes[(pick + 2) % probes.size()], probes);
    }
    removeChecked(document, edited, probes);
    writeChecked(document, {edited.first, "added"}, "1", probes);
    return 0;
}
