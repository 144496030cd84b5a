#include "compat/ini_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "compat/text_compare.h"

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

constexpr std::string_view kCrLf = "\r\n";

// The name of the section that a line opens, read the way the Windows
// private-profile calls read headers, so that a file tidied by hand in any of
// these ways still names the section it meant:
// - A line whose first non-blank byte is "[" is a header, whatever follows:
//   it is never a key, which is why no key name may start with "[".
// - The name ends at the first "]"; whatever follows it on the line, a
//   comment or a stray second "]", is not part of the name. So "[a]b]" is "a".
// - Without any "]", the name is the rest of the line: "[Form\sec1   " is
//   "Form\sec1" (the line's trailing blanks were trimmed before).
// - Blanks between the brackets and the name are not part of the name, and
//   blanks inside it are: "[ Form\sec1 ]" is "Form\sec1", "[a  b]" keeps both
//   spaces. A second "[" is an ordinary byte: "[[a]" is "[a".
// - "[", "[]" and "[  ]" open a section with the empty name. No lookup can
//   reach it, as empty section names are refused, but it still ends the
//   section above it: its keys are nobody's.
std::string_view headerName(std::string_view trimmedLine) {
    std::string_view name = trimmedLine.substr(1);
    name = name.substr(0, name.find(']'));
    return trimIniBlanks(name);
}

// How a line reads. Leading and trailing blanks of the line never count, so
// an indented header or key reads as if it stood at the start of the line.
void classify(std::string_view content, IniLine& line) {
    content = trimIniBlanks(content);
    if (content.empty()) return;
    if (content.front() == '[') {
        line.kind = IniLine::Kind::Section;
        line.name = headerName(content);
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

// A stored value as the Windows call reads it: one pair of matching outer
// quotes dropped. The call's buffer cuts the result afterwards; that the
// closing quote of a long value never reaches the buffer changes nothing, as
// the cut falls before it anyway.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Whether a key line's new content gives the value its old line gave, by the
// reader's own rules: blanks around "=" and at the ends of the line do not
// count, and nor does one pair of outer quotes. A line without "=" has no
// value, so any write gives it one.
bool readsTheSame(std::optional<std::string_view> oldValue, std::string_view newContent) {
    IniLine parsed;
    classify(newContent, parsed);
    return oldValue && parsed.value && unquoted(*oldValue) == unquoted(*parsed.value);
}

// The default goes through the same buffer, then loses its trailing blanks.
std::string clippedDefault(std::string_view defaultValue) {
    return std::string(trimRight(defaultValue.substr(0, kIniValueLimit)));
}

// Calls visit with each line of the text in order. The line ends are found
// with memchr, and the next CR and the next LF are remembered, so that every
// byte is searched once, also in a file whose lines end in CR alone.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const auto find = [&](char c) { return std::min(text.find(c, pos), text.size()); };
    std::size_t nextCr = find('\r');
    std::size_t nextLf = find('\n');
    const auto next = [&](char c, std::size_t& cached) {
        if (cached < pos) cached = find(c);
        return cached;
    };
    while (pos < text.size()) {
        IniLine line;
        line.begin = pos;
        line.contentEnd = std::min(next('\r', nextCr), next('\n', nextLf));
        line.end = line.contentEnd;
        if (line.end < text.size()) {
            const bool crLf =
                text[line.end] == '\r' && line.end + 1 < text.size() && text[line.end + 1] == '\n';
            line.end += crLf ? 2 : 1;
        }
        classify(text.substr(line.begin, line.contentEnd - line.begin), line);
        visit(line);
        pos = line.end;
    }
}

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
    forEachLine(text, [&](const IniLine& line) { lines.push_back(line); });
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
    // A header's name ends at its first "]", so the name would read back cut.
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

std::size_t IniDocument::FoldedHash::operator()(std::string_view name) const {
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(foldAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::size_t IniDocument::FoldedHash::operator()(const KeyName& key) const {
    return (*this)(key.name) ^ (key.section * 0x9E3779B97F4A7C15ull);
}

bool IniDocument::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return equalsIgnoringCase(a, b);
}

bool IniDocument::FoldedEqual::operator()(const KeyName& a, const KeyName& b) const {
    return a.section == b.section && (*this)(a.name, b.name);
}

IniDocument::IniDocument(std::string text) {
    m_storage.push_back(std::move(text));
    parse();
}

IniDocument::IniDocument(const IniDocument& other) : IniDocument(other.text()) {}

IniDocument& IniDocument::operator=(const IniDocument& other) {
    if (this != &other) *this = IniDocument(other.text());
    return *this;
}

void IniDocument::parse() {
    const std::string_view text = m_storage.front();
    m_bomSize = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // Room for every line at once, so that the lines are not moved while
    // they are read: LF ends nearly every line, CR alone the rest.
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    m_lines.reserve(lineEnds + 1);
    // Lines above the first header, and those of a section whose name came
    // before, belong to no section that a lookup reaches.
    std::size_t current = kNone;
    forEachLine(text, [&](const IniLine& line) {
        const std::size_t index = m_lines.size();
        Line& added = m_lines.emplace_back();
        added.kind = line.kind;
        added.content = text.substr(line.begin, line.contentEnd - line.begin);
        added.lineEnd = text.substr(line.contentEnd, line.end - line.contentEnd);
        added.name = line.name;
        added.value = line.value;
        added.previous = m_last;
        if (m_last != kNone) m_lines[m_last].next = index;
        if (m_first == kNone) m_first = index;
        m_last = index;
        if (line.kind == IniLine::Kind::Section) {
            current = kNone;
            if (m_sectionIndex.try_emplace(line.name, m_sections.size()).second) {
                current = m_sections.size();
                m_sections.push_back(Section{index, index});
            }
        } else if (line.kind == IniLine::Kind::Key && current != kNone) {
            addKey(current, index);
        }
    });
}

void IniDocument::addKey(std::size_t section, std::size_t line) {
    const auto [entry, isFirst] =
        m_keyIndex.try_emplace(KeyName{section, m_lines[line].name}, KeyLines{line, line});
    if (!isFirst) {
        m_lines[entry->second.last].nextSameKey = line;
        entry->second.last = line;
    }
    m_sections[section].lastContent = line;
}

std::size_t IniDocument::append(std::string_view content, std::string_view lineEnd,
                                std::size_t after) {
    const std::size_t index = m_lines.size();
    Line& line = m_lines.emplace_back();
    line.previous = after;
    line.next = after == kNone ? m_first : m_lines[after].next;
    if (line.next != kNone) {
        m_lines[line.next].previous = index;
    } else {
        m_last = index;
    }
    if (after != kNone) {
        m_lines[after].next = index;
    } else {
        m_first = index;
    }
    line.lineEnd = lineEnd;
    setContent(index, std::string(content));
    return index;
}

void IniDocument::setContent(std::size_t index, std::string content) {
    Line& line = m_lines[index];
    line.content = m_storage.emplace_back(std::move(content));
    IniLine parsed;
    classify(line.content, parsed);
    line.kind = parsed.kind;
    line.name = parsed.name;
    line.value = parsed.value;
}

void IniDocument::unlink(std::size_t index) {
    const Line& line = m_lines[index];
    if (line.previous != kNone) {
        m_lines[line.previous].next = line.next;
    } else {
        m_first = line.next;
    }
    if (line.next != kNone) {
        m_lines[line.next].previous = line.previous;
    } else {
        m_last = line.previous;
    }
}

std::size_t IniDocument::findSection(std::string_view section) const {
    const auto found = m_sectionIndex.find(section);
    return found == m_sectionIndex.end() ? kNone : found->second;
}

std::size_t IniDocument::findKey(std::size_t section, std::string_view key) const {
    const auto found = m_keyIndex.find(KeyName{section, key});
    return found == m_keyIndex.end() ? kNone : found->second.first;
}

std::string IniDocument::read(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
    if (!iniNameProblem(section, key).empty()) return clippedDefault(defaultValue);
    const std::size_t found = findSection(trimIniBlanks(section));
    if (found == kNone) return clippedDefault(defaultValue);
    const std::size_t line = findKey(found, trimIniBlanks(key));
    // A key line without "=" has no value: it reads as absent.
    if (line == kNone || !m_lines[line].value) return clippedDefault(defaultValue);
    return std::string(unquoted(*m_lines[line].value).substr(0, kIniValueLimit));
}

bool IniDocument::write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view problem = iniNameProblem(section, key);
    if (!problem.empty()) throw std::invalid_argument(std::string(problem));
    section = trimIniBlanks(section);
    key = trimIniBlanks(key);
    const std::string encoded = encodeIniValue(value);
    const std::size_t found = findSection(section);
    if (found == kNone) {
        // A new section goes at the end, after a line end for the last line
        // when it has none.
        if (m_last != kNone && m_lines[m_last].lineEnd.empty()) m_lines[m_last].lineEnd = kCrLf;
        const std::size_t header = append("[" + std::string(section) + "]", kCrLf, m_last);
        const std::size_t added = m_sections.size();
        m_sections.push_back(Section{header, header});
        m_sectionIndex.emplace(m_lines[header].name, added);
        addKey(added, append(std::string(key) + "=" + encoded, kCrLf, header));
        return true;
    }
    if (const std::size_t line = findKey(found, key); line != kNone) {
        // A line that already gives the value stays as it was written, with
        // its blanks and quotes: a close that changes no value must not tidy
        // a file edited by hand. Otherwise only the content is replaced: the
        // file's spelling of the name and the line's own line end stay.
        std::string content = std::string(m_lines[line].name) + "=" + encoded;
        if (readsTheSame(m_lines[line].value, content)) return false;
        setContent(line, std::move(content));
        return true;
    }
    // A new key goes after the section's last non-blank line, so that blank
    // lines that separate it from the next section stay where they are.
    const std::size_t anchor = m_sections[found].lastContent;
    if (m_lines[anchor].lineEnd.empty()) m_lines[anchor].lineEnd = kCrLf;
    addKey(found, append(std::string(key) + "=" + encoded, kCrLf, anchor));
    return true;
}

bool IniDocument::remove(std::string_view section, std::string_view key) {
    // A refused name can only match lines that are not settings, comments
    // among them, and those must stay.
    if (!iniNameProblem(section, key).empty()) return false;
    const std::size_t found = findSection(trimIniBlanks(section));
    if (found == kNone) return false;
    const auto entry = m_keyIndex.find(KeyName{found, trimIniBlanks(key)});
    if (entry == m_keyIndex.end()) return false;
    const std::size_t index = entry->second.first;
    // A later key line of the same name counts from now on.
    if (m_lines[index].nextSameKey == kNone) {
        m_keyIndex.erase(entry);
    } else {
        entry->second.first = m_lines[index].nextSameKey;
    }
    const std::size_t previous = m_lines[index].previous;
    const std::size_t next = m_lines[index].next;
    unlink(index);
    Section& owner = m_sections[found];
    if (owner.lastContent == index) {
        std::size_t line = previous;
        while (line != owner.header && m_lines[line].kind == IniLine::Kind::Blank)
            line = m_lines[line].previous;
        owner.lastContent = line;
    }
    // A line that ended in a lone CR now stands before a blank line of a lone
    // LF. Read afresh, the two make one CR LF line end, and later edits must
    // see the text as a reader of the file would.
    if (m_lines[previous].lineEnd == "\r" && next != kNone && m_lines[next].content.empty() &&
        m_lines[next].lineEnd == "\n") {
        m_lines[previous].lineEnd = kCrLf;
        unlink(next);
    }
    return true;
}

std::string IniDocument::text() const {
    std::size_t size = m_bomSize;
    for (std::size_t i = m_first; i != kNone; i = m_lines[i].next)
        size += m_lines[i].content.size() + m_lines[i].lineEnd.size();
    std::string result;
    result.reserve(size);
    result.append(std::string_view(m_storage.front()).substr(0, m_bomSize));
    for (std::size_t i = m_first; i != kNone; i = m_lines[i].next)
        result.append(m_lines[i].content).append(m_lines[i].lineEnd);
    return result;
}

}  // namespace kavro
