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

#include "compat/ini_text.h"

namespace {

using kavro::IniDocument;
using kavro::IniLine;

constexpr const char* kDefault = "\001default";

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

// Names match as the reader must match them, written out here on purpose so
// that a fault in the reader's own case fold shows.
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
        } else if (line.kind == IniLine::Kind::Key && section != nullptr && probes.size() < 24) {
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

// The document under test, with its text and what its probes read after the
// last edit.
struct Kept {
    IniDocument document;
    std::string text;
    std::vector<std::string> values;
};

// Each edit is made on the kept document and on a fresh parse of its text as
// it stands, and both must then hold the same bytes: a document that kept a
// stale view of its lines would differ. Then only the edited key may read
// differently than before.
template <typename Edit>
void editChecked(Kept& kept, const Probe& edited, const std::vector<Probe>& probes, Edit edit) {
    IniDocument fresh(kept.text);
    edit(kept.document);
    edit(fresh);
    std::string text = kept.document.text();
    check(text == fresh.text(), "an edit gives the bytes of the same edit on a fresh parse");
    std::vector<std::string> values = readAll(kept.document, probes);
    checkOthersUnchanged(probes, kept.values, values, edited);
    kept.text = std::move(text);
    kept.values = std::move(values);
}

void writeChecked(Kept& kept, const Probe& edited, const std::string& value,
                  const std::vector<Probe>& probes) {
    const bool refused = !kavro::iniNameProblem(edited.first, edited.second).empty();
    if (refused) {
        try {
            kept.document.write(edited.first, edited.second, value);
            check(false, "refused names are never written");
        } catch (const std::invalid_argument&) {
        }
        check(kept.document.text() == kept.text, "a refused write changes nothing");
        return;
    }
    editChecked(kept, edited, probes,
                [&](IniDocument& document) { document.write(edited.first, edited.second, value); });
    check(kept.document.read(edited.first, edited.second, kDefault) == readBack(value),
          "a written value reads back");
}

void removeChecked(Kept& kept, const Probe& edited, const std::vector<Probe>& probes) {
    const std::string before = kept.text;
    bool removed = false;
    editChecked(kept, edited, probes, [&](IniDocument& document) {
        removed = document.remove(edited.first, edited.second);
    });
    if (!removed) {
        check(kept.text == before, "a delete of an absent key changes nothing");
        return;
    }
    // Counted without blank lines: a CR that ended the line before the key
    // and an LF that ends a blank line after it become one CR LF.
    check(settingLines(kept.text) + 1 == settingLines(before), "a delete takes exactly one line");
    check(kept.text.size() < before.size(), "a delete only removes bytes");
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

    Kept kept{IniDocument(text), text, {}};
    check(kept.document.text() == text, "an unedited document gives its text back");
    kept.values = readAll(kept.document, probes);
    // Several edits of one document, as a close writes many keys in a row.
    writeChecked(kept, edited, value, probes);
    writeChecked(kept, {edited.first, "added"}, "1", probes);
    removeChecked(kept, probes[(pick + 1) % probes.size()], probes);
    removeChecked(kept, edited, probes);
    // The kept index must find what a fresh parse of the final text finds.
    check(readAll(IniDocument(kept.text), probes) == kept.values,
          "a kept document reads as a fresh parse of its text");
    return 0;
}
