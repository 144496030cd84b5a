#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavro {

// An in-memory byte stream with a current position.
struct MemoryStream {
    std::vector<std::uint8_t> bytes;
    std::size_t position{0};

    // Writes at the position, over what is there and past the end, and moves on.
    void write(std::span<const std::uint8_t> data) {
        if (position + data.size() > bytes.size()) bytes.resize(position + data.size());
        std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position));
        position += data.size();
    }
};

}  // namespace kavro
