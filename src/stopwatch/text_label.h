#pragma once

#include <string>

namespace kavro {

// The one thing a stopwatch needs of the label it writes into.
class TextLabel {
  public:
    TextLabel() = default;
    TextLabel(const TextLabel&) = delete;
    TextLabel& operator=(const TextLabel&) = delete;
    virtual ~TextLabel() = default;

    virtual void setText(const std::string& text) = 0;
};

// What a component is told about a sibling of the same owner.
enum class Operation { Insert, Remove };

}  // namespace kavro
