// Every message the status line can be given fits it whole, at each DPI the window is tested
// at: a table of the program's messages against the lines the line's box holds in its font.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/launcher.h"
#include "browser/win32_process_starter.h"
#include "explain/describe.h"
#include "explain/module_texts.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/pages.h"
#include "tweaks/settings_index.h"
#include "tweaks/status.h"
#include "ui/about_win32.h"
#include "ui/look_win32.h"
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
      : Page(context), info_(info) {}
  const tweaks::PageInfo& info() const override { return info_; }
  void Load() override { throw std::runtime_error("unreadable"); }
  tweaks::PageInfo info_;
};

// The refusals a change can meet: a machine-wide value without administrator rights, a
// key that denies access, any other error of the registry.
std::vector<tweaks::HandlerResult> Refusals() {
  return {{registry::Outcome{ERROR_ACCESS_DENIED}, true, {}},
          {registry::Outcome{ERROR_ACCESS_DENIED}, false, {}},
          {registry::Outcome{ERROR_KEY_DELETED}, false, {}}};
}

// Every message the program gives the status line, made by the code that makes it. A new
// kind of message is one more entry here.
std::vector<std::wstring> EveryStatusMessage() {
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
                messages.push_back(tweaks::RefusalMessage(name, refusal));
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
      // value and without.
      [&] {
        const explain::ModuleTexts texts;
        for (const tweaks::Setting& s : tweaks::AllSettings()) {
          for (const bool policy_owned : {false, true}) {
            std::wstring hint = explain::HintAfterChange(s, policy_owned, texts);
            if (!hint.empty()) messages.push_back(std::move(hint));
          }
        }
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

TEST(StatusLine, EveryMessageFitsTheLineAtEachDpi) {
  const std::vector<std::wstring> messages = EveryStatusMessage();
  ASSERT_GT(messages.size(), 100u);  // every page's settings took part
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const int dpi : {96, 120, 144}) {
    Fonts fonts(dpi);
    const HGDIOBJ old = SelectObject(dc, fonts.Get(kStatusFont, false));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int width = TwipsToPixels(kStatusLine.width, dpi);
    const int lines = TwipsToPixels(kStatusLine.height, dpi) / metrics.tmHeight;
    for (const auto& message : messages) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI: " + std::string(message.begin(), message.end()));
      // As the line draws it: left-aligned, wrapped at word breaks.
      RECT box{0, 0, width, 0};
      DrawTextW(dc, message.c_str(), -1, &box,
                DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
      EXPECT_LE(box.bottom / metrics.tmHeight, lines);
      EXPECT_LE(box.right, width);  // no word wider than the line
    }
    SelectObject(dc, old);
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace mf::ui
