// The single-instance guard against real named mutexes and real windows: this process holds
// the name, as a running copy (or a squatter) would, and a helper thread owns the window.
#include "ui/single_instance_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace mf::ui {
namespace {

constexpr wchar_t kClass[] = L"MarrowfenGuardTest";
constexpr wchar_t kOtherClass[] = L"MarrowfenGuardTestOther";
constexpr wchar_t kTitle[] = L"Marrowfen Guard Test";

std::wstring NameForThisTest() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return L"Local\\MarrowfenGuardTest." + std::to_wstring(GetCurrentProcessId()) + L"." +
         std::wstring(test.begin(), test.end());
}

// A top-level window created by a thread of its own after `delay_ms`, which serves its
// messages until the object goes away (ShowWindow from another thread waits for them).
// Hidden unless restored: Wine takes about two seconds to take a shown window down.
class WindowOnThread {
 public:
  WindowOnThread(const wchar_t* window_class, DWORD style, DWORD delay_ms) {
    thread_ = std::thread([this, window_class, style, delay_ms] {
      Sleep(delay_ms);
      thread_id_ = GetCurrentThreadId();
      hwnd_ = CreateWindowExW(0, window_class, kTitle, style, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
      SetEvent(ready_);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    });
  }
  ~WindowOnThread() {
    WaitForSingleObject(ready_, INFINITE);
    // Closed while its thread still serves messages (DefWindowProc destroys it).
    if (hwnd_ != nullptr) SendMessageW(hwnd_, WM_CLOSE, 0, 0);
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
  }
  WindowOnThread(const WindowOnThread&) = delete;
  WindowOnThread& operator=(const WindowOnThread&) = delete;

  HWND hwnd() {
    WaitForSingleObject(ready_, INFINITE);
    return hwnd_;
  }

 private:
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD thread_id_ = 0;
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const wchar_t* name : {kClass, kOtherClass}) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    }
  }
  void SetUp() override {
    name_ = NameForThisTest();
    // Held by this process from here on, as by a copy that is already running.
    held_ = CreateMutexW(nullptr, TRUE, name_.c_str());
    ASSERT_NE(held_, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }
  void TearDown() override { CloseHandle(held_); }

  std::wstring name_;
  HANDLE held_ = nullptr;
};

TEST(SingleInstance, TheFirstStartIsAloneAndKeepsTheName) {
  const std::wstring name = NameForThisTest();
  EXPECT_EQ(ClaimSingleInstance(name.c_str(), kClass, kTitle, 0), Instance::Alone);
  EXPECT_EQ(ClaimSingleInstance(name.c_str(), kClass, kTitle, 0), Instance::NameHeldNoWindow);
}

struct Running {
  const char* label;
  const wchar_t* window_class;  // null: no window at all
  DWORD style;
  DWORD delay_ms;  // the window appears this long after the start
  DWORD wait_ms;   // how long the start may wait for it
  Instance expected;
};

TEST_F(SingleInstanceTest, ActivatesTheRunningCopysWindowOrStartsWhenThereIsNone) {
  const Running cases[] = {
      {"the name held, no window: a squatter", nullptr, 0, 0, 200, Instance::NameHeldNoWindow},
      {"a window titled alike of another class", kOtherClass, WS_OVERLAPPEDWINDOW, 0, 200,
       Instance::NameHeldNoWindow},
      {"the running copy's window", kClass, WS_OVERLAPPEDWINDOW, 0, 10000,
       Instance::OtherActivated},
      {"the running copy's window, minimised", kClass, WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0, 10000,
       Instance::OtherActivated},
      {"the window appears while the start waits", kClass, WS_OVERLAPPEDWINDOW, 300, 10000,
       Instance::OtherActivated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.window_class == nullptr) {
      EXPECT_EQ(ClaimSingleInstance(name_.c_str(), kClass, kTitle, c.wait_ms), c.expected);
      continue;
    }
    WindowOnThread running(c.window_class, c.style, c.delay_ms);
    if (c.delay_ms == 0) {
      ASSERT_NE(running.hwnd(), nullptr);
    }
    EXPECT_EQ(ClaimSingleInstance(name_.c_str(), kClass, kTitle, c.wait_ms), c.expected);
    ASSERT_NE(running.hwnd(), nullptr);
    EXPECT_FALSE(IsIconic(running.hwnd())) << "a minimised window is restored";
  }
}

}  // namespace
}  // namespace mf::ui
