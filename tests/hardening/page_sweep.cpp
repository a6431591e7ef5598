/*
 * Turns recorded registry calls into comparable text, and gathers the value paths that the page
 * loaders read. LoadEveryPage builds every page over a recording store and, for AllChecked, first
 * runs every mark setter against a scratch MemoryStore. It then retargets the recorder onto the
 * caller's store, clears it and calls Load() on each page. Reads become Paths keyed by
 * ASCII-folded path text, and changes become "create/set/delete" lines. PathsTheLoadersRead
 * repeats the sweep over freshly seeded in-memory stores until a round adds no path. MemorySeeder
 * renders its store's journal through the same line builders, so both sources compare line for
 * line.
 */
#include "page_sweep.h"

#include <cwchar>
#include <stdexcept>

#include "base/ascii_case.h"
#include "registry/gateway.h"
#include "tweaks/pages.h"

namespace mf::test {
namespace {

std::wstring HiveText(registry::Hive hive) {
  switch (hive) {
    case registry::Hive::ClassesRoot:
      return L"HKEY_CLASSES_ROOT";
    case registry::Hive::CurrentUser:
      return L"HKEY_CURRENT_USER";
    case registry::Hive::LocalMachine:
      return L"HKEY_LOCAL_MACHINE";
    case registry::Hive::Users:
      return L"HKEY_USERS";
  }
  // Reached only for a Hive value outside the four named enumerators, such as an integer cast to
  // Hive.
  return L"?";
}

std::wstring BytesText(const std::uint8_t* data, std::size_t size) {
  // Values longer than 64 bytes print only their length, so a 100-byte value gives "100 bytes".
  // Shorter ones print two lowercase hex digits per byte, so {0x01, 0xAB} gives "01ab" and an
  // empty value gives an empty string.
  if (size > 64) return std::to_wstring(size) + L" bytes";
  std::wstring out;
  // Two hex digits plus the terminator fit in 4 wide chars, because each byte cast to unsigned is
  // at most 0xff.
  wchar_t hex[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::swprintf(hex, 4, L"%02x", static_cast<unsigned>(data[i]));
    out += hex;
  }
  return out;
}

}  // namespace

std::wstring PathText(registry::Hive hive, std::wstring_view key) {
  std::wstring out = HiveText(hive);
  // An empty key gives the bare hive name, such as "HKEY_USERS", with no trailing backslash.
  if (!key.empty()) out += L'\\';
  out += key;
  return out;
}

std::wstring PathText(const registry::ValuePath& p) {
  // The value name always follows a backslash, so an empty name leaves the text ending in '\'.
  return PathText(p.hive, p.key) + L'\\' + p.value;
}

std::wstring CreateLine(registry::Hive hive, std::wstring_view key) {
  return L"create " + PathText(hive, key);
}

std::wstring SetLine(const registry::ValuePath& at, std::uint32_t type, const std::uint8_t* data,
                     std::size_t size) {
  return L"set " + PathText(at) + L" type=" + std::to_wstring(type) + L" " + BytesText(data, size);
}

std::wstring DeleteLine(const registry::ValuePath& at) {
  return L"delete " + PathText(at);
}

std::vector<std::wstring> ChangeLines(const std::vector<registry::RecordedOp>& ops) {
  using Kind = registry::RecordedOp::Kind;
  std::vector<std::wstring> lines;
  for (const auto& op : ops) {
    // Only the set and delete branches use `at`; ops of any other kind, such as QueryValue, add no
    // line.
    const registry::ValuePath at{op.hive, op.key, op.name};
    if (op.kind == Kind::CreateKey) {
      lines.push_back(CreateLine(op.hive, op.key));
    } else if (op.kind == Kind::SetValue) {
      lines.push_back(SetLine(at, op.type, op.data.data(), op.data.size()));
    } else if (op.kind == Kind::DeleteValue) {
      lines.push_back(DeleteLine(at));
    }
  }
  return lines;
}

Paths ReadPaths(const std::vector<registry::RecordedOp>& ops) {
  Paths paths;
  for (const auto& op : ops) {
    if (op.kind != registry::RecordedOp::Kind::QueryValue) continue;
    registry::ValuePath at{op.hive, op.key, op.name};
    auto folded = base::FoldedAscii(PathText(at));
    // try_emplace keeps the first spelling, so a later read that differs only in ASCII case leaves
    // the stored ValuePath unchanged.
    paths.try_emplace(std::move(folded), std::move(at));
  }
  return paths;
}

SweepResult LoadEveryPage(registry::Store& data, Before before) {
  registry::MemoryStore elsewhere;
  // For AllChecked the recorder starts on the local scratch store, so the writes made by setting
  // the marks never reach `data`.
  registry::RecordingStore recorder(
      before == Before::AllChecked ? static_cast<registry::Store&>(elsewhere) : data);
  registry::Gateway gateway(recorder);
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  const auto pages = tweaks::MakePages(context);

  if (before == Before::AllChecked) {
    // Set as code sets them: each handler runs, and writes into the scratch store.
    for (const auto& page : pages) tweaks::SetEveryMark(*page, true);
  }
  // Retargeting and then clearing leaves only the calls that Load() makes against `data` in the
  // result; the mark-setting calls are discarded.
  recorder.Retarget(data);
  recorder.Clear();
  for (const auto& page : pages) page->Load();
  return {ReadPaths(recorder.ops()), ChangeLines(recorder.ops())};
}

void MemorySeeder::Put(const registry::ValuePath& at, const registry::RawValue& value) {
  store_.Put(at.hive, at.key, at.value, value);
}

void MemorySeeder::Remove(const registry::ValuePath& at) {
  (void)store_.DeleteValue(at.hive, at.key, at.value);
}

std::optional<registry::RawValue> MemorySeeder::Get(const registry::ValuePath& at) {
  return store_.Get(at.hive, at.key, at.value);
}

// Unlike the base default, this always returns a list, which is empty when nothing changed.
std::optional<std::vector<std::wstring>> MemorySeeder::TakeJournal() {
  std::vector<std::wstring> lines;
  for (const auto& c : store_.journal()) {
    const registry::ValuePath at{c.hive, c.key, c.name};
    switch (c.op) {
      case registry::MemoryStore::Op::CreateKey:
        lines.push_back(CreateLine(c.hive, c.key));
        break;
      case registry::MemoryStore::Op::SetValue:
        lines.push_back(SetLine(at, c.value.type, c.value.data.data(), c.value.data.size()));
        break;
      case registry::MemoryStore::Op::DeleteValue:
        lines.push_back(DeleteLine(at));
        break;
    }
  }
  // Clearing the journal means the next call reports only later changes.
  store_.ClearJournal();
  return lines;
}

void SeedAll(Seeder& seeder, const Paths& paths, const std::optional<registry::RawValue>& value) {
  for (const auto& [folded, at] : paths) {
    if (value) {
      seeder.Put(at, *value);
    } else {
      seeder.Remove(at);
    }
  }
}

Paths PathsTheLoadersRead(const std::optional<registry::RawValue>& value) {
  Paths paths;
  // Each round seeds a fresh store with every path found so far, so a loader that builds a path
  // from a value it read can reach it. Round 0 seeds nothing and finds A. Round 1 seeds A and
  // finds B derived from it. Round 2 finds nothing new and returns. At most 8 rounds run.
  for (int round = 0; round < 8; ++round) {
    MemorySeeder seeder;
    SeedAll(seeder, paths, value);
    const auto seen = LoadEveryPage(seeder.store(), Before::AsBuilt).queried;
    const std::size_t known = paths.size();
    paths.insert(seen.begin(), seen.end());
    // insert skips folded keys already present, so an unchanged size means no new path appeared.
    if (paths.size() == known) return paths;
  }
  // Thrown only when all 8 rounds each added at least one path.
  throw std::runtime_error("the loaders keep reading new paths");
}

}  // namespace mf::test
