// A check box bound to a registry value, held as a row of data: one loop writes on click
// and one reads back, for every page.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tweaks/page.h"
#include "tweaks/setting_notes.h"
#include "tweaks/setting_state.h"

namespace mf::tweaks {

enum class Kind {
  DwordDirect,        // DWORD 1 checked, 0 unchecked
  DwordInverted,      // DWORD 0 checked, 1 unchecked
  DwordValued,        // DWORD n checked, m unchecked
  StringYesNo,        // "yes" checked, "no" unchecked
  StringNoYes,        // "no" checked, "yes" unchecked
  StringTextOrEmpty,  // a fixed text checked, the empty string unchecked
  Compound,           // several changes, in a named handler of the page
};

// A value a toggle writes: a DWORD or a string.
struct Stored {
  bool is_string = false;
  std::uint32_t number = 0;
  std::wstring_view text;
};

// A compound toggle's handler: all of its changes take effect, or none. The window, the
// console program and the exports call it alike.
using CompoundHandler = HandlerResult (*)(registry::Gateway& gateway, bool checked);
// A compound toggle's state as its page's loader would show it, read without writing.
using CompoundReader = SettingState (*)(registry::Gateway& gateway);

// The load step of a row its page's loader never reads.
inline constexpr int kNeverRead = INT_MAX;

struct ToggleRow {
  std::wstring_view id;  // the setting's stable id, "page.slug"
  ControlSpec ui;
  Kind kind = Kind::DwordDirect;
  registry::ValueLocation path;  // written on click; empty for Compound
  Stored on;                     // written when checked
  Stored off;                    // written otherwise (unchecked or grayed)
  std::wstring_view checks_text;
  std::wstring_view unchecks_text;
  CompoundHandler compound = nullptr;
  CompoundReader read = nullptr;                         // Compound without read-back texts only
  std::span<const registry::ValueLocation> writes = {};  // Compound only: every value it may change
  SettingNotes notes = {};
  // A DWORD row whose own path is not where Windows reads its setting: the value Windows
  // does read, written after `path` with the same data, both or neither. Never read back.
  registry::ValueLocation also = {};
  // Where the loader reads the row back, when not at `path` (the same value spelt otherwise,
  // or a compound row's own value).
  registry::ValueLocation read_path = {};
  // Its step in its page's load order; steps of the same number go in display order, and
  // kNeverRead is a row the loader never reads.
  int load = 0;
  // A second value the loader reads into the box later, at step `second_load`: its texts
  // override what the first read showed.
  registry::ValueLocation second_read = {};
  int second_load = 0;

  // The same row with its notes.
  [[nodiscard]] constexpr ToggleRow With(SettingNotes n) const {
    ToggleRow row = *this;
    row.notes = n;
    return row;
  }
  // The same row, also writing `where_read` (see `also`).
  [[nodiscard]] constexpr ToggleRow AlsoWriting(registry::ValueLocation where_read) const {
    ToggleRow row = *this;
    row.also = where_read;
    return row;
  }
  // The same row, read at step `step` of its page's loader.
  [[nodiscard]] constexpr ToggleRow LoadAt(int step) const {
    ToggleRow row = *this;
    row.load = step;
    return row;
  }
  // The same row, never read back by its page's loader.
  [[nodiscard]] constexpr ToggleRow NeverRead() const { return LoadAt(kNeverRead); }
  // The same row, read back from `at` rather than from the path it writes.
  [[nodiscard]] constexpr ToggleRow ReadFrom(registry::ValueLocation at) const {
    ToggleRow row = *this;
    row.read_path = at;
    return row;
  }
  // The same row, read back from `at` as `checks` and `unchecks` (a compound row).
  [[nodiscard]] constexpr ToggleRow ReadFrom(registry::ValueLocation at, std::wstring_view checks,
                                             std::wstring_view unchecks) const {
    ToggleRow row = ReadFrom(at);
    row.checks_text = checks;
    row.unchecks_text = unchecks;
    return row;
  }
  // The same row, reading `at` into its box again at step `step` (see second_read).
  [[nodiscard]] constexpr ToggleRow AlsoReadingAt(registry::ValueLocation at, int step) const {
    ToggleRow row = *this;
    row.second_read = at;
    row.second_load = step;
    return row;
  }
  // The same row with what a clean Windows holds for it; after With, which sets every note.
  [[nodiscard]] constexpr ToggleRow CleanState(WindowsDefault d) const {
    ToggleRow row = *this;
    row.notes.windows_default = d;
    return row;
  }
};

constexpr ToggleRow DwordDirect(std::wstring_view id, ControlSpec ui,
                                registry::ValueLocation path) {
  return {id, ui, Kind::DwordDirect, path, {false, 1, {}}, {false, 0, {}}, L"1", L"0"};
}
constexpr ToggleRow DwordInverted(std::wstring_view id, ControlSpec ui,
                                  registry::ValueLocation path) {
  return {id, ui, Kind::DwordInverted, path, {false, 0, {}}, {false, 1, {}}, L"0", L"1"};
}
constexpr ToggleRow DwordValued(std::wstring_view id, ControlSpec ui, registry::ValueLocation path,
                                std::uint32_t on, std::wstring_view on_text, std::uint32_t off,
                                std::wstring_view off_text) {
  return {id, ui, Kind::DwordValued, path, {false, on, {}}, {false, off, {}}, on_text, off_text};
}
constexpr ToggleRow StringYesNo(std::wstring_view id, ControlSpec ui,
                                registry::ValueLocation path) {
  return {id, ui, Kind::StringYesNo, path, {true, 0, L"yes"}, {true, 0, L"no"}, L"yes", L"no"};
}
constexpr ToggleRow StringNoYes(std::wstring_view id, ControlSpec ui,
                                registry::ValueLocation path) {
  return {id, ui, Kind::StringNoYes, path, {true, 0, L"no"}, {true, 0, L"yes"}, L"no", L"yes"};
}
constexpr ToggleRow StringTextOrEmpty(std::wstring_view id, ControlSpec ui,
                                      registry::ValueLocation path, std::wstring_view text) {
  return {id, ui, Kind::StringTextOrEmpty, path, {true, 0, text}, {true, 0, L""}, text, L""};
}
// A row whose handler makes several changes; `writes` lists every value it may change.
constexpr ToggleRow Compound(std::wstring_view id, ControlSpec ui, CompoundHandler handler,
                             CompoundReader read, std::span<const registry::ValueLocation> writes) {
  return {id, ui, Kind::Compound, {}, {}, {}, {}, {}, handler, read, writes};
}
// A compound row read back from one value by texts: see ToggleRow::ReadFrom.
constexpr ToggleRow Compound(std::wstring_view id, ControlSpec ui, CompoundHandler handler,
                             std::span<const registry::ValueLocation> writes) {
  return {id, ui, Kind::Compound, {}, {}, {}, {}, {}, handler, nullptr, writes};
}

// One step of a loader: read `path` through a probe; `checks_text` sets Value 1,
// `unchecks_text` sets Value 0, anything else leaves the box.
struct ReadStep {
  std::wstring_view box;
  registry::ValueLocation path;
  std::wstring_view checks_text;
  std::wstring_view unchecks_text;
};

// Whether the loader reads the row through its texts (every row but a compound one without
// read-back texts, which its reader or its page reads).
constexpr bool ReadsByText(const ToggleRow& row) {
  return row.load != kNeverRead && !row.checks_text.empty();
}

constexpr ReadStep ReadBackOf(const ToggleRow& row) {
  return {row.ui.name, row.read_path.empty() ? row.path : row.read_path, row.checks_text,
          row.unchecks_text};
}
constexpr ReadStep SecondReadOf(const ToggleRow& row) {
  return {row.ui.name, row.second_read, row.checks_text, row.unchecks_text};
}

// The number of read steps of a catalogue: every row read by its texts, and each second read.
constexpr std::size_t CountReadSteps(std::span<const ToggleRow> rows) {
  std::size_t n = 0;
  for (const auto& row : rows) {
    if (ReadsByText(row)) n += row.second_read.empty() ? 1 : 2;
  }
  return n;
}

// A catalogue's read steps in its loader's order (see ToggleRow::load); N is CountReadSteps.
template <std::size_t N>
constexpr std::array<ReadStep, N> ReadStepsOf(std::span<const ToggleRow> rows) {
  std::array<ReadStep, N> steps{};
  std::array<int, N> order{};
  std::size_t n = 0;
  const auto put = [&](const ReadStep& step, int at) {
    // Insertion keeps steps of the same number in display order.
    std::size_t i = n++;
    for (; i > 0 && order[i - 1] > at; --i) {
      steps[i] = steps[i - 1];
      order[i] = order[i - 1];
    }
    steps[i] = step;
    order[i] = at;
  };
  for (const auto& row : rows) {
    if (!ReadsByText(row)) continue;
    put(ReadBackOf(row), row.load);
    if (!row.second_read.empty()) put(SecondReadOf(row), row.second_load);
  }
  return steps;
}

// What the window shows for a row on its page's first showing, read without writing: the
// state of its read-back value, overridden by its second value when that reads as one of
// the row's texts; a compound row without texts, its reader's. A row the loader never reads
// shows the state of its value all the same.
[[nodiscard]] SettingState ReadRow(registry::Gateway& gateway, const ToggleRow& row);

// Writes what a toggle stores for its state.
[[nodiscard]] HandlerResult WriteStored(registry::Gateway& gateway,
                                        const registry::ValueLocation& at, const Stored& value);
// What a click of a row other than Compound writes: its value for `checked` to its path,
// and to `also` when it has one, both or neither.
[[nodiscard]] HandlerResult WriteToggle(registry::Gateway& gateway, const ToggleRow& row,
                                        bool checked);

// The check boxes of one catalogue, wired to their handlers.
class ToggleSet {
 public:
  ToggleSet(std::span<const ToggleRow> rows, PageContext& context);
  ToggleSet(const ToggleSet&) = delete;
  ToggleSet& operator=(const ToggleSet&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return rows_.size(); }
  [[nodiscard]] const ToggleRow& row(std::size_t i) const { return rows_[i]; }
  [[nodiscard]] CheckBox& box(std::size_t i) { return boxes_.at(i); }
  // The box named `name`; an unknown name is a programming error and throws.
  [[nodiscard]] CheckBox& operator[](std::wstring_view name);

  // Reads one step through `probe` and sets the box by its texts. A value too large to be
  // read (see registry::kMaxValueBytes) leaves the box and the probe as they are.
  void Read(const ReadStep& step, TextBox& probe);
  // Reads a Compound row through its reader, with the stored text through `probe`: On sets
  // Value 1, Off Value 0, anything else leaves the box (and, for a value too large to be
  // read, the probe) as it is.
  void ReadState(const ToggleRow& row, TextBox& probe);

 private:
  std::span<const ToggleRow> rows_;
  PageContext& context_;
  std::vector<CheckBox> boxes_;
};

}  // namespace mf::tweaks

namespace mf::tweaks {

// The one check of every page, for static_assert: each control, the rows' boxes and the
// page's `others` alike, has a name and a tab index of its own; only a row of DWORD values
// has a second value (`also`); a second read goes with read-back texts.
constexpr bool UniqueControls(std::span<const ToggleRow> rows,
                              std::span<const ControlSpec> others = {}) {
  for (const auto& row : rows) {
    const bool dwords = row.kind != Kind::Compound && !row.on.is_string && !row.off.is_string;
    if (!row.also.empty() && (!dwords || row.path.empty())) return false;
    if (!row.second_read.empty() && row.checks_text.empty()) return false;
  }
  const std::size_t n = rows.size() + others.size();
  const auto spec = [&](std::size_t i) -> const ControlSpec& {
    return i < rows.size() ? rows[i].ui : others[i - rows.size()];
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (spec(i).name == spec(j).name || spec(i).tab == spec(j).tab) return false;
    }
  }
  return true;
}

}  // namespace mf::tweaks
