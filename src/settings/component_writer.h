#pragma once

#include <cstdint>
#include <vector>

#include "settings/component.h"
#include "settings/value_writer.h"

namespace kavro {

// One record: class name, component name, the published properties that are
// stored, the end of the properties and the end of the (here always no)
// children.
void WriteComponent(ValueWriter& writer, const TComponent& component);

// The stream of one control: signature, its record, and the closing 00.
std::vector<std::uint8_t> WriteComponentStream(const TComponent& component);

}  // namespace kavro
