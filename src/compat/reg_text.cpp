/*
 * Converts between the bytes of a .reg file and a RegDocument. Reading decodes the bytes to UTF-8,
 * splits them into lines, joins wrapped hex values and applies the lines in order, so later lines
 * override or delete what earlier ones set. Lines that cannot be interpreted are kept as text with
 * their section, and writing puts them back after that section's values. Both directions share the
 * UTF-16 helpers, which have to stay exact inverses for strings stored as hex to survive a load
 * and a save.
 */
#include "compat/reg_text.h"

#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "compat/integer_text.h"
#include "compat/text_compare.h"

namespace kavro {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kLineEnd = "\r\n";
// regedit wraps long hex data at about this width; the trailing backslash included.
constexpr std::size_t kHexLineWidth = 80;

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only; a carriage return before the line feed is already gone after
// splitLines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// 1 to 8 hex digits and nothing else, as in dword:0000002a and hex(b).
std::optional<std::uint32_t> parseHexNumber(std::string_view s) {
    // Eight digits fill 32 bits exactly, so the shift below cannot push out a digit that counts.
    if (s.empty() || s.size() > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : s) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        n = n << 4 | static_cast<std::uint32_t>(digit);
    }
    return n;
}

// ---- UTF-8 and UTF-16 ------------------------------------------------------------------------
//
// Text is bytes here, and not every byte string is UTF-8. So that such text still survives the
// round trip through UTF-16 (hex(1) and hex(2) values), a byte that is not part of valid UTF-8 is
// carried as the lone low surrogate U+DC80..U+DCFF and turned back into that byte on the way
// back. Other lone surrogates, which only foreign data can hold, read as U+FFFD.

void appendUtf16Unit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    // Low byte first, as UTF-16LE requires.
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8 & 0xFF));
}

// The code point starting at s[pos] and its length in bytes, or nothing when not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::pair<std::uint32_t, std::size_t>> decodeUtf8(std::string_view s,
                                                                std::size_t pos) {
    // Reads s[pos] unchecked, so pos must lie inside the text.
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return std::pair<std::uint32_t, std::size_t>{lead, 1};
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // The lowest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
    // to 0, below 0x80, and is refused.
    std::uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (pos + length > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then 3 << 6 | 0x29 gives
        // 0xE9.
        cp = cp << 6 | (next & 0x3Fu);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair<std::uint32_t, std::size_t>{cp, length};
}

// UTF-16LE bytes of the text with the terminating NUL, as the registry stores REG_SZ.
std::vector<std::uint8_t> toUtf16Data(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2 + 2);
    for (std::size_t pos = 0; pos < text.size();) {
        const auto decoded = decodeUtf8(text, pos);
        if (!decoded) {
            // Only this one byte is escaped, so decoding resumes at the very next one: the bytes
            // E9 61 become U+DCE9 and then "a". A byte refused by decodeUtf8 is at least 0x80,
            // which keeps the result within DC80 to DCFF.
            appendUtf16Unit(out, 0xDC00u + static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        const auto [cp, length] = *decoded;
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            appendUtf16Unit(out, 0xD800u + ((cp - 0x10000) >> 10));
            appendUtf16Unit(out, 0xDC00u + ((cp - 0x10000) & 0x3FF));
        } else {
            // decodeUtf8 refuses surrogates, so a unit written here cannot be mistaken for an
            // escaped byte.
            appendUtf16Unit(out, cp);
        }
        pos += length;
    }
    appendUtf16Unit(out, 0);
    return out;
}

// Does not check for surrogates; fromUtf16 has to sort those out before calling.
void appendUtf8(std::string& out, std::uint32_t cp) {
    const auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | cp >> 6);
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | cp >> 12);
        byte(0x80 | (cp >> 6 & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | cp >> 18);
        byte(0x80 | (cp >> 12 & 0x3F));
        byte(0x80 | (cp >> 6 & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// UTF-16LE bytes (an odd last byte ignored) to UTF-8.
std::string fromUtf16(std::string_view data) {
    std::vector<std::uint32_t> units(data.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The casts to unsigned char matter: where char is signed, a byte such as 0xE9 would
        // otherwise spread its sign over the upper bits.
        units[i] = static_cast<unsigned char>(data[2 * i]) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(data[2 * i + 1])) << 8;
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // Pairs are tested first, because the low half of a real pair can fall into the range used
        // for escaped bytes.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            // Undoes the escape of toUtf16Data: U+DCE9 becomes the single byte E9. This has to
            // come before the general surrogate test below, which would turn it into U+FFFD.
            out.push_back(static_cast<char>(unit - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// A view only: the vector must outlive it and must not be changed while it is in use.
std::string_view asChars(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// regedit saves UTF-16LE with a BOM; this program saves UTF-8. Both read alike from here on.
std::string decodeFileBytes(std::string_view raw) {
    if (raw.starts_with("\xFF\xFE")) return fromUtf16(raw.substr(2));
    // The BOM has to go, or the first line would not equal kHeader and would be kept as an unread
    // line.
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return std::string(raw);
}

// The lines are views into text, which must outlive them. A final line feed does not produce an
// extra empty line, and a carriage return on its own does not end a line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// ---- Reading values ---------------------------------------------------------------------------

// A "..." at the start of s, with \\ and \" undone; s is left just past the closing quote. Any
// other backslash stands for itself, as in a hand-written "C:\temp".
std::optional<std::string> takeQuoted(std::string_view& s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        // Skips the backslash so that the escaped character is added below. Without the skip, an
        // escaped quote would end the text early.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) ++i;
        out.push_back(s[i]);
    }
    // No closing quote was found; s is left as it was.
    return std::nullopt;
}

struct ValueLine {
    std::string name;
    std::string_view data;  // what follows the '='
};

std::optional<ValueLine> splitValueLine(std::string_view line) {
    ValueLine out;
    // "@" is the key's default value, represented by an empty name.
    if (line.starts_with('@')) {
        line.remove_prefix(1);
    } else {
        auto name = takeQuoted(line);
        if (!name) return std::nullopt;
        out.name = std::move(*name);
    }
    line = trim(line);
    if (!line.starts_with('=')) return std::nullopt;
    // data is a view into the caller's line, while name is a copy because its escapes had to be
    // undone.
    out.data = trim(line.substr(1));
    return out;
}

// Comma-separated two-digit hex bytes; one trailing comma, or a trailing backslash whose
// continuation line never came, is forgiven.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view s) {
    s = trim(s);
    // Takes a value cut off in the middle: "01,\" becomes "01,", and the empty last token then
    // ends the loop with the one byte 01.
    if (s.ends_with('\\')) s = trim(s.substr(0, s.size() - 1));
    std::vector<std::uint8_t> out;
    // No bytes at all is a valid, empty value, as in "hex:".
    if (s.empty()) return out;
    out.reserve(s.size() / 3 + 1);
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view token = trim(s.substr(0, comma));
        const bool last = comma == std::string_view::npos;
        // An empty token is accepted only at the very end and after at least one byte, so "01,,02"
        // and "," are both refused.
        if (token.empty() && last && !out.empty()) break;
        if (token.size() != 2) return std::nullopt;
        const int high = hexDigitValue(token[0]);
        const int low = hexDigitValue(token[1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        if (last) break;
        s.remove_prefix(comma + 1);
    }
    return out;
}

// Type numbers without a case of their own are kept as they are with their raw bytes, and
// appendValue writes the same number back.
std::optional<RegValue> makeValue(std::uint32_t typeCode, std::vector<std::uint8_t> data) {
    const auto type = static_cast<RegType>(typeCode);
    if (type != RegType::String && type != RegType::ExpandString) {
        return RegValue{type, {}, std::move(data)};
    }
    // Half a UTF-16 unit cannot be text; keeping the line as it is loses nothing.
    if (data.size() % 2 != 0) return std::nullopt;
    std::string_view units = asChars(data);
    // Removes just one NUL, the one toUtf16Data adds, so further NULs at the end of the text
    // survive. A value stored without a terminator is accepted too.
    if (units.ends_with(std::string_view("\0\0", 2))) units.remove_suffix(2);
    return RegValue{type, fromUtf16(units), {}};
}

// The part after '=': "text", dword:N, hex:.., hex(N):..
std::optional<RegValue> parseData(std::string_view s) {
    if (s.starts_with('"')) {
        auto text = takeQuoted(s);
        // Only blanks may follow the closing quote. With anything else the line is refused, and
        // addEntry keeps it as unread text.
        if (!text || !trim(s).empty()) return std::nullopt;
        return RegValue{RegType::String, std::move(*text), {}};
    }
    if (startsWithIgnoreCase(s, "dword:")) {
        const auto n = parseHexNumber(s.substr(6));
        if (!n) return std::nullopt;
        // The bytes are stored lowest first: dword:0000002a becomes 2a 00 00 00. appendValue puts
        // them together again in the reverse order.
        return RegValue{RegType::DWord,
                        {},
                        {static_cast<std::uint8_t>(*n & 0xFF), static_cast<std::uint8_t>(*n >> 8),
                         static_cast<std::uint8_t>(*n >> 16), static_cast<std::uint8_t>(*n >> 24)}};
    }
    if (!startsWithIgnoreCase(s, "hex")) return std::nullopt;
    s.remove_prefix(3);
    std::uint32_t typeCode = static_cast<std::uint32_t>(RegType::Binary);
    if (s.starts_with('(')) {
        const std::size_t close = s.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        // The type in the parentheses is itself hexadecimal: hex(b) is type 11 and hex(10) is type
        // 16.
        const auto code = parseHexNumber(s.substr(1, close - 1));
        if (!code) return std::nullopt;
        typeCode = *code;
        s.remove_prefix(close + 1);
    }
    if (!s.starts_with(':')) return std::nullopt;
    auto data = parseHexBytes(s.substr(1));
    if (!data) return std::nullopt;
    return makeValue(typeCode, std::move(*data));
}

bool isHexEntry(std::string_view line) {
    const auto split = splitValueLine(line);
    return split && startsWithIgnoreCase(split->data, "hex");
}

// regedit indents the rest of a wrapped hex value; anything else starts an entry of its own.
bool isContinuation(std::string_view line) {
    const std::string_view trimmed = trim(line);
    // An entry or header begins with a quote, "@" or "[", none of which is a hex digit, so even an
    // indented one is not swallowed by an unfinished value above it.
    return !line.empty() && isBlank(line.front()) && !trimmed.empty() &&
           hexDigitValue(trimmed.front()) >= 0;
}

// Key names in headers: backslash-separated, no component empty.
bool isValidKeyPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        // Catches an empty component wherever it stands: for "\A" end equals start at 0, for
        // "A\\B" at 2, and for "A\" start reaches the size.
        if (end == start || start == path.size()) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Reads the file as regedit would import it, section by section. The lookup tables keep each
// step cheap, so a huge or hostile file costs time in proportion to its size.
class RegParser {
  public:
    RegDocument parse(std::string_view text) {
        // The line views point into this string, so it has to live until finish() has run.
        const std::string decoded = decodeFileBytes(text);
        const std::vector<std::string_view> lines = splitLines(decoded);
        std::size_t i = 0;
        if (!lines.empty() && trim(lines[0]) == kHeader) i = 1;
        // Also gives m_current, which starts at 0, a section to refer to. It has no path, so
        // entries before the first key are kept as unread text.
        m_sections.emplace_back();  // the lines before the first [key]
        for (; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            const std::string_view trimmed = trim(line);
            if (trimmed.empty()) continue;
            if (trimmed.starts_with('[')) {
                startSection(line, trimmed);
                continue;
            }
            // physical keeps the lines as they stood, indentation included, in case the entry
            // cannot be read; logical is the joined text that is parsed.
            std::vector<std::string> physical{std::string(line)};
            std::string logical(trimmed);
            // Only hex values wrap. A comment or a text that happens to end in a backslash must
            // not absorb the line after it.
            if (isHexEntry(logical)) {
                while (logical.ends_with('\\') && i + 1 < lines.size() &&
                       isContinuation(lines[i + 1])) {
                    logical.pop_back();
                    logical += trim(lines[++i]);
                    physical.emplace_back(lines[i]);
                }
            }
            addEntry(std::move(physical), logical);
        }
        return finish();
    }

  private:
    // valueIndex maps an upper-case name to its position in values, and a name found there has a
    // filled slot. Deleting empties the slot and drops the name but does not erase the slot, since
    // that would shift the positions of later values.
    struct Building {
        RegSection section;
        std::vector<std::optional<RegNamedValue>> values;  // empty: deleted by "name"=-
        std::unordered_map<std::string, std::size_t> valueIndex;
        bool deleted{false};
    };

    void startSection(std::string_view line, std::string_view trimmed) {
        if (trimmed.size() >= 2 && trimmed.ends_with(']')) {
            std::string_view path = trimmed.substr(1, trimmed.size() - 2);
            const bool deletion = path.starts_with('-');
            if (deletion) path.remove_prefix(1);
            if (isValidKeyPath(path)) {
                if (!deletion) {
                    // A key that appears again continues its first section, so its values merge
                    // there, and the first spelling of the path is kept.
                    m_current = findOrAddKey(path);
                    return;
                }
                // Takes away what the file has set so far under the key. The header line itself is
                // still stored below, so the deletion is part of the saved text as well.
                deleteKeyTree(path);
            }
        }
        // Where values below an unreadable or deletion header belong is unknown, so they are
        // kept with that header, in its place.
        m_sections.emplace_back();
        m_sections.back().section.unread.emplace_back(line);
        m_current = m_sections.size() - 1;
    }

    std::size_t findOrAddKey(std::string_view path) {
        const auto [it, added] = m_keyIndex.try_emplace(upperCase(path), m_sections.size());
        if (added) {
            m_sections.emplace_back();
            m_sections.back().section.path = std::string(path);
        }
        return it->second;
    }

    void deleteKeyTree(std::string_view path) {
        const std::string key = upperCase(path);
        // The key itself needs its own lookup: "A B" sorts between "A" and "A\C", as a space comes
        // before a backslash, so the key and its subkeys need not be neighbours in the map.
        if (const auto it = m_keyIndex.find(key); it != m_keyIndex.end()) {
            m_sections[it->second].deleted = true;
            m_keyIndex.erase(it);
        }
        // The added backslash keeps siblings out: deleting "A\Foo" removes "A\Foo\Bar" but not
        // "A\Foobar". Keys sharing this prefix are adjacent in the sorted map.
        const std::string below = key + '\\';
        auto it = m_keyIndex.lower_bound(below);
        while (it != m_keyIndex.end() && it->first.starts_with(below)) {
            m_sections[it->second].deleted = true;
            // With the index entry gone, the same key further down starts a new section, placed
            // after the deletion header.
            it = m_keyIndex.erase(it);
        }
    }

    void addEntry(std::vector<std::string> physical, std::string_view logical) {
        Building& building = m_sections[m_current];
        std::optional<ValueLine> line;
        if (building.section.path) line = splitValueLine(logical);
        // A bare dash deletes; the text "-" still has its quotes at this point and is parsed as a
        // string.
        if (line && line->data == "-") {
            deleteValue(building, line->name);
            return;
        }
        std::optional<RegValue> value;
        if (line) value = parseData(line->data);
        if (!value) {
            // Comment lines end up here too, as they start with neither "@" nor a quote.
            for (std::string& text : physical) building.section.unread.push_back(std::move(text));
            return;
        }
        setValue(building, std::move(line->name), std::move(*value));
    }

    static void setValue(Building& building, std::string name, RegValue value) {
        const auto [it, added] =
            building.valueIndex.try_emplace(upperCase(name), building.values.size());
        if (added) {
            building.values.push_back(RegNamedValue{std::move(name), std::move(value)});
        } else {
            // The later value wins but keeps the position and the spelling of the first one. The
            // slot is filled, because deleteValue removes the index entry along with the value.
            building.values[it->second]->value = std::move(value);
        }
    }

    static void deleteValue(Building& building, std::string_view name) {
        const auto it = building.valueIndex.find(upperCase(name));
        if (it == building.valueIndex.end()) return;
        building.values[it->second].reset();
        building.valueIndex.erase(it);
    }

    RegDocument finish() {
        RegDocument document;
        for (Building& building : m_sections) {
            if (building.deleted) continue;
            // Drops the section for the lines before the first key when there were none. A key
            // without values is kept, since its header alone creates the key.
            if (!building.section.path && building.section.unread.empty()) continue;
            for (auto& value : building.values) {
                if (value) building.section.values.push_back(std::move(*value));
            }
            document.sections.push_back(std::move(building.section));
        }
        return document;
    }

    // Referred to by index rather than by pointer, as the vector moves its elements when it grows.
    std::vector<Building> m_sections;
    std::map<std::string, std::size_t> m_keyIndex;  // upper-case path: sorted, for [-KEY]
    std::size_t m_current{0};
};

// ---- Writing ------------------------------------------------------------------------------

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // The counterpart of takeQuoted: both backslashes and quotes are escaped, so C:\a is
        // written as C:\\a.
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// A width of 0 means no padding: 11 gives "b" with width 0 and "0b" with width 2.
std::string hexNumber(std::uint32_t n, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", width, static_cast<unsigned>(n));
    return text;
}

void appendHexValue(std::string& out, std::string line, const std::vector<std::uint8_t>& data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string token = hexNumber(data[i], 2);
        if (i + 1 < data.size()) token.push_back(',');
        // The extra 1 leaves room for the backslash. A continuation line holds 2 blanks and 25
        // tokens of 3 characters, 77 in all; another would need 77 + 3 + 1 = 81, so the line ends
        // there. After a very long name the first break can come right behind the colon, which
        // parse() joins again.
        if (line.size() + token.size() + 1 > kHexLineWidth && !trim(line).empty()) {
            out += line;
            out += '\\';
            out += kLineEnd;
            line = "  ";
        }
        line += token;
    }
    out += line;
    out += kLineEnd;
}

// A string holding a line break or NUL has no "..." form that reads back as it was, so it goes
// as hex(1): the same REG_SZ, spelled as its UTF-16LE bytes.
bool needsHexForm(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void appendValue(std::string& out, const RegNamedValue& named) {
    const std::string lead = (named.name.empty() ? std::string("@") : quoted(named.name)) + "=";
    const RegValue& value = named.value;
    const auto typeCode = static_cast<std::uint32_t>(value.type);
    switch (value.type) {
        case RegType::String:
            if (needsHexForm(value.text)) {
                // toUtf16Data adds the terminating NUL that makeValue takes off again.
                appendHexValue(out, lead + "hex(1):", toUtf16Data(value.text));
            } else {
                out += lead + quoted(value.text);
                out += kLineEnd;
            }
            return;
        case RegType::ExpandString:
            appendHexValue(out, lead + "hex(2):", toUtf16Data(value.text));
            return;
        case RegType::Binary:
            appendHexValue(out, lead + "hex:", value.bytes);
            return;
        case RegType::DWord:
            // The dword: form can express exactly four bytes. Data of any other length goes out
            // through the hex(N) form below, so that no byte is lost.
            if (value.bytes.size() == 4) {
                std::uint32_t n = 0;
                for (std::size_t i = 4; i-- > 0;) n = n << 8 | value.bytes[i];
                out += lead + "dword:" + hexNumber(n, 8);
                out += kLineEnd;
                return;
            }
            break;
        default:
            break;
    }
    appendHexValue(out, lead + "hex(" + hexNumber(typeCode, 0) + "):", value.bytes);
}

}  // namespace

// A new parser for each call, because sections and indexes build up in its members during a parse.
RegDocument parseRegText(std::string_view fileBytes) { return RegParser().parse(fileBytes); }

std::string formatRegText(const RegDocument& document) {
    std::string out(kHeader);
    out += kLineEnd;
    out += kLineEnd;
    for (const RegSection& section : document.sections) {
        // Such a section has neither a header nor lines to show and would only add a blank line.
        if (!section.path && section.unread.empty()) continue;
        if (section.path) {
            out += "[" + *section.path + "]";
            out += kLineEnd;
        }
        for (const RegNamedValue& value : section.values) appendValue(out, value);
        // A section without a path has its original header, if any, as the first of these lines,
        // so reading the output again attaches the rest to the same header.
        for (const std::string& line : section.unread) {
            out += line;
            out += kLineEnd;
        }
        out += kLineEnd;
    }
    return out;
}

}  // namespace kavro
