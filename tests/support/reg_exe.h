// The system's reg.exe (under Wine, Wine's own), for tests that check our files against it.
#pragma once

#ifdef _WIN32
#include <string>

namespace mf::test {

// Runs reg.exe with the arguments and returns its exit code (-1 when it did not start).
long RunRegExe(const std::wstring& arguments);

}  // namespace mf::test
#endif
