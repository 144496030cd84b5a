#pragma once

#include <cstdint>
#include <vector>

#include "compat/component.h"
#include "compat/value_writer.h"

namespace kavro {

// One record: class name, component name, the published properties that are
// stored, the end of the properties and the end of the (here always no)
// children.
void writeComponent(ValueWriter& writer, const Component& component);

// The stream of one control: signature, its record, and the closing 00.
std::vector<std::uint8_t> writeComponentStream(const Component& component);

}  // namespace kavro
