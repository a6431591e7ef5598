// The exe's load configuration. Its DependentLoadFlags ask the loader to resolve the
// libraries the exe imports from the system folder only, before any code of the program
// runs, so that a copy of a system library put beside the exe is not loaded in its place
// (Windows 10 1607 and later honour the field; older systems ignore it).
//
// MSVC builds set the field with the linker option /DEPENDENTLOADFLAG and define this
// structure in their runtime. GNU ld 2.40 has no such option and does not fill the
// directory entry for _load_config_used, so the structure is ours, in a section of its own,
// and tools/pe_load_config.py points data directory 10 at it after linking.
#include <windows.h>

#include <cstddef>

#if defined(__MINGW32__)

namespace {

constexpr IMAGE_LOAD_CONFIG_DIRECTORY LoadConfiguration() noexcept {
  IMAGE_LOAD_CONFIG_DIRECTORY config{};
#if defined(_WIN64)
  config.Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64);
#else
  // The 32-bit structure up to SecurityCookie: without the SEHandlerTable fields the image
  // makes no claim about its exception handlers, as before, and Windows XP expects 64 bytes.
  config.Size = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerTable);
#endif
  // DependentLoadFlags: the mingw-w64 headers still call the field Reserved1.
  config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
  return config;
}

}  // namespace

extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used;

// Filled in at compile time: the loader reads it before any constructor could run.
__attribute__((section(".mfcfg"),
               used)) constinit const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used =
    LoadConfiguration();
}

#endif
