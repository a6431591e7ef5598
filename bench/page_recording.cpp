/*
 * Builds every page over one store and records, call for call, the registry work each page's
 * loader does, then gives helpers that reduce, label and count those recordings. RecordPageLoads
 * puts a RecordingStore between the pages and the real store and clears it before each page, so
 * each recording holds one loader's calls only. DistinctReads, TextPath and Count work on those
 * recordings, and Median and Narrow serve the printed reports. SwitchPage changes real state
 * through its own gateway over whatever store it is given.
 */
#include "page_recording.h"

#include <algorithm>
#include <tuple>

#include "tweaks/pages.h"
#include "tweaks/setting_access.h"

namespace mf::bench {

// Members are built in the header's declaration order: gateway_, then probes_, then context_ from
// those two, and pages_ last. Each step uses only members that already exist.
PageSet::PageSet(registry::Store& store)
    : gateway_(store), context_{gateway_, nullptr, probes_}, pages_(tweaks::MakePages(context_)) {}

std::vector<PageRecording> RecordPageLoads(registry::Store& store) {
  registry::RecordingStore recorder(store);
  PageSet pages(recorder);
  std::vector<PageRecording> out;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Without this the second page's recording would also hold the first page's calls, and so on
    // down the list.
    recorder.Clear();
    pages.page(i).Load();
    // The ops are copied out before the next Clear() empties the recorder.
    out.push_back({std::wstring(pages.page(i).info().caption), recorder.ops()});
  }
  return out;
}

// Keeps the first QueryValue seen for each hive, key and name, so a value read by several pages
// counts once. Each new op is checked against every one kept so far.
std::vector<RecordedOp> DistinctReads(const std::vector<PageRecording>& pages) {
  std::vector<RecordedOp> out;
  for (const auto& page : pages) {
    for (const auto& op : page.ops) {
      if (op.kind != RecordedOp::Kind::QueryValue) continue;
      const bool seen = std::any_of(out.begin(), out.end(), [&](const RecordedOp& o) {
        return std::tie(o.hive, o.key, o.name) == std::tie(op.hive, op.key, op.name);
      });
      if (!seen) out.push_back(op);
    }
  }
  return out;
}

std::wstring TextPath(const RecordedOp& op) {
  std::wstring path;
  switch (op.hive) {
    case registry::Hive::ClassesRoot:
      path = L"HKEY_CLASSES_ROOT";
      break;
    case registry::Hive::CurrentUser:
      path = L"HKEY_CURRENT_USER";
      break;
    case registry::Hive::LocalMachine:
      path = L"HKEY_LOCAL_MACHINE";
      break;
    case registry::Hive::Users:
      path = L"HKEY_USERS";
      break;
  }
  // With an empty key the name follows the hive directly, as in HKEY_CURRENT_USER\Name.
  if (!op.key.empty()) path += L"\\" + op.key;
  return path + L"\\" + op.name;
}

OpCounts Count(const std::vector<RecordedOp>& ops) noexcept {
  OpCounts c;
  for (const auto& op : ops) {
    switch (op.kind) {
      case RecordedOp::Kind::CreateKey:
        ++c.creates;
        break;
      case RecordedOp::Kind::QueryValue:
        ++c.reads;
        break;
      case RecordedOp::Kind::SetValue:
        ++c.writes;
        break;
      case RecordedOp::Kind::DeleteValue:
        ++c.deletes;
        break;
    }
  }
  return c;
}

// Takes the samples by value, so sorting leaves the caller's vector alone. For example, {5, 1, 3}
// gives 3 and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const std::size_t mid = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2.0;
}

std::string Narrow(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  // Each UTF-16 unit at or above 0x80 becomes one '?', so "über" prints as "?ber".
  for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

void SwitchPage(registry::Store& via, tweaks::PageId page) {
  registry::Gateway g(via);
  for (const auto& s : tweaks::AllSettings()) {
    if (s.page != page) continue;
    // Only settings that read as On go Off; Off and every other state go On. Failures of
    // ApplySetting are ignored.
    const auto now = tweaks::ReadSetting(s, g);
    (void)tweaks::ApplySetting(s,
                               now.kind == tweaks::StateKind::On ? tweaks::SettingState::Off()
                                                                 : tweaks::SettingState::On(),
                               g);
  }
}

}  // namespace mf::bench
