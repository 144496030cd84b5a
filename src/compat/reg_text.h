#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// The registry's own type numbers, so that hex(N) in a .reg file maps onto them directly. Any
// other number (7 multi-string, 11 qword, ...) is carried as it is: static_cast<RegType>(7).
enum class RegType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
};

struct RegValue {
    RegType type{RegType::None};
    // String and ExpandString: the text as UTF-8 bytes, without the terminating NUL.
    std::string text;
    // Every other type: the data as stored (DWord: four bytes, least significant first).
    std::vector<std::uint8_t> bytes;

    bool operator==(const RegValue&) const = default;
};

struct RegNamedValue {
    std::string name;  // "" is the key's default value, written as @
    RegValue value;
};

// One [key] of the file with what stands under it. Lines this program cannot read stay in
// `unread`, exactly as they came, so that rewriting the file never loses them.
struct RegSection {
    // The full key name as first spelled, e.g. "HKEY_CURRENT_USER\Software\Kavro". Empty: not a
    // key but lines kept only, either those before the first [key] or a header that could not be
    // read (then its first unread line is that header) together with everything below it.
    std::optional<std::string> path;
    std::vector<RegNamedValue> values;
    std::vector<std::string> unread;
};

// The whole file. Each key path occurs once (compared ASCII-case-insensitively) and each value
// name once within its key (see text_compare.h): repeated sections and values are merged as regedit
// would import them.
struct RegDocument {
    std::vector<RegSection> sections;
};

// Reads .reg text: UTF-8 (with or without BOM) or UTF-16LE with BOM; LF or CR LF line ends.
// Never fails: what cannot be read is kept in RegSection::unread and otherwise ignored.
// "[-KEY]" deletes KEY and its subkeys read so far, and "name"=- deletes that value; the deletion
// header itself and what stands below it are kept as unread lines.
RegDocument parseRegText(std::string_view fileBytes);

// Writes the document as UTF-8 .reg text with CR LF line ends.
std::string formatRegText(const RegDocument& document);

}  // namespace kavro
