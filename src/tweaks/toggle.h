// A check box bound to a registry value, held as a row of data: one loop writes on click
// and one reads back, for every page.
#pragma once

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

// A compound toggle's handler: all of its changes take effect, or none.
using CompoundHandler = HandlerResult (*)(PageContext& context, bool checked);
// A compound toggle's state as its page's loader would show it, read without writing.
using CompoundReader = SettingState (*)(registry::Gateway& gateway);

struct ToggleRow {
  std::wstring_view id;  // the setting's stable id, "page.slug"
  ControlSpec ui;
  Kind kind = Kind::DwordDirect;
  std::wstring_view path;  // written on click; empty for Compound
  Stored on;               // written when checked
  Stored off;              // written otherwise (unchecked or grayed)
  std::wstring_view checks_text;
  std::wstring_view unchecks_text;
  CompoundHandler compound = nullptr;
  CompoundReader read = nullptr;                   // Compound only
  std::span<const std::wstring_view> writes = {};  // Compound only: every value it may change
  SettingNotes notes = {};
  // A DWORD row whose own path is not where Windows reads its setting: the value Windows
  // does read, written after `path` with the same data, both or neither. Never read back.
  std::wstring_view also = {};

  // The same row with its notes.
  [[nodiscard]] constexpr ToggleRow With(SettingNotes n) const {
    ToggleRow row = *this;
    row.notes = n;
    return row;
  }
  // The same row, also writing `read_path` (see `also`).
  [[nodiscard]] constexpr ToggleRow AlsoWriting(std::wstring_view read_path) const {
    ToggleRow row = *this;
    row.also = read_path;
    return row;
  }
  // The same row with what a clean Windows holds for it; after With, which sets every note.
  [[nodiscard]] constexpr ToggleRow CleanState(WindowsDefault d) const {
    ToggleRow row = *this;
    row.notes.windows_default = d;
    return row;
  }
};

constexpr ToggleRow DwordDirect(std::wstring_view id, ControlSpec ui, std::wstring_view path) {
  return {id, ui, Kind::DwordDirect, path, {false, 1, {}}, {false, 0, {}}, L"1", L"0"};
}
constexpr ToggleRow DwordInverted(std::wstring_view id, ControlSpec ui, std::wstring_view path) {
  return {id, ui, Kind::DwordInverted, path, {false, 0, {}}, {false, 1, {}}, L"0", L"1"};
}
constexpr ToggleRow DwordValued(std::wstring_view id, ControlSpec ui, std::wstring_view path,
                                std::uint32_t on, std::wstring_view on_text, std::uint32_t off,
                                std::wstring_view off_text) {
  return {id, ui, Kind::DwordValued, path, {false, on, {}}, {false, off, {}}, on_text, off_text};
}
constexpr ToggleRow StringYesNo(std::wstring_view id, ControlSpec ui, std::wstring_view path) {
  return {id, ui, Kind::StringYesNo, path, {true, 0, L"yes"}, {true, 0, L"no"}, L"yes", L"no"};
}
constexpr ToggleRow StringNoYes(std::wstring_view id, ControlSpec ui, std::wstring_view path) {
  return {id, ui, Kind::StringNoYes, path, {true, 0, L"no"}, {true, 0, L"yes"}, L"no", L"yes"};
}
constexpr ToggleRow StringTextOrEmpty(std::wstring_view id, ControlSpec ui, std::wstring_view path,
                                      std::wstring_view text) {
  return {id, ui, Kind::StringTextOrEmpty, path, {true, 0, text}, {true, 0, L""}, text, L""};
}
// A row whose handler makes several changes; `writes` lists every value it may change.
constexpr ToggleRow Compound(std::wstring_view id, ControlSpec ui, CompoundHandler handler,
                             CompoundReader read, std::span<const std::wstring_view> writes) {
  return {id, ui, Kind::Compound, {}, {}, {}, {}, {}, handler, read, writes};
}

// One step of a loader: read `path` through a probe; `checks_text` sets Value 1,
// `unchecks_text` sets Value 0, anything else leaves the box.
struct ReadStep {
  std::wstring_view box;
  std::wstring_view path;
  std::wstring_view checks_text;
  std::wstring_view unchecks_text;
};

constexpr ReadStep ReadBackOf(const ToggleRow& row) {
  return {row.ui.name, row.path, row.checks_text, row.unchecks_text};
}

// Writes what a toggle stores for its state.
[[nodiscard]] HandlerResult WriteStored(registry::Gateway& gateway, std::wstring_view path,
                                        const Stored& value);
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

// For static_assert over a catalogue: names and tab indexes are unique, and only a row of
// DWORD values has a second value (`also`).
constexpr bool UniqueNamesAndTabs(std::span<const ToggleRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].also.empty() && (rows[i].kind == Kind::Compound || rows[i].on.is_string ||
                                  rows[i].off.is_string || rows[i].path.empty())) {
      return false;
    }
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].ui.name == rows[j].ui.name || rows[i].ui.tab == rows[j].ui.tab) return false;
    }
  }
  return true;
}

}  // namespace mf::tweaks
