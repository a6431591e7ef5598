// A console run that ends by a fault never exits 0, nor with a code of the program's own:
// each way a process can die ends it with exit code 70 and one line on standard error. Run
// as real processes under Wine, where an unhandled stack overflow otherwise exits 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "cli/exit_code.h"

namespace mf::test {
namespace {

struct Ended {
  DWORD exit = 0;
  std::string err;
};

// Runs the fault child beside this test exe, its standard error in a pipe.
Ended RunChild(const std::string& fault) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"mf_fault_child.exe";
  std::wstring command = L"\"" + path + L"\" " + std::wstring(fault.begin(), fault.end());

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdError = write;
  start.hStdOutput = write;
  start.hStdInput = nullptr;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &start, &process);
  CloseHandle(write);
  Ended ended;
  EXPECT_TRUE(started) << GetLastError();
  if (!started) {
    CloseHandle(read);
    return ended;
  }
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    ended.err.append(buffer, got);
  }
  CloseHandle(read);
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &ended.exit);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

TEST(FaultExit, EveryFaultEndsTheRunWithExitCode70) {
  for (const char* fault : {"stack-overflow", "access-violation", "exception", "abort"}) {
    SCOPED_TRACE(fault);
    const Ended ended = RunChild(fault);
    EXPECT_EQ(ended.exit, static_cast<DWORD>(cli::exit_code::kFault));
    EXPECT_NE(ended.err.find("marrowfen-cli: stopped by an internal fault (exit code 70)"),
              std::string::npos)
        << ended.err;
  }
  // Without a fault the work's own code comes back, and nothing is said.
  const Ended ok = RunChild("none");
  EXPECT_EQ(ok.exit, 7u);
  EXPECT_EQ(ok.err, "");
}

}  // namespace
}  // namespace mf::test
