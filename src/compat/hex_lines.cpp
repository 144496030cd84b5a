#include "compat/hex_lines.h"

#include "compat/integer_text.h"

namespace kavro {

namespace {
constexpr std::size_t kBytesPerLine = 32;
constexpr char kDigits[] = "0123456789ABCDEF";
}  // namespace

std::vector<std::string> encodeHexLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        std::string& line = lines.emplace_back();
        for (std::size_t i = start; i < bytes.size() && i < start + kBytesPerLine; ++i) {
            line += kDigits[bytes[i] >> 4];
            line += kDigits[bytes[i] & 0x0F];
        }
    }
    return lines;
}

std::vector<std::uint8_t> decodeHexLines(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        for (std::size_t i = 0; i < line.size(); i += 2) {
            const std::string digits = "$" + line.substr(i, 2);
            bytes.push_back(static_cast<std::uint8_t>(integerOr(digits, 0)));
        }
    }
    return bytes;
}

}  // namespace kavro
