/* The version the console program's resources carry: the project's one version number,
   generated as mf_version.h, or (in a tree without that header) the window program's. */
#pragma once

#if __has_include("mf_version.h")
#include "mf_version.h"
#else
#define MF_VERSION_NUMERIC 0, 3, 0, 0
#define MF_VERSION_TEXT "0.03"
#endif
