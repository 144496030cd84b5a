#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavro {

// The longest value a read returns: what GetPrivateProfileString leaves in a
// 2,048-byte buffer, one byte of which holds the closing NUL. Our settings
// were always read that way, so longer values never reached the program.
inline constexpr std::size_t kIniValueLimit = 2047;

// The white space trimmed from lines, names and values: space, tab, CR, LF,
// VT, FF, and the 0x1A end-of-file mark that old editors leave behind. The
// same set is trimmed inside the brackets of a section header.
bool isIniBlank(char c);
std::string_view trimIniBlanks(std::string_view text);

// One line of INI text as a reader sees it. The offsets point into the text,
// so an edit can replace or remove this line and keep every other byte.
struct IniLine {
    enum class Kind { Blank, Section, Key };

    Kind kind{Kind::Blank};
    std::size_t begin{0};                   // first byte of the line
    std::size_t contentEnd{0};              // first byte of its line end (== end when it has none)
    std::size_t end{0};                     // first byte of the next line
    std::string_view name;                  // section or key name, spelt as in the text
    std::optional<std::string_view> value;  // keys written with "=" only
};

// Splits text into lines ended by CR LF, LF or CR, and classifies each.
std::vector<IniLine> parseIniLines(std::string_view text);

// Why a section and key cannot be written so that they read back as
// themselves, or empty when they can. The names are trimmed first, as lookups
// trim them.
std::string_view iniNameProblem(std::string_view section, std::string_view key);

// What goes after "key=" so that a read gives the value back.
std::string encodeIniValue(std::string_view value);

// One INI text parsed once, with its sections and keys indexed by name, and
// edited in memory by the rules of the Windows private-profile calls. Each
// read is a lookup and each edit touches only its own lines, so any number of
// reads and edits on a large file cost about one pass over it; text() gives
// the bytes that applying the same edits one by one to the file would give.
class IniDocument {
  public:
    explicit IniDocument(std::string text = {});

    // A copy is a fresh parse of the text as it stands, which is what the
    // edits leave anyway.
    IniDocument(const IniDocument& other);
    IniDocument& operator=(const IniDocument& other);
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;
    ~IniDocument() = default;

    // The value, or the default (cut to kIniValueLimit, trailing blanks
    // removed) when the section or key is absent or its names are refused.
    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // Sets the key: in place when the section holds it, otherwise as a new
    // line at the end of the section, or in a new section at the end of the
    // text. A key line that already reads as the value keeps its bytes.
    // Returns whether the text changed. Throws std::invalid_argument when the
    // names fail iniNameProblem.
    bool write(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line with its line end; returns whether there was
    // one. Refused names match nothing.
    bool remove(std::string_view section, std::string_view key);

    // The whole text as it stands after the edits.
    std::string text() const;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The lines form a list in text order, so that a line added in the middle
    // does not move the others and every index stays valid.
    struct Line {
        IniLine::Kind kind{IniLine::Kind::Blank};
        std::string_view content;  // without its line end
        std::string_view lineEnd;  // "\r\n", "\n", "\r", or empty for a last line without one
        std::string_view name;
        std::optional<std::string_view> value;
        std::size_t previous{kNone};
        std::size_t next{kNone};
        std::size_t nextSameKey{kNone};  // the next key line of this name in its section
    };

    struct Section {
        std::size_t header;
        // The last line that is neither blank nor removed: a new key goes
        // after it, so that blank lines before the next section stay there.
        std::size_t lastContent;
    };

    // Names are looked up without a copy: the index holds views of the
    // names as the lines spell them, hashed and compared by folded letters.
    struct KeyName {
        std::size_t section;
        std::string_view name;
    };
    struct FoldedHash {
        std::size_t operator()(std::string_view name) const;
        std::size_t operator()(const KeyName& key) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
        bool operator()(const KeyName& a, const KeyName& b) const;
    };
    // The key lines of one name in one section, chained by nextSameKey in
    // text order; the first one is the one that counts.
    struct KeyLines {
        std::size_t first;
        std::size_t last;
    };

    void parse();
    std::size_t append(std::string_view content, std::string_view lineEnd, std::size_t after);
    void setContent(std::size_t line, std::string content);
    void unlink(std::size_t line);
    void addKey(std::size_t section, std::size_t line);
    std::size_t findSection(std::string_view section) const;
    std::size_t findKey(std::size_t section, std::string_view key) const;

    // The parsed text first, then the text of each edited or added line. A
    // deque never moves its elements, also not when it is moved itself, so
    // the views of the lines stay valid.
    std::deque<std::string> m_storage;
    std::size_t m_bomSize{0};
    std::vector<Line> m_lines;
    std::size_t m_first{kNone};
    std::size_t m_last{kNone};
    std::vector<Section> m_sections;
    // Sections by folded name; only the first section of a name is here, as
    // a later one of the same name is never searched.
    std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual> m_sectionIndex;
    std::unordered_map<KeyName, KeyLines, FoldedHash, FoldedEqual> m_keyIndex;
};

}  // namespace kavro
