// What assistive technology reads of a page's controls, in the test's process under Wine:
// each control's name and role, a check box's checked state as it changes, and the shield's
// note first in the description of every control of a setting that needs an administrator.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/pages.h"
#include "ui/accessible_win32.h"
#include "ui/frame_win32.h"
#include "ui/setting_facts_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

// Spelled out: mingw-w64 links IID_IAccessible to oleacc.dll's import, which is not the GUID.
constexpr IID kIAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

struct Read {
  std::wstring name;
  long role = -1;
  long state = -1;
  std::wstring description;
};

VARIANT Self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

// Clients read through COM, in this process as from another.
struct Com {
  Com() { (void)CoInitialize(nullptr); }
  ~Com() { CoUninitialize(); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
};

Read ReadOf(HWND control) {
  const Com com;
  Read r;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return r;
  }
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(Self(), &text))) r.name = Take(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accDescription(Self(), &text))) r.description = Take(text);
  VARIANT out;
  VariantInit(&out);
  if (SUCCEEDED(object->get_accRole(Self(), &out)) && out.vt == VT_I4) r.role = out.lVal;
  VariantClear(&out);
  if (SUCCEEDED(object->get_accState(Self(), &out)) && out.vt == VT_I4) r.state = out.lVal;
  VariantClear(&out);
  object->Release();
  return r;
}

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// A page's frame in a plain window, over the in-memory registry, marked and explained as the
// window does, for a process without administrator rights. The window marks its first page
// before it is shown (`shown` false).
struct PageUnderTest {
  registry::MemoryStore store;
  registry::Gateway gateway{store};
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  std::vector<std::unique_ptr<tweaks::Page>> pages = tweaks::MakePages(context);
  Look look{GetModuleHandleW(nullptr), 96};
  HWND parent = nullptr;
  std::unique_ptr<FrameView> frame;
  SettingFacts facts{explain::Rights{false, false}, explain::PolicyOwnership{}};

  explicit PageUnderTest(tweaks::PageId page, bool shown = true) {
    FrameView::Register(GetModuleHandleW(nullptr));
    parent = CreateWindowExW(0, L"STATIC", L"test", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (shown) ShowWindow(parent, SW_SHOWNOACTIVATE);
    frame = std::make_unique<FrameView>(parent, kPageArea, tweaks::PageCaption(page), look, true);
    tweaks::Page& loaded = *pages[static_cast<std::size_t>(page)];
    loaded.Load();
    frame->AddPage(loaded);
    MarkControls(*frame, facts);
    ExplainControls(*frame, facts, gateway);
    frame->EnableToolTips();
  }
  ~PageUnderTest() {
    frame.reset();
    DestroyWindow(parent);
  }
  PageUnderTest(const PageUnderTest&) = delete;
  PageUnderTest& operator=(const PageUnderTest&) = delete;

  [[nodiscard]] HWND Control(std::wstring_view name) const {
    HWND found = nullptr;
    frame->ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
      if (spec.name == name) found = control;
    });
    return found;
  }
};

TEST(Accessible, PageControlsHaveTheirNamesRolesAndState) {
  PageUnderTest page(tweaks::PageId::ComputerSettings);
  const HWND shutdown = page.Control(L"chkCompSD");
  ASSERT_NE(shutdown, nullptr);
  Read r = ReadOf(shutdown);
  EXPECT_EQ(r.name, L"Disable Windows Shutdown");
  EXPECT_EQ(r.role, ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_EQ(r.state & STATE_SYSTEM_CHECKED, 0);
  SendMessageW(shutdown, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_NE(ReadOf(shutdown).state & STATE_SYSTEM_CHECKED, 0) << "read as it is now";

  const Read frame = ReadOf(page.frame->hwnd());
  EXPECT_EQ(frame.name, L"Computer Settings");
  EXPECT_EQ(frame.role, ROLE_SYSTEM_GROUPING);
}

TEST(Accessible, TextBoxesAndTheirButtonsAreNamedByTheirSettings) {
  PageUnderTest page(tweaks::PageId::IESettings);
  Read box = ReadOf(page.Control(L"txtStartPage"));
  EXPECT_EQ(box.name, L"Start Page");
  EXPECT_EQ(box.role, ROLE_SYSTEM_TEXT);
  Read set = ReadOf(page.Control(L"cmdSet"));
  EXPECT_EQ(set.name, L"Set Start Page");
  EXPECT_EQ(set.role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(ReadOf(page.Control(L"lstIEButtons")).role, -1) << "no such control on this page";
}

TEST(Accessible, TheShieldsNoteComesFirstInTheDescription) {
  const std::wstring note =
      explain::RightsNote(explain::RightsMark::NeedsAdministrator,
                          PageUnderTest(tweaks::PageId::ComputerMisc).facts.texts());
  ASSERT_FALSE(note.empty());
  {
    PageUnderTest page(tweaks::PageId::ComputerSettings);
    const Read machine = ReadOf(page.Control(L"chkCompSD"));
    EXPECT_TRUE(machine.description.starts_with(note)) << Narrow(machine.description);
    EXPECT_NE(machine.description.find(L"Start menu"), std::wstring::npos)
        << "then the explanation";
    const Read user = ReadOf(page.Control(L"chkCompDisableHotkeys"));
    EXPECT_EQ(user.description.find(note), std::wstring::npos) << Narrow(user.description);
  }
  // The recycle bin's number box has no shield of its own: a picture beside it, named by the
  // note, and the note in the box's description; made as well in a window not shown yet.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "marked in a window shown" : "marked before the window is shown");
    PageUnderTest misc(tweaks::PageId::ComputerMisc, shown);
    EXPECT_TRUE(ReadOf(misc.Control(L"txtRBSpace")).description.starts_with(note));
    int pictures = 0;
    for (HWND h = GetWindow(misc.frame->hwnd(), GW_CHILD); h != nullptr;
         h = GetWindow(h, GW_HWNDNEXT)) {
      const Read r = ReadOf(h);
      if (r.role == ROLE_SYSTEM_GRAPHIC && r.name == note) ++pictures;
    }
    EXPECT_EQ(pictures, 1);
  }
}

LRESULT CALLBACK Passing(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR /*id*/,
                         DWORD_PTR /*data*/) {
  return DefSubclassProc(hwnd, msg, wp, lp);
}

// A control keeps its own behaviour under the facts, takes the newer facts from a second
// call, and still answers with them under a subclass of the common controls made after
// (a tool tip's), until it is destroyed.
TEST(Accessible, TheNewestFactsAnswerUnderLaterSubclasses) {
  const HWND control = CreateWindowExW(0, L"STATIC", L"own text", WS_POPUP, 0, 0, 100, 20, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(control, nullptr);
  MakeAccessible(control, [] { return Facts(L"first", ROLE_SYSTEM_GRAPHIC); });
  EXPECT_EQ(ReadOf(control).name, L"first");
  MakeAccessible(control, [] { return Facts(L"second", ROLE_SYSTEM_STATICTEXT); });
  EXPECT_EQ(ReadOf(control).name, L"second");
  EXPECT_EQ(ReadOf(control).role, ROLE_SYSTEM_STATICTEXT);

  ASSERT_TRUE(SetWindowSubclass(control, &Passing, 7, 0));
  EXPECT_EQ(ReadOf(control).name, L"second");
  SetWindowTextW(control, L"new text");
  wchar_t text[16] = {};
  GetWindowTextW(control, text, 16);
  EXPECT_STREQ(text, L"new text") << "the control's own procedure still runs";
  MakeAccessible(control, [] { return Facts(L"third", ROLE_SYSTEM_STATICTEXT); });
  EXPECT_EQ(ReadOf(control).name, L"third") << "the newest facts answer";
  EXPECT_TRUE(DestroyWindow(control));
}

// On a Windows that does not read a setting, its control's description says the mark shown
// beside its caption; a setting that Windows reads says nothing of the kind.
TEST(Accessible, TheNoEffectMarkIsInTheDescription) {
  // A Windows this far ahead reads none of the settings that stop being read.
  const SettingFacts ahead(explain::Rights{false, false}, explain::PolicyOwnership{}, {99, 0, 0});
  const std::wstring mark = explain::NotReadMark(ahead.texts());
  ASSERT_FALSE(mark.empty());
  PageUnderTest page(tweaks::PageId::ComputerMisc);
  (void)MarkNotRead(*page.frame, ahead);
  const Read ignored = ReadOf(page.Control(L"chkCompDisableTaskDeletion"));
  EXPECT_NE(ignored.description.find(mark), std::wstring::npos) << Narrow(ignored.description);
  const Read read = ReadOf(page.Control(L"chkCompWIIWEP"));
  EXPECT_EQ(read.description.find(mark), std::wstring::npos) << Narrow(read.description);
}

}  // namespace
}  // namespace mf::ui
