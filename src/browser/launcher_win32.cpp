#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

#include "browser/system_library_win32.h"
#include "browser/win32_process_starter.h"
#include "registry/unique_handles_win32.h"

namespace mf::browser {
namespace {

std::wstring ErrorText(DWORD error) {
  return L"(error " + std::to_wstring(error) + L")";
}

}  // namespace

LaunchResult Win32ProcessStarter::Start(const std::wstring& program,
                                        const std::wstring& command_line) noexcept {
  try {
    // CreateProcessW may write into its command line, so it gets a copy of its own.
    std::vector<wchar_t> buffer(command_line.begin(), command_line.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      const DWORD error = GetLastError();
      return {false, L"the browser " + program + L" could not be started " + ErrorText(error)};
    }
    // Not waited for: both handles are closed at once.
    const win32::UniqueHandle thread(started.hThread);
    const win32::UniqueHandle process(started.hProcess);
    return {true, {}};
  } catch (...) {
    return {false, L"the browser could not be started: out of memory"};
  }
}

LaunchResult Win32ProcessStarter::OpenWebAddress(const std::wstring& address) noexcept {
  try {
    const std::wstring failed = L"the address " + address + L" could not be opened ";
    const win32::UniqueModule shell = LoadSystemLibrary(L"shell32.dll");
    const auto execute =
        FunctionOf<BOOL(WINAPI*)(SHELLEXECUTEINFOW*)>(shell.get(), "ShellExecuteExW");
    if (execute == nullptr) return {false, failed + ErrorText(GetLastError())};

    // The address may be handed on to a shell extension, which needs COM on this thread.
    const win32::UniqueModule ole = LoadSystemLibrary(L"ole32.dll");
    const auto initialize =
        FunctionOf<HRESULT(WINAPI*)(LPVOID, DWORD)>(ole.get(), "CoInitializeEx");
    const auto uninitialize = FunctionOf<void(WINAPI*)()>(ole.get(), "CoUninitialize");
    const bool com =
        initialize != nullptr && uninitialize != nullptr &&
        SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Finished before the call returns, and no message box: a failure is told by the caller.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWMAXIMIZED;
    const BOOL opened = execute(&info);
    const DWORD error = opened ? ERROR_SUCCESS : GetLastError();
    if (com) uninitialize();
    if (!opened) return {false, failed + ErrorText(error)};
    return {true, {}};
  } catch (...) {
    return {false, L"the address could not be opened: out of memory"};
  }
}

std::optional<std::wstring> Win32ProcessStarter::ExpandEnvironment(
    std::wstring_view text) noexcept {
  try {
    const std::wstring source(text);
    std::wstring expanded(source.size() + 1, L'\0');
    // The size asked for includes the terminating NUL; a variable may change in between.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const DWORD needed = ExpandEnvironmentStringsW(source.c_str(), expanded.data(),
                                                     static_cast<DWORD>(expanded.size()));
      if (needed == 0) return std::nullopt;
      if (needed <= expanded.size()) {
        expanded.resize(needed - 1);
        return expanded;
      }
      expanded.assign(needed, L'\0');
    }
    return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

bool Win32ProcessStarter::IsFile(const std::wstring& path) noexcept {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace mf::browser
