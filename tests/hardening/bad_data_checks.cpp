/*
 * Helpers shared by the bad-data tests in every store. ExpectLoadsLikeItsTextForm seeds every path
 * with the well-formed value an odd value reads like and sweeps every page, then seeds the odd
 * value itself and sweeps again, comparing change lines, queried paths and the untouched values.
 * RequiredWriteBacks builds the expected value changes from the catalogues and from running the
 * Content Advisor handler against an empty recording store. Paths are compared through their
 * folded keys, so case never makes two paths differ.
 */
#include "bad_data_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "registry/gateway.h"
#include "registry/value_text.h"
#include "tweaks/computer_misc.h"
#include "tweaks/computer_settings.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings.h"
#include "tweaks/user_access.h"

namespace mf::test {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view head) {
  // substr clamps to the text's length, so a head longer than the text just compares unequal.
  return text.substr(0, head.size()) == head;
}

// The value changes among the lines (set and delete), sorted.
std::vector<std::wstring> ValueChanges(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> out;
  for (const auto& line : lines) {
    // Key creations are left out because the loaders create their keys on every showing;
    // everything else counts as a value change.
    if (!StartsWith(line, L"create ")) out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The folded paths of the values the lines set or delete.
std::set<std::wstring> ValuesTouched(const std::vector<std::wstring>& lines) {
  std::set<std::wstring> out;
  for (const auto& line : lines) {
    if (StartsWith(line, L"set ")) {
      // 4 and 7 are the lengths of "set " and "delete "; rfind cuts at the last " type=", so "set
      // K\v type=1 …" yields "K\v".
      out.insert(Folded(line.substr(4, line.rfind(L" type=") - 4)));
    } else if (StartsWith(line, L"delete ")) {
      out.insert(Folded(line.substr(7)));
    }
  }
  return out;
}

std::set<std::wstring> Keys(const Paths& paths) {
  std::set<std::wstring> out;
  for (const auto& entry : paths) out.insert(entry.first);
  return out;
}

bool Same(const std::optional<registry::RawValue>& a, const std::optional<registry::RawValue>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Two absent values match; two present ones must agree in type and every byte.
  return !a || (a->type == b->type && a->data == b->data);
}

}  // namespace

std::vector<std::span<const tweaks::ToggleRow>> Catalogues() {
  return {tweaks::ComputerSettingsPage::Catalogue(), tweaks::ComputerMiscPage::Catalogue(),
          tweaks::UserAccessPage::Catalogue(), tweaks::IESettingsPage::Catalogue(),
          tweaks::IEControlPanelPage::Catalogue()};
}

std::vector<std::wstring> RequiredWriteBacks(const std::optional<registry::RawValue>& reads_like) {
  std::vector<std::wstring> lines;
  // With no value to read, every non-compound row whose unchecking text is empty stores that text,
  // a lone terminator, as type 1.
  if (!reads_like) {
    for (const auto catalogue : Catalogues()) {
      for (const auto& row : catalogue) {
        if (row.kind != tweaks::Kind::Compound && row.unchecks_text.empty()) {
          const auto empty = registry::StringBytes(L"");
          lines.push_back(SetLine(registry::OwnedPath(row.path), 1, empty.data(), empty.size()));
        }
      }
    }
  }
  // Content Advisor unchecks: its handler's changes, as it makes them on any data.
  registry::MemoryStore empty;
  // Recording the handler's unchecking over an empty store gives the changes it makes whatever
  // data is present.
  registry::RecordingStore recorder(empty);
  registry::Gateway gateway(recorder);
  for (const auto& row : tweaks::ComputerSettingsPage::Catalogue()) {
    if (row.ui.name == L"chkDisableCA") (void)row.compound(gateway, false);
  }
  const auto changes = ChangeLines(recorder.ops());
  // Guards against the expected list silently leaving Content Advisor out.
  EXPECT_FALSE(changes.empty()) << "Content Advisor's handler changes nothing";
  lines.insert(lines.end(), changes.begin(), changes.end());
  // The installer-logging box is checked by no value and unchecked by an empty text, which
  // its handler stores again; any other value leaves it.
  const auto type = static_cast<registry::ValueType>(reads_like ? reads_like->type : 0);
  // Only a string whose text is empty, such as the leading-NUL case, makes the installer-logging
  // box write back.
  if (reads_like && type == registry::ValueType::String &&
      registry::ValueText(*reads_like).empty()) {
    const auto empty_text = registry::StringBytes(L"");
    lines.push_back(SetLine(registry::OwnedPath(tweaks::computer_misc::kInstallerLogging), 1,
                            empty_text.data(), empty_text.size()));
  }
  // Sorted so that it compares equal with ValueChanges' sorted output.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void ExpectLoadsLikeItsTextForm(Seeder& seeder, const OddValue& odd, const Paths& paths) {
  for (const Before before : {Before::AsBuilt, Before::AllChecked}) {
    SCOPED_TRACE(before == Before::AsBuilt ? "first showing" : "every box checked first");

    SeedAll(seeder, paths, odd.reads_like);
    const SweepResult want = LoadEveryPage(seeder.store(), before);

    SeedAll(seeder, paths, odd.value);
    std::map<std::wstring, std::optional<registry::RawValue>> held;
    // Held after seeding and before the load, so that later comparisons see only what the load
    // did.
    for (const auto& [folded, at] : paths) held[folded] = seeder.Get(at);
    (void)seeder.TakeJournal();
    const SweepResult got = LoadEveryPage(seeder.store(), before);

    EXPECT_EQ(got.changes, want.changes);
    EXPECT_EQ(Keys(got.queried), Keys(want.queried));
    if (before == Before::AsBuilt) {
      EXPECT_FALSE(got.changes.empty()) << "the loaders create their keys on every showing";
      EXPECT_EQ(ValueChanges(got.changes), std::vector<std::wstring>{});
    } else {
      EXPECT_EQ(ValueChanges(got.changes), RequiredWriteBacks(odd.reads_like));
    }

    // The store's own record agrees: every change that reached it was one asked for.
    if (const auto journal = seeder.TakeJournal()) {
      for (const auto& line : *journal) {
        EXPECT_NE(std::find(got.changes.begin(), got.changes.end(), line), got.changes.end())
            << "the store took a change no loader asked for: " << ::testing::PrintToString(line);
      }
    }

    const auto touched = ValuesTouched(got.changes);
    std::size_t unchanged = 0;
    for (const auto& [folded, at] : paths) {
      // Written-back values are left out here; their contents are already checked through the
      // change lines.
      if (touched.count(folded) != 0) continue;
      EXPECT_TRUE(Same(seeder.Get(at), held[folded]))
          << "changed: " << ::testing::PrintToString(PathText(at));
      ++unchanged;
    }
    // Requires most paths to be actually compared, e.g. with 90 paths at least 46 must be found
    // unchanged.
    EXPECT_GT(unchanged, paths.size() / 2);
  }
}

}  // namespace mf::test
