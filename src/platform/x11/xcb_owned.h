#pragma once

#include <cstdlib>
#include <memory>

namespace kavro {

// Replies, errors and events of xcb, which the caller frees with free().
struct XcbFree {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
template <typename T>
using XcbOwned = std::unique_ptr<T, XcbFree>;

}  // namespace kavro
