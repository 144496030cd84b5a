#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compat/component.h"
#include "compat/value_reader.h"

namespace kavro {

// What the controls of a stream are read into. Names are compared without
// regard to ASCII case.
struct StreamOwner {
    // The classes a record may name.
    std::vector<const ComponentClass*> classes{};
    // Names taken already: a new control may not have one of them. A
    // reference property may name one of them.
    std::vector<std::string> componentNames{};
    // The handlers an event property may name.
    std::vector<std::string> methodNames{};
};

// Reads every record of `bytes` (each after its own signature) up to the
// closing 00, then tells each new control it is loaded. Throws StreamReadError on
// anything it cannot read, and then no control survives.
std::vector<std::unique_ptr<Component>> readComponentStream(std::span<const std::uint8_t> bytes,
                                                            const StreamOwner& owner);

}  // namespace kavro
