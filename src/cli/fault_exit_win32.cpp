#include "cli/fault_exit_win32.h"

#include <windows.h>

#include <csignal>
#include <exception>

#include "cli/exit_code.h"
#include "registry/unique_handles_win32.h"

namespace mf::cli {
namespace {

// Runs with little stack left and perhaps with the heap in any state: no allocation, one
// write, then the end.
[[noreturn]] void EndByFault() noexcept {
  static constexpr char kLine[] = "marrowfen-cli: stopped by an internal fault (exit code 70)\r\n";
  DWORD written = 0;
  (void)WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &written, nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code::kFault));
  // TerminateProcess does not return for the calling process; ExitProcess only if it failed.
  ExitProcess(static_cast<UINT>(exit_code::kFault));
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* /*exception*/) {
  EndByFault();
}

void OnAbort(int /*signal*/) {
  EndByFault();
}

struct Job {
  int (*work)(void*) = nullptr;
  void* context = nullptr;
  int result = exit_code::kFault;
  bool finished = false;
};

DWORD WINAPI Work(void* parameter) {
  auto* job = static_cast<Job*>(parameter);
  // Room for the filter to run when this thread's stack overflows.
  ULONG guarantee = 64 * 1024;
  (void)SetThreadStackGuarantee(&guarantee);
  job->result = job->work(job->context);
  job->finished = true;
  return 0;
}

// The work's stack: the runs are shallow, but the default 1 MiB leaves no room to spare.
constexpr SIZE_T kWorkStack = SIZE_T{4} << 20;

}  // namespace

int RunGuarded(int (*work)(void* context), void* context) noexcept {
  SetUnhandledExceptionFilter(&OnUnhandled);
  std::set_terminate([] { EndByFault(); });
  (void)std::signal(SIGABRT, &OnAbort);

  Job job{work, context};
  const win32::UniqueHandle thread(
      CreateThread(nullptr, kWorkStack, &Work, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread) {
    // No thread: the work runs here, still under the filter and the handlers.
    return work(context);
  }
  WaitForSingleObject(thread.get(), INFINITE);
  if (!job.finished) EndByFault();
  return job.result;
}

}  // namespace mf::cli
