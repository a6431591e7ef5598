// A console program that ends by the fault its argument names, under the console program's
// own guard (cli::RunGuarded): what fault_exit_test_win32.cpp runs, one fault a process.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "cli/fault_exit_win32.h"

namespace {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): defeats tail calls
volatile int sink = 0;

// Deep enough for any stack: each frame keeps a buffer the optimiser cannot drop.
int Recurse(int n) {
  volatile char frame[512] = {};
  frame[0] = static_cast<char>(n);
  sink = frame[0];
  return n == 0 ? 0 : Recurse(n - 1) + frame[0];
}

int Work(void* context) {
  const char* fault = static_cast<const char*>(context);
  if (std::strcmp(fault, "stack-overflow") == 0) return Recurse(1 << 30);
  if (std::strcmp(fault, "access-violation") == 0) {
    volatile int* nowhere = nullptr;
    return *nowhere;
  }
  if (std::strcmp(fault, "exception") == 0) throw std::runtime_error("not caught");
  if (std::strcmp(fault, "abort") == 0) std::abort();
  return 7;  // no fault: the work's own code
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  return mf::cli::RunGuarded(&Work, argc > 1 ? argv[1] : const_cast<char*>(""));
}
