#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavro {

// An in-memory byte stream with a current position.
struct TMemoryStream {
    std::vector<std::uint8_t> Bytes;
    std::size_t Position{0};

    // Writes at the position, over what is there and past the end, and moves on.
    void Write(std::span<const std::uint8_t> data) {
        if (Position + data.size() > Bytes.size()) Bytes.resize(Position + data.size());
        std::copy(data.begin(), data.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(Position));
        Position += data.size();
    }
};

}  // namespace kavro
