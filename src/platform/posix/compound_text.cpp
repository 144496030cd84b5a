#include "platform/compound_text.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/utf8_prefix.h"

namespace kavro {

namespace {

constexpr unsigned char kEscape = 0x1B;
// The 8-bit control sequence introducer, which Compound Text uses for its
// direction marks.
constexpr unsigned char kCsi = 0x9B;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What a set designated into GL or GR is, and how its characters are read.
enum class Kind {
    Unknown,   // shown as U+FFFD
    Ascii,     // 94 characters, the code is the character
    JisRoman,  // ASCII with the yen sign and the overline
    Katakana,  // JIS X0201's half-width katakana
    Latin1,    // ISO 8859-1's right half, the code is the character
    Single,    // a 96-character right half read through iconv
    Double,    // a 94 x 94 set read through iconv in its EUC form
};

struct Charset {
    Kind kind{Kind::Unknown};
    const char* iconvName{};
};

// Final bytes of the designations of 94-character sets (ESC ( F, ESC ) F).
Charset set94(unsigned char final) {
    switch (final) {
        case 'B':
            return {Kind::Ascii};
        case 'J':
            return {Kind::JisRoman};
        case 'I':
            return {Kind::Katakana};
        default:
            return {};
    }
}

// Final bytes of the right halves of 96 characters (ESC - F), as ISO's
// register numbers them.
Charset set96(unsigned char final) {
    static constexpr std::array<std::pair<char, const char*>, 14> kSets{{
        {'B', "ISO-8859-2"},
        {'C', "ISO-8859-3"},
        {'D', "ISO-8859-4"},
        {'F', "ISO-8859-7"},
        {'G', "ISO-8859-6"},
        {'H', "ISO-8859-8"},
        {'L', "ISO-8859-5"},
        {'M', "ISO-8859-9"},
        {'T', "TIS-620"},
        {'V', "ISO-8859-10"},
        {'Y', "ISO-8859-13"},
        {'_', "ISO-8859-14"},
        {'b', "ISO-8859-15"},
        {'f', "ISO-8859-16"},
    }};
    if (final == 'A') return {Kind::Latin1};
    for (const auto& [code, name] : kSets) {
        if (static_cast<unsigned char>(code) == final) return {Kind::Single, name};
    }
    return {};
}

// Final bytes of the 94 x 94 sets (ESC $ ( F, ESC $ ) F): their bytes with the
// high bit set are the EUC encoding of the same character.
Charset set94x94(unsigned char final) {
    switch (final) {
        case 'A':
            return {Kind::Double, "EUC-CN"};
        case 'B':
            return {Kind::Double, "EUC-JP"};
        case 'C':
            return {Kind::Double, "EUC-KR"};
        default:
            return {};
    }
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The conversions one text needs, opened on first use.
class Converters {
  public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters() {
        for (const auto& [name, converter] : m_open) {
            if (converter != kFailed) iconv_close(converter);
        }
    }

    // One character of the named encoding as UTF-8; false when it is no
    // character there or the C library cannot convert from that encoding.
    bool convert(const char* name, std::string_view bytes, std::string& utf8) {
        const iconv_t converter = open(name);
        if (converter == kFailed) return false;
        char in[4];
        char out[16];
        bytes.copy(in, sizeof in);
        char* inNext = in;
        char* outNext = out;
        std::size_t inLeft = bytes.size();
        std::size_t outLeft = sizeof out;
        const std::size_t result = iconv(converter, &inNext, &inLeft, &outNext, &outLeft);
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (result == static_cast<std::size_t>(-1) || inLeft != 0 || outNext == out) return false;
        utf8.assign(out, static_cast<std::size_t>(outNext - out));
        return true;
    }

  private:
    static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

    iconv_t open(const char* name) {
        for (const auto& [openName, converter] : m_open) {
            if (openName == name) return converter;
        }
        m_open.emplace_back(name, iconv_open("UTF-8", name));
        return m_open.back().second;
    }

    std::vector<std::pair<const char*, iconv_t>> m_open;
};

class Decoder {
  public:
    Decoder(std::string_view text, std::size_t limit, bool whole)
        : m_text(text), m_limit(limit), m_whole(whole) {}

    std::string run() {
        while (m_at < m_text.size() && !m_done) step();
        // A beginning that gave less than it may hold: say that more came.
        if (!m_whole && !m_full) replace();
        return std::move(m_out);
    }

  private:
    unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(m_text[at]); }

    // Appends a character; the prefix ends at the first one that does not
    // fit, so that it stays a beginning of the text.
    void put(std::string_view utf8) {
        if (m_out.size() + utf8.size() > m_limit) {
            m_full = m_done = true;
            return;
        }
        m_out.append(utf8);
        m_replaced = false;
    }

    void putCode(char32_t code) {
        std::string utf8;
        appendUtf8(utf8, code);
        put(utf8);
    }

    // One U+FFFD stands for a whole run of what cannot be read.
    void replace() {
        if (m_replaced || m_full) return;
        put(kReplacement);
        m_replaced = !m_full;
    }

    // The text ends inside a character or an escape: a beginning is simply
    // cut there, a whole text ends in something broken.
    void cut() {
        if (m_whole) replace();
        m_done = true;
    }

    void step() {
        const unsigned char b = byte(m_at);
        if (b == kEscape) {
            escape();
        } else if (m_utf8) {
            utf8Character();
        } else if (b == kCsi) {
            controlSequence();
        } else if (b == '\t' || b == '\n' || b == '\r' || b == ' ') {
            put(m_text.substr(m_at++, 1));
        } else if (b < 0x20 || (b >= 0x7F && b < 0xA0)) {
            // No other control has a place in a text.
            replace();
            ++m_at;
        } else {
            graphic(b >= 0x80 ? m_right : m_left);
        }
    }

    void utf8Character() {
        const std::size_t length = utf8SequenceLength(m_text.substr(m_at));
        if (length == kUtf8Cut) return cut();
        if (length == 0) {
            replace();
            ++m_at;
            return;
        }
        put(m_text.substr(m_at, length));
        m_at += length;
    }

    void escape() {
        std::size_t end = m_at + 1;
        while (end < m_text.size() && byte(end) >= 0x20 && byte(end) <= 0x2F) ++end;
        if (end == m_text.size()) return cut();
        const unsigned char final = byte(end);
        if (final < 0x30 || final > 0x7E) {
            // No escape sequence: what follows is read on its own.
            replace();
            m_at = end;
            return;
        }
        const std::string_view between = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        // Nothing but the escape that returns can stand inside UTF-8; any
        // escape there ends the segment.
        m_utf8 = false;
        if (between == "(") {
            m_left = set94(final);
        } else if (between == ")") {
            m_right = set94(final);
        } else if (between == "-") {
            m_right = set96(final);
        } else if (between == "$(" || (between == "$" && final >= '@' && final <= 'B')) {
            m_left = set94x94(final);
        } else if (between == "$)") {
            m_right = set94x94(final);
        } else if (between == "%" && final == 'G') {
            m_utf8 = true;
        } else if (between == "%" && final == '@') {
            // The return from UTF-8, to the sets designated before it.
        } else if (between == "%/" && final >= '0' && final <= '4') {
            extendedSegment();
        } else {
            // An escape that may change how everything after it reads:
            // nothing after it is trusted until the next designation.
            replace();
            m_left = m_right = Charset{};
        }
    }

    // ESC % / F M L: a segment of (M - 128) * 128 + (L - 128) bytes in a set
    // named inside it. None of those is read here; it is skipped whole.
    void extendedSegment() {
        if (m_at + 2 > m_text.size()) return cut();
        const unsigned char high = byte(m_at);
        const unsigned char low = byte(m_at + 1);
        replace();
        if (high < 0x80 || low < 0x80) return;  // no length: read on after it
        const std::size_t length = (high - 0x80u) * 128u + (low - 0x80u);
        m_at += 2;
        if (length > m_text.size() - m_at) {
            m_done = true;
            return;
        }
        m_at += length;
    }

    // CSI P I F; the direction marks (final ']') say nothing about the
    // characters, so they are dropped.
    void controlSequence() {
        std::size_t end = m_at + 1;
        while (end < m_text.size() && byte(end) >= 0x30 && byte(end) <= 0x3F) ++end;
        while (end < m_text.size() && byte(end) >= 0x20 && byte(end) <= 0x2F) ++end;
        if (end == m_text.size()) return cut();
        const unsigned char final = byte(end);
        if (final < 0x40 || final > 0x7E) {
            replace();
            m_at = end;
            return;
        }
        if (final != ']') replace();
        m_at = end + 1;
    }

    void graphic(const Charset& set) {
        const unsigned char b = byte(m_at);
        const unsigned char code = b & 0x7F;
        // 0xA0 and 0xFF stand for no character of a set of 94.
        const bool of94 = code != 0x20 && code != 0x7F;
        switch (set.kind) {
            case Kind::Unknown:
                replace();
                ++m_at;
                return;
            case Kind::Double:
                return doubleByte(set);
            case Kind::Latin1:
                ++m_at;
                return putCode(0x80u | code);
            case Kind::Single: {
                ++m_at;
                const char single = static_cast<char>(0x80u | code);
                std::string utf8;
                if (!m_converters.convert(set.iconvName, std::string_view(&single, 1), utf8)) {
                    return replace();
                }
                return put(utf8);
            }
            case Kind::Ascii:
            case Kind::JisRoman:
            case Kind::Katakana:
                ++m_at;
                if (!of94) return replace();
                if (set.kind == Kind::Ascii) return putCode(code);
                if (set.kind == Kind::JisRoman) {
                    return putCode(code == 0x5C ? 0xA5 : code == 0x7E ? 0x203E : code);
                }
                if (code > 0x5F) return replace();
                return putCode(0xFF61u + (code - 0x21u));
        }
    }

    void doubleByte(const Charset& set) {
        const unsigned char first = byte(m_at);
        if ((first & 0x7F) == 0x20 || (first & 0x7F) == 0x7F) {
            replace();
            ++m_at;
            return;
        }
        if (m_at + 1 == m_text.size()) return cut();
        const unsigned char second = byte(m_at + 1);
        // Both bytes come from the same half, and neither is its space or DEL.
        if ((second & 0x80) != (first & 0x80) || (second & 0x7F) <= 0x20 ||
            (second & 0x7F) == 0x7F) {
            replace();
            ++m_at;
            return;
        }
        const char euc[2] = {static_cast<char>(first | 0x80), static_cast<char>(second | 0x80)};
        m_at += 2;
        std::string utf8;
        if (!m_converters.convert(set.iconvName, std::string_view(euc, 2), utf8)) return replace();
        put(utf8);
    }

    const std::string_view m_text;
    const std::size_t m_limit;
    const bool m_whole;
    std::size_t m_at{};
    std::string m_out;
    bool m_full{};
    bool m_done{};
    bool m_replaced{};
    bool m_utf8{};
    // The start state: ASCII in GL, Latin-1's right half in GR.
    Charset m_left{Kind::Ascii};
    Charset m_right{Kind::Latin1};
    Converters m_converters;
};

}  // namespace

std::string compoundTextToUtf8Prefix(std::string_view text, std::size_t limit, bool whole) {
    return Decoder(text, limit, whole).run();
}

}  // namespace kavro
