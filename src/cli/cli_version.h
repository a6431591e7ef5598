/* The version the console program's resources carry: the project's one version number,
   generated as mf_version.h from CMakeLists.txt, as for the window program and the
   installer. */
#pragma once

#include "mf_version.h"
