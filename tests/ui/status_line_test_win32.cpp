// Every message the status line can be given fits it whole, with the hint of any change
// under it, at each DPI the window is tested at: a table of the program's messages against
// the lines the line's box holds in its font. Messages about the backups are made for a
// user whose name is as long as Windows allows, in folders named after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "browser/launcher.h"
#include "browser/win32_process_starter.h"
#include "explain/describe.h"
#include "explain/module_texts.h"
#include "operations/run_store.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/pages.h"
#include "tweaks/settings_index.h"
#include "tweaks/status.h"
#include "ui/about_win32.h"
#include "ui/look_win32.h"
#include "ui/status_fit_win32.h"
#include "ui/status_text.h"
#include "ui/units.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

struct Collector final : tweaks::StatusSink {
  std::vector<std::wstring>* out;
  explicit Collector(std::vector<std::wstring>& messages) : out(&messages) {}
  void Report(const std::wstring& message) override { out->push_back(message); }
  void Clear() override {}
};

// A page whose loader fails with an error of its own, under a real page's name.
struct FailingPage final : tweaks::Page {
  FailingPage(tweaks::PageContext& context, const tweaks::PageInfo& info)
      : Page(context), info_(info) {
    AddLoadStep(0, [] { throw std::runtime_error("unreadable"); });
  }
  const tweaks::PageInfo& info() const override { return info_; }
  tweaks::PageInfo info_;
};

// The refusals a change can meet: a machine-wide value without administrator rights, a
// key that denies access, any other error of the registry.
std::vector<tweaks::HandlerResult> Refusals() {
  return {{registry::Outcome{ERROR_ACCESS_DENIED}, true, {}},
          {registry::Outcome{ERROR_ACCESS_DENIED}, false, {}},
          {registry::Outcome{ERROR_KEY_DELETED}, false, {}},
          {registry::Outcome{registry::error::kNoBackup}, false, {}},
          // A text box left with text that was not stored.
          {{}, false, tweaks::kNotAPercent},
          {{}, false, tweaks::kNotStored}};
}

// The backups' folders of a user with a name of 20 characters, the longest Windows takes.
std::vector<operations::RunStore> LongNamedStores() {
  const std::wstring user = L"Maximiliane-Oberhof2";
  return {{L"C:\\Users\\" + user + L"\\AppData\\Local\\Marrowfen\\Backups", {}, false},
          {L"C:\\ProgramData\\Marrowfen\\Backups\\S-1-5-21-3623811015-3361044348-30300820-1013",
           L"C:\\ProgramData", true},
          {{}, {}, false}};
}

// Every message the program gives the status line, made by the code that makes it. A new
// kind of message is one more entry here. The outcomes of a change (its refusals) are
// `during_change`: they take the place of any hint on the line; the others come under it.
std::vector<std::wstring> EveryStatusMessage(std::vector<std::wstring>& during_change) {
  std::vector<std::wstring> messages;
  Collector status(messages);
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, &status, probes};
  const auto pages = tweaks::MakePages(context);
  const std::vector<std::function<void()>> sources = {
      // A refused change of any setting, named by its caption or its list item.
      [&] {
        for (const auto& page : pages) {
          for (const auto& binding : page->bindings()) {
            if (binding.model == nullptr || binding.model->setting().empty()) continue;
            std::vector<std::wstring> names{std::wstring(binding.model->setting())};
            if (binding.spec->type == tweaks::ControlType::CheckedList) {
              const auto* list = static_cast<const tweaks::CheckedList*>(binding.model);
              for (std::size_t i = 0; i < list->size(); ++i) names.push_back(list->item(i));
            }
            for (const auto& name : names) {
              for (const auto& refusal : Refusals()) {
                during_change.push_back(tweaks::RefusalMessage(name, refusal));
              }
            }
          }
        }
      },
      // A page whose loader failed.
      [&] {
        for (const auto& page : pages) {
          FailingPage failing(context, page->info());
          (void)tweaks::LoadPage(failing, &status);
        }
      },
      // The hint after a saved change of each setting, with local Group Policy setting its
      // value and without, on a Windows that reads every setting and on one that reads none of
      // those that stop being read.
      [&] {
        const explain::ModuleTexts texts;
        for (const tweaks::Setting& s : tweaks::AllSettings()) {
          for (const bool policy_owned : {false, true}) {
            for (const tweaks::WindowsVersion running :
                 {tweaks::WindowsVersion{5, 1, 2600}, tweaks::WindowsVersion{99, 0, 0}}) {
              std::wstring hint = explain::HintAfterChange(s, policy_owned, texts, running);
              if (!hint.empty()) during_change.push_back(std::move(hint));
            }
          }
        }
      },
      // A backup that could not be written, on a line of its own (its refusal says it, and
      // the folder is named in the tool tip); the backups that could not be listed.
      [&] {
        for (const auto& kept : LongNamedStores()) {
          for (const std::uint32_t e :
               {operations::file_error::kAccessDenied, operations::file_error::kDiskFull,
                operations::file_error::kLink, operations::file_error::kForeignOwner,
                operations::file_error::kOthersMayWrite, operations::file_error::kNotAFolder}) {
            messages.push_back(operations::StoreRefusalWithoutFolder(kept, e));
            messages.push_back(L"The backups are not used: " + operations::DescribeFileError(e));
            messages.push_back(L"The backups' folder is not opened: " +
                               operations::DescribeFileError(e));
          }
        }
        messages.emplace_back(L"No backup has been made yet");
        messages.emplace_back(L"The backups' folder could not be opened (error 31)");
      },
      // The About window that could not be opened.
      [&] { messages.emplace_back(kAboutFailed); },
      // Donate, with a browser that is missing, and with one that is a batch script.
      [&] {
        AboutWindow about;
        browser::Win32ProcessStarter starter;
        const auto donate = SideActions(about, gateway, starter, status);
        for (const wchar_t* handler :
             {L"\"C:\\Program Files\\Marrowfen Test Browser\\browser.exe\" -- \"%1\"",
              L"\"C:\\Program Files\\Marrowfen Test Browser\\open.cmd\" \"%1\""}) {
          ASSERT_TRUE(gateway.WriteStringValue(browser::kHandlerPath, handler).ok());
          donate(L"lblDonate");
        }
      },
  };
  for (const auto& source : sources) source();
  return messages;
}

// The hints a change can leave on the line, each as the line shows it.
std::vector<std::wstring> EveryHint() {
  std::vector<std::wstring> hints;
  const explain::ModuleTexts texts;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    for (const bool policy_owned : {false, true}) {
      std::wstring hint = explain::HintAfterChange(s, policy_owned, texts);
      if (!hint.empty() && std::find(hints.begin(), hints.end(), hint) == hints.end()) {
        hints.push_back(std::move(hint));
      }
    }
  }
  return hints;
}

// Each message as the line shows it: alone, and after a change that left a hint with the
// hint under it, composed by the line's own rules; a change's outcome alone.
std::vector<std::wstring> EveryLine(Fonts& fonts) {
  std::vector<std::wstring> during_change;
  std::vector<std::wstring> lines = EveryStatusMessage(during_change);
  const std::size_t alone = lines.size();
  const std::vector<std::wstring> hints = EveryHint();
  for (std::size_t i = 0; i < alone; ++i) {
    for (const auto& hint : hints) {
      StatusText status;
      status.fits = [&fonts](const std::wstring& text) { return FitsStatusLine(fonts, text); };
      status.BeginChange(hint);
      (void)status.Clear();
      status.EndChange();
      lines.push_back(status.Report(lines[i]));
    }
  }
  lines.insert(lines.end(), during_change.begin(), during_change.end());
  return lines;
}

TEST(StatusLine, EveryMessageFitsTheLineAtEachDpi) {
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const int dpi : {96, 120, 144}) {
    int failures = 0;
    Fonts fonts(dpi);
    const std::vector<std::wstring> messages = EveryLine(fonts);
    ASSERT_GT(messages.size(), 1000u);  // every page's settings took part, under every hint
    const HGDIOBJ old = SelectObject(dc, fonts.Get(kStatusFont, false));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int width = TwipsToPixels(kStatusLine.width, dpi);
    const int lines = TwipsToPixels(kStatusLine.height, dpi) / metrics.tmHeight;
    for (const auto& message : messages) {
      // As the line draws it: left-aligned, wrapped at word breaks, a word longer than the
      // line broken.
      RECT box{0, 0, width, 0};
      DrawTextW(
          dc, message.c_str(), -1, &box,
          DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
      const bool fits = box.bottom / metrics.tmHeight <= lines && box.right <= width;
      // One report of each message that does not fit, and no flood of them.
      if (!fits && ++failures <= 20) {
        ADD_FAILURE() << dpi << " DPI: " << box.bottom / metrics.tmHeight << " lines of " << lines
                      << ", " << box.right << " of " << width
                      << " pixels: " << std::string(message.begin(), message.end());
      }
    }
    EXPECT_EQ(failures, 0) << dpi << " DPI";
    SelectObject(dc, old);
  }
  DeleteDC(dc);
}

// News after a change keeps the change's hint under it when both fit, and comes alone when
// they do not: the hint is never cut in half.
TEST(StatusLine, NewsKeepsTheHintOnlyWhenBothFit) {
  struct Case {
    int dpi;
    std::wstring news;
    std::wstring hint;
    bool hint_kept;
  };
  const std::wstring restart = L"Takes effect after a restart";
  const std::wstring policy =
      L"Saved; local Group Policy puts its own value back at its next refresh";
  const std::wstring unread = L"Could not read the page Computer Miscellaneous from the registry.";
  const std::vector<Case> cases = {
      {96, L"Nothing changed", restart, true},
      {96, unread, restart, true},
      {96, unread, policy, false},
      {144, unread + L" " + unread, policy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " DPI: " + std::string(c.hint.begin(), c.hint.end()));
    Fonts fonts(c.dpi);
    StatusText status;
    status.fits = [&fonts](const std::wstring& text) { return FitsStatusLine(fonts, text); };
    status.BeginChange(c.hint);
    EXPECT_EQ(status.Clear(), c.hint);
    status.EndChange();
    EXPECT_EQ(status.Report(c.news), c.hint_kept ? c.news + L"\r\n" + c.hint : c.news);
    EXPECT_EQ(status.shown_hint(), c.hint_kept ? c.hint : L"");
  }
}

}  // namespace
}  // namespace mf::ui
