#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// The longest value a read returns: what GetPrivateProfileString leaves in a
// 2,048-byte buffer, one byte of which holds the closing NUL. Our settings
// were always read that way, so longer values never reached the program.
inline constexpr std::size_t kIniValueLimit = 2047;

// The white space trimmed from lines, names and values: space, tab, CR, LF,
// VT, FF, and the 0x1A end-of-file mark that old editors leave behind.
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

// Lookups and edits of one INI text, following the Windows private-profile
// calls so that files edited by hand or by other tools keep working.
class IniText {
  public:
    explicit IniText(std::string_view text);

    // The value, or the default (cut to kIniValueLimit, trailing blanks
    // removed) when the section or key is absent or its names are refused.
    std::string read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // The text with the key set. The names must pass iniNameProblem.
    std::string write(std::string_view section, std::string_view key, std::string_view value) const;

    // The text without the key, or nothing when there is no such key or its
    // names are refused.
    std::optional<std::string> remove(std::string_view section, std::string_view key) const;

  private:
    // Line indexes of a section's header and one past its last line.
    struct SectionSpan {
        std::size_t header;
        std::size_t end;
    };

    std::optional<SectionSpan> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(SectionSpan span, std::string_view key) const;

    std::string_view m_text;
    std::vector<IniLine> m_lines;
};

}  // namespace kavro
