#include "settings/ini_text.h"

#include <algorithm>

namespace kavro {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Line ends and NUL cannot be kept inside one line of the file.
constexpr std::string_view kLineBreaks{"\r\n\0", 3};

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    return text;
}

// Names match without regard to ASCII letter case only: other bytes of UTF-8
// names must be equal, as no locale decides what their case is.
bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

void Classify(std::string_view content, IniLine& line) {
    content = TrimIniBlanks(content);
    if (content.empty()) return;
    const std::size_t close = content.rfind(']');
    if (content.front() == '[' && close != std::string_view::npos) {
        line.kind = IniLine::Kind::Section;
        line.name = content.substr(1, close - 1);
        return;
    }
    line.kind = IniLine::Kind::Key;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        line.name = content;
        return;
    }
    line.name = TrimRight(content.substr(0, equals));
    line.value = TrimLeft(content.substr(equals + 1));
}

// A stored value as the Windows call hands it out of its buffer: one pair of
// matching outer quotes dropped. The opening quote never takes buffer room;
// the closing one is dropped only when it made it into the buffer, otherwise
// the cut has already removed it.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
        const std::string_view rest = value.substr(1);
        if (rest.size() <= kIniValueLimit) return std::string(rest.substr(0, rest.size() - 1));
        return std::string(rest.substr(0, kIniValueLimit));
    }
    return std::string(value.substr(0, kIniValueLimit));
}

// The default goes through the same buffer, then loses its trailing blanks.
std::string DefaultValue(std::string_view defaultValue) {
    return std::string(TrimRight(defaultValue.substr(0, kIniValueLimit)));
}

bool HasLineEnd(const IniLine& line) { return line.contentEnd != line.end; }

}  // namespace

bool IsIniBlank(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\v':
        case '\f':
        case '\x1A':
            return true;
        default:
            return false;
    }
}

std::string_view TrimIniBlanks(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::vector<IniLine> ParseIniLines(std::string_view text) {
    std::vector<IniLine> lines;
    std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        IniLine line;
        line.begin = pos;
        line.contentEnd = std::min(text.find_first_of("\r\n", pos), text.size());
        line.end = line.contentEnd;
        if (line.end < text.size()) {
            const bool crLf =
                text[line.end] == '\r' && line.end + 1 < text.size() && text[line.end + 1] == '\n';
            line.end += crLf ? 2 : 1;
        }
        Classify(text.substr(line.begin, line.contentEnd - line.begin), line);
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

std::string_view IniNameProblem(std::string_view section, std::string_view key) {
    section = TrimIniBlanks(section);
    key = TrimIniBlanks(key);
    // An empty section would be "[]", which other readers take for the keys
    // above the first header.
    if (section.empty()) return "the section name is empty";
    if (section.find_first_of(kLineBreaks) != std::string_view::npos)
        return "the section name holds a line break or NUL";
    // Our reader takes the last "]" of a header, but others stop at the first.
    if (section.find(']') != std::string_view::npos) return "the section name holds \"]\"";
    if (key.empty()) return "the key name is empty";
    if (key.find_first_of(kLineBreaks) != std::string_view::npos)
        return "the key name holds a line break or NUL";
    if (key.find('=') != std::string_view::npos) return "the key name holds \"=\"";
    if (key.front() == '[') return "the key name starts with \"[\", like a section header";
    if (key.front() == ';') return "the key name starts with \";\", like a comment";
    return {};
}

// A line cannot hold a line break, and the rules of the Windows calls have no
// escape for one, so CR, LF and NUL become spaces: a pasted text stays one
// value on one line and can never add a section or key of its own. Then a
// value that the reader's trim or quote stripping would change is wrapped in
// double quotes, which the reader takes off again, leaving the value intact.
std::string EncodeIniValue(std::string_view value) {
    std::string text(value);
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return kLineBreaks.find(c) != std::string_view::npos; }, ' ');
    const bool blankEnds = !text.empty() && (IsIniBlank(text.front()) || IsIniBlank(text.back()));
    const bool quoted = text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
    return blankEnds || quoted ? '"' + text + '"' : text;
}

IniText::IniText(std::string_view text) : Text(text), Lines(ParseIniLines(text)) {}

std::string IniText::Read(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
    if (!IniNameProblem(section, key).empty()) return DefaultValue(defaultValue);
    const std::optional<SectionSpan> span = FindSection(TrimIniBlanks(section));
    if (!span) return DefaultValue(defaultValue);
    const std::optional<std::size_t> found = FindKey(*span, TrimIniBlanks(key));
    // A key line without "=" has no value: it reads as absent.
    if (!found || !Lines[*found].value) return DefaultValue(defaultValue);
    return Unquote(*Lines[*found].value);
}

std::string IniText::Write(std::string_view section, std::string_view key,
                           std::string_view value) const {
    section = TrimIniBlanks(section);
    key = TrimIniBlanks(key);
    const std::string encoded = EncodeIniValue(value);
    std::string result;
    const std::optional<SectionSpan> span = FindSection(section);
    if (!span) {
        result = Text;
        if (!Lines.empty() && !HasLineEnd(Lines.back())) result += "\r\n";
        result.append("[").append(section).append("]\r\n");
        result.append(key).append("=").append(encoded).append("\r\n");
        return result;
    }
    if (const std::optional<std::size_t> found = FindKey(*span, key)) {
        // Only the content is replaced: the file's spelling of the name and
        // the line's own line end stay.
        const IniLine& line = Lines[*found];
        result.append(Text.substr(0, line.begin)).append(line.name).append("=").append(encoded);
        result.append(Text.substr(line.contentEnd));
        return result;
    }
    // A new key goes after the section's last non-blank line, so that blank
    // lines that separate it from the next section stay where they are.
    std::size_t last = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (Lines[i].kind != IniLine::Kind::Blank) last = i;
    }
    const IniLine& anchor = Lines[last];
    result.append(Text.substr(0, anchor.end));
    if (!HasLineEnd(anchor)) result += "\r\n";
    result.append(key).append("=").append(encoded).append("\r\n");
    result.append(Text.substr(anchor.end));
    return result;
}

std::optional<std::string> IniText::Delete(std::string_view section, std::string_view key) const {
    // A refused name can only match lines that are not settings, comments
    // among them, and those must stay.
    if (!IniNameProblem(section, key).empty()) return std::nullopt;
    const std::optional<SectionSpan> span = FindSection(TrimIniBlanks(section));
    if (!span) return std::nullopt;
    const std::optional<std::size_t> found = FindKey(*span, TrimIniBlanks(key));
    if (!found) return std::nullopt;
    const IniLine& line = Lines[*found];
    std::string result(Text.substr(0, line.begin));
    result.append(Text.substr(line.end));
    return result;
}

std::optional<IniText::SectionSpan> IniText::FindSection(std::string_view section) const {
    // Only the first section of a name counts; a later one of the same name
    // is never searched. Lines above the first header are in no section.
    for (std::size_t header = 0; header < Lines.size(); ++header) {
        if (Lines[header].kind != IniLine::Kind::Section || !SameName(Lines[header].name, section))
            continue;
        std::size_t end = header + 1;
        while (end < Lines.size() && Lines[end].kind != IniLine::Kind::Section) ++end;
        return SectionSpan{header, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(SectionSpan span, std::string_view key) const {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (Lines[i].kind == IniLine::Kind::Key && SameName(Lines[i].name, key)) return i;
    }
    return std::nullopt;
}

}  // namespace kavro
