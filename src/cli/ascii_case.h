// Letter case of ASCII letters, ignored where Windows ignores it: registry names, ids and
// words typed on the command line, file extensions. The deploy area's helpers, by name here.
#pragma once

#include "deploy/ascii_case.h"

namespace mf::cli {

using deploy::EqualsIgnoringCase;
using deploy::FoldAscii;
using deploy::FoldedAscii;

}  // namespace mf::cli
