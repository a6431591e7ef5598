// The window and the console program read every setting alike: over a table of stored
// states, a first showing of the setting's page shows what `get` reports, and writes one of
// its values back exactly when `get` says that opening the window writes it back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli/window_write_back.h"
#include "cli_fixture.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "registry/registry_path.h"
#include "tweaks/computer_misc.h"
#include "tweaks/computer_settings_catalogue.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings_catalogue.h"
#include "tweaks/pages.h"
#include "tweaks/percent.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

using tweaks::Setting;
using tweaks::SettingKind;
using tweaks::StateKind;

constexpr std::wstring_view kAdapter = L"adapter7";

// The values a setting's page reads for it.
std::vector<registry::ValuePath> ReadPaths(const Setting& s) {
  using registry::OwnedPath;
  switch (s.kind) {
    case SettingKind::Text:
      if (s.text->fallback_path.empty()) return {OwnedPath(s.text->read_path)};
      return {OwnedPath(s.text->read_path), OwnedPath(s.text->fallback_path)};
    case SettingKind::Percent:
      return {OwnedPath(s.percent->path)};
    case SettingKind::Toggle:
      break;
  }
  if (s.button != nullptr) return {tweaks::ie_control_panel::ButtonPath(s.button->name)};
  const tweaks::ToggleRow& row = *s.toggle;
  if (row.ui.name == tweaks::computer_misc::kDhcpBox) {
    return {*tweaks::computer_misc::DhcpPath(kAdapter)};
  }
  std::vector<registry::ValuePath> paths;
  if (!row.checks_text.empty()) paths.push_back(OwnedPath(tweaks::ReadBackOf(row).path));
  if (!row.second_read.empty()) paths.push_back(OwnedPath(row.second_read));
  // A compound row's own values, read by its reader or written beside its read-back value.
  for (const registry::ValueLocation& w : row.writes) paths.push_back(OwnedPath(w));
  return paths;
}

registry::RawValue Raw(registry::ValueType type, std::vector<std::uint8_t> bytes) {
  return {static_cast<std::uint32_t>(type), std::move(bytes)};
}

// Stored states tried at each value a setting's page reads: the on and off values of every
// kind of setting, texts that look like them, and values of odd types and sizes.
std::vector<std::pair<const char*, registry::RawValue>> StoredStates() {
  const auto expand = [](std::wstring_view text) {
    registry::RawValue v = Sz(text);
    v.type = static_cast<std::uint32_t>(registry::ValueType::ExpandString);
    return v;
  };
  return {
      {"DWORD 0", Dword(0)},
      {"DWORD 1", Dword(1)},
      {"DWORD 2", Dword(2)},
      {"DWORD 4", Dword(4)},
      {"DWORD 10", Dword(10)},
      {"DWORD 0x8000", Dword(0x8000)},
      {"DWORD 0xFFFFFFFF", Dword(0xFFFFFFFFu)},
      {"text 1", Sz(L"1")},
      {"text 0", Sz(L"0")},
      {"text yes", Sz(L"yes")},
      {"text no", Sz(L"no")},
      {"empty text", Sz(L"")},
      {"text 007", Sz(L"007")},
      {"old logging letters", Sz(L"hvsdflzgypc")},
      {"expandable text 1", expand(L"1")},
      {"binary 01", Raw(registry::ValueType::Binary, {1})},
      {"short DWORD", Raw(registry::ValueType::Dword, {1, 0})},
  };
}

struct Seeded {
  registry::MemoryStore store;

  explicit Seeded(const Setting& s) {
    if (s.toggle != nullptr && s.toggle->ui.name == tweaks::computer_misc::kDhcpBox) {
      Put(tweaks::computer_misc::kServiceName, Sz(kAdapter));
    }
  }
  void Put(const registry::ValueLocation& p, const registry::RawValue& value) {
    store.Put(p.hive, p.key, p.value, value);
  }
  std::optional<registry::RawValue> Get(const registry::ValuePath& p) const {
    return store.Get(p.hive, p.key, p.value);
  }
};

// What the first showing of the setting's page shows for it, as a state to compare with
// the console program's, and whether it changed one of the setting's values.
struct Shown {
  bool checked = false;
  std::wstring text;
  bool wrote_back = false;
};

Shown ShowInWindow(const Setting& s, Seeded& seeded) {
  registry::Gateway gateway(seeded.store);
  std::vector<std::pair<registry::ValuePath, std::optional<registry::RawValue>>> before;
  for (const auto& v : tweaks::WrittenValues(s, gateway)) before.emplace_back(v, seeded.Get(v));

  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  const auto pages = tweaks::MakePages(context);
  tweaks::Page& page = *pages.at(static_cast<std::size_t>(s.page));
  EXPECT_TRUE(tweaks::LoadPage(page, nullptr));

  Shown shown;
  for (const tweaks::Binding& b : page.bindings()) {
    if (b.model == nullptr) continue;
    // NOLINTBEGIN(cppcoreguidelines-pro-type-static-cast-downcast): the type says so
    if (s.toggle != nullptr && b.spec == &s.toggle->ui) {
      shown.checked = static_cast<tweaks::CheckBox*>(b.model)->checked();
    } else if (s.button != nullptr && b.spec->type == tweaks::ControlType::CheckedList) {
      const auto* list = static_cast<tweaks::CheckedList*>(b.model);
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (list->item(i) == s.button->name) shown.checked = list->checked(i);
      }
    } else if ((s.text != nullptr && b.spec == &s.text->box) ||
               (s.percent != nullptr && b.spec->name == L"txtRBSpace")) {
      shown.text = static_cast<tweaks::TextBox*>(b.model)->text();
    }
    // NOLINTEND(cppcoreguidelines-pro-type-static-cast-downcast)
  }
  for (const auto& [path, was] : before) {
    const auto now = seeded.Get(path);
    const bool same = was.has_value() == now.has_value() &&
                      (!was || (was->type == now->type && was->data == now->data));
    shown.wrote_back = shown.wrote_back || !same;
  }
  return shown;
}

// The console program's reading: the state `get` reports and its write-back flag.
struct Reported {
  tweaks::SettingState state;
  bool writes_back = false;
};

Reported ReportInConsole(const Setting& s, Seeded& seeded) {
  registry::Gateway gateway(seeded.store);
  cli::WindowWriteBack write_back(seeded.store);
  Reported r{tweaks::ReadSetting(s, gateway), false};
  r.writes_back = write_back.Writes(s);
  return r;
}

void ExpectAgreement(const Setting& s,
                     const std::vector<std::pair<registry::ValuePath, registry::RawValue>>& seeds) {
  Seeded window(s);
  Seeded console(s);
  for (const auto& [path, value] : seeds) {
    window.Put(path, value);
    console.Put(path, value);
  }
  const Shown shown = ShowInWindow(s, window);
  const Reported reported = ReportInConsole(s, console);
  EXPECT_EQ(reported.writes_back, shown.wrote_back);
  switch (s.kind) {
    case SettingKind::Toggle:
      // A box the loader never reads stays as the page made it; its value is still reported.
      if (s.toggle != nullptr && s.toggle->load == tweaks::kNeverRead) {
        EXPECT_FALSE(shown.checked);
        EXPECT_FALSE(shown.wrote_back);
        return;
      }
      EXPECT_EQ(shown.checked, reported.state.kind == StateKind::On);
      return;
    case SettingKind::Text:
      if (reported.state.kind == StateKind::Text) {
        EXPECT_EQ(shown.text, reported.state.text);
      } else if (reported.state.kind == StateKind::Absent) {
        EXPECT_EQ(shown.text, L"");
      }
      return;
    case SettingKind::Percent:
      EXPECT_EQ(tweaks::ParsePercent(shown.text).has_value(),
                reported.state.kind == StateKind::Number);
      if (reported.state.kind == StateKind::Number) {
        EXPECT_EQ(*tweaks::ParsePercent(shown.text), reported.state.number);
      }
      return;
  }
}

TEST(WindowAndConsole, ReadEverySettingAlikeOverEveryStoredState) {
  const auto states = StoredStates();
  for (const Setting& s : tweaks::AllSettings()) {
    SCOPED_TRACE(Narrow(s.id));
    {
      SCOPED_TRACE("nothing stored");
      ExpectAgreement(s, {});
    }
    const std::vector<registry::ValuePath> paths = ReadPaths(s);
    for (const registry::ValuePath& path : paths) {
      for (const auto& [label, value] : states) {
        SCOPED_TRACE(Narrow(registry::ValuePathText(path)) + ": " + label);
        ExpectAgreement(s, {{path, value}});
      }
    }
    // Two values that the page reads for one setting and that disagree.
    if (paths.size() >= 2) {
      for (const auto& [first, second] :
           {std::pair{Dword(0), Sz(L"1")}, std::pair{Dword(1), Sz(L"0")},
            std::pair{Sz(L"1"), Dword(0)}}) {
        SCOPED_TRACE("two values disagree");
        ExpectAgreement(s, {{paths[0], first}, {paths[1], second}});
      }
    }
  }
}

// The shutdown box's policy holds 0 and Winlogon's value "1": the window checks the box and
// writes the policy to 1, and the console program says so.
TEST(WindowAndConsole, TheShutdownBoxShowsWhatItsSecondValueSays) {
  CliFixture cli;
  const registry::ValueLocation policy = tweaks::computer_settings::kShutdownPolicy;
  const registry::ValueLocation winlogon = tweaks::computer_settings::kWinlogonShutdown;
  cli.Put(policy, Dword(0));
  cli.Put(winlogon, Sz(L"1"));
  cli.store.ClearJournal();

  const Ran json = cli.RunCli({L"get", L"--json", L"computer.shutdown-without-logon"});
  ASSERT_EQ(json.exit, cli::exit_code::kSuccess) << Narrow(json.err);
  const auto doc = nlohmann::json::parse(Narrow(json.out));
  ASSERT_EQ(doc["settings"].size(), 1u);
  EXPECT_EQ(doc["settings"][0]["state"], "on");
  EXPECT_EQ(doc["settings"][0]["window_writes_back"], true);

  const Ran text = cli.RunCli({L"get", L"computer.shutdown-without-logon"});
  EXPECT_NE(text.out.find(L" on "), std::wstring::npos) << Narrow(text.out);
  EXPECT_NE(text.out.find(L"(opening the window writes it back)"), std::wstring::npos)
      << Narrow(text.out);
  // Reading wrote nothing.
  EXPECT_TRUE(cli.store.journal().empty());
  EXPECT_EQ(Show(cli.Value(policy)), Show(Dword(0)));

  // Where the window changes nothing, nothing is said.
  cli.Put(policy, Dword(1));
  const Ran agreed = cli.RunCli({L"get", L"--json", L"computer.shutdown-without-logon"});
  const auto agreed_doc = nlohmann::json::parse(Narrow(agreed.out));
  EXPECT_EQ(agreed_doc["settings"][0]["state"], "on");
  EXPECT_EQ(agreed_doc["settings"][0]["window_writes_back"], false);
}

}  // namespace
}  // namespace mf::test
