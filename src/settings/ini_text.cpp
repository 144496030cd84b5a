#include "settings/ini_text.h"

#include <algorithm>

namespace kavro {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Line ends and NUL cannot be kept inside one line of the file.
constexpr std::string_view kLineBreaks{"\r\n\0", 3};

bool isQuote(char c) { return c == '"' || c == '\''; }

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isIniBlank(text.front())) text.remove_prefix(1);
    return text;
}

// Names match without regard to ASCII letter case only: other bytes of UTF-8
// names must be equal, as no locale decides what their case is.
bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

void classify(std::string_view content, IniLine& line) {
    content = trimIniBlanks(content);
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
    line.name = trimRight(content.substr(0, equals));
    line.value = trimLeft(content.substr(equals + 1));
}

// A stored value as the Windows call hands it out of its buffer: one pair of
// matching outer quotes dropped. The opening quote never takes buffer room;
// the closing one is dropped only when it made it into the buffer, otherwise
// the cut has already removed it.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()) {
        const std::string_view rest = value.substr(1);
        if (rest.size() <= kIniValueLimit) return std::string(rest.substr(0, rest.size() - 1));
        return std::string(rest.substr(0, kIniValueLimit));
    }
    return std::string(value.substr(0, kIniValueLimit));
}

// The default goes through the same buffer, then loses its trailing blanks.
std::string clippedDefault(std::string_view defaultValue) {
    return std::string(trimRight(defaultValue.substr(0, kIniValueLimit)));
}

bool hasLineEnd(const IniLine& line) { return line.contentEnd != line.end; }

}  // namespace

bool isIniBlank(char c) {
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

std::string_view trimIniBlanks(std::string_view text) { return trimLeft(trimRight(text)); }

std::vector<IniLine> parseIniLines(std::string_view text) {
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
        classify(text.substr(line.begin, line.contentEnd - line.begin), line);
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

std::string_view iniNameProblem(std::string_view section, std::string_view key) {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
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
std::string encodeIniValue(std::string_view value) {
    std::string text(value);
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return kLineBreaks.find(c) != std::string_view::npos; }, ' ');
    const bool blankEnds = !text.empty() && (isIniBlank(text.front()) || isIniBlank(text.back()));
    const bool quoted = text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
    return blankEnds || quoted ? '"' + text + '"' : text;
}

IniText::IniText(std::string_view text) : m_text(text), m_lines(parseIniLines(text)) {}

std::string IniText::read(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
    if (!iniNameProblem(section, key).empty()) return clippedDefault(defaultValue);
    const std::optional<SectionSpan> span = findSection(trimIniBlanks(section));
    if (!span) return clippedDefault(defaultValue);
    const std::optional<std::size_t> found = findKey(*span, trimIniBlanks(key));
    // A key line without "=" has no value: it reads as absent.
    if (!found || !m_lines[*found].value) return clippedDefault(defaultValue);
    return unquote(*m_lines[*found].value);
}

std::string IniText::write(std::string_view section, std::string_view key,
                           std::string_view value) const {
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    const std::string encoded = encodeIniValue(value);
    std::string result;
    const std::optional<SectionSpan> span = findSection(section);
    if (!span) {
        result = m_text;
        if (!m_lines.empty() && !hasLineEnd(m_lines.back())) result += "\r\n";
        result.append("[").append(section).append("]\r\n");
        result.append(key).append("=").append(encoded).append("\r\n");
        return result;
    }
    if (const std::optional<std::size_t> found = findKey(*span, key)) {
        // Only the content is replaced: the file's spelling of the name and
        // the line's own line end stay.
        const IniLine& line = m_lines[*found];
        result.append(m_text.substr(0, line.begin)).append(line.name).append("=").append(encoded);
        result.append(m_text.substr(line.contentEnd));
        return result;
    }
    // A new key goes after the section's last non-blank line, so that blank
    // lines that separate it from the next section stay where they are.
    std::size_t last = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (m_lines[i].kind != IniLine::Kind::Blank) last = i;
    }
    const IniLine& anchor = m_lines[last];
    result.append(m_text.substr(0, anchor.end));
    if (!hasLineEnd(anchor)) result += "\r\n";
    result.append(key).append("=").append(encoded).append("\r\n");
    result.append(m_text.substr(anchor.end));
    return result;
}

std::optional<std::string> IniText::remove(std::string_view section, std::string_view key) const {
    // A refused name can only match lines that are not settings, comments
    // among them, and those must stay.
    if (!iniNameProblem(section, key).empty()) return std::nullopt;
    const std::optional<SectionSpan> span = findSection(trimIniBlanks(section));
    if (!span) return std::nullopt;
    const std::optional<std::size_t> found = findKey(*span, trimIniBlanks(key));
    if (!found) return std::nullopt;
    const IniLine& line = m_lines[*found];
    std::string result(m_text.substr(0, line.begin));
    result.append(m_text.substr(line.end));
    return result;
}

std::optional<IniText::SectionSpan> IniText::findSection(std::string_view section) const {
    // Only the first section of a name counts; a later one of the same name
    // is never searched. Lines above the first header are in no section.
    for (std::size_t header = 0; header < m_lines.size(); ++header) {
        if (m_lines[header].kind != IniLine::Kind::Section ||
            !sameName(m_lines[header].name, section))
            continue;
        std::size_t end = header + 1;
        while (end < m_lines.size() && m_lines[end].kind != IniLine::Kind::Section) ++end;
        return SectionSpan{header, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::findKey(SectionSpan span, std::string_view key) const {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (m_lines[i].kind == IniLine::Kind::Key && sameName(m_lines[i].name, key)) return i;
    }
    return std::nullopt;
}

}  // namespace kavro
