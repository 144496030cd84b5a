#pragma once

#include <string>

namespace kavro {

// Why the X display that $DISPLAY names cannot be used, as one sentence for
// people, naming the display; empty when a connection to it opens. The
// toolkit would abort with a core dump and lines about its plugins instead.
std::string x11DisplayProblem();

}  // namespace kavro
