/*
 * Turns toggle rows into registry writes and read-backs. A click reaches WriteToggle, or a
 * compound handler, through the box's on_click. Loaders call Read for each ReadStep, or ReadState
 * for a compound row; both match the stored text against the row's texts and set the box. ReadRow
 * works out the same state without touching any control. ToggleSet keeps one CheckBox per row in
 * row order, so box i belongs to row i.
 */
#include "tweaks/toggle.h"

#include <stdexcept>

#include "registry/value_text.h"
#include "tweaks/change_set.h"

namespace mf::tweaks {

HandlerResult WriteStored(registry::Gateway& gateway, const registry::ValueLocation& at,
                          const Stored& value) {
  const auto outcome = value.is_string ? gateway.WriteStringValue(at, value.text)
                                       : gateway.WriteDwordValue(at, value.number);
  return ResultOf(outcome, at);
}

HandlerResult WriteToggle(registry::Gateway& gateway, const ToggleRow& row, bool checked) {
  const Stored& value = checked ? row.on : row.off;
  // Without `also` there is one write, of a string or a DWORD; UniqueControls allows `also` only
  // on DWORD rows, so the ChangeSet below writes numbers only.
  if (row.also.empty()) return WriteStored(gateway, row.path, value);
  // Both DWORD writes go through one ChangeSet, so Finish reports them as one change: both take
  // effect or neither.
  ChangeSet changes(gateway);
  changes.WriteDword(row.path, value.number);
  changes.WriteDword(row.also, value.number);
  return changes.Finish();
}

SettingState ReadRow(registry::Gateway& gateway, const ToggleRow& row) {
  if (row.checks_text.empty()) return row.read(gateway);
  const ReadStep first = ReadBackOf(row);
  SettingState state = ReadToggleValue(gateway, first.path, first.checks_text, first.unchecks_text);
  if (row.second_read.empty()) return state;
  SettingState second =
      ReadToggleValue(gateway, row.second_read, row.checks_text, row.unchecks_text);
  // A second value that holds neither text (Other or Unreadable) leaves the first read's state in
  // place.
  const bool decides = second.kind == StateKind::On || second.kind == StateKind::Off;
  return decides ? second : state;
}

ToggleSet::ToggleSet(std::span<const ToggleRow> rows, PageContext& context)
    : rows_(rows), context_(context) {
  // Reserving first stops boxes_ from reallocating, so the &box each on_click captures below stays
  // valid.
  boxes_.reserve(rows.size());
  for (const auto& row : rows) boxes_.emplace_back(row.ui.caption);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ToggleRow& row = rows[i];
    CheckBox& box = boxes_[i];
    box.Attach(context.status);
    if (row.kind == Kind::Compound) {
      box.on_click = [&context, &box, handler = row.compound] {
        return handler(context.gateway, box.checked());
      };
    } else {
      // The row is captured by reference, so the span's rows must outlive this set.
      box.on_click = [&context, &box, &row] {
        return WriteToggle(context.gateway, row, box.checked());
      };
    }
  }
}

CheckBox& ToggleSet::operator[](std::wstring_view name) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].ui.name == name) return boxes_[i];
  }
  throw std::out_of_range("no such check box");
}

void ToggleSet::Read(const ReadStep& step, TextBox& probe) {
  CheckBox& target = (*this)[step.box];
  auto read = context_.gateway.ReadText(step.path);
  // A value too large to read is neither of the box's texts, nor the empty one.
  if (read.outcome.error == registry::error::kMoreData) return;
  probe.Set(read.text);
  // The comparison uses what the probe holds after Set; text matching neither leaves the box as it
  // was.
  if (probe.text() == step.checks_text) {
    target.Set(1);
  } else if (probe.text() == step.unchecks_text) {
    target.Set(0);
  }
}

void ToggleSet::ReadState(const ToggleRow& row, TextBox& probe) {
  CheckBox& target = (*this)[row.ui.name];
  const SettingState state = row.read(context_.gateway);
  if (state.kind == StateKind::Unreadable && state.error.error == registry::error::kMoreData)
    return;
  // Only an Other state puts the stored value in the probe; On, Off and an unreadable value clear
  // it.
  probe.Set(state.kind == StateKind::Other ? registry::ValueText(state.raw) : std::wstring());
  if (state.kind == StateKind::On) {
    target.Set(1);
  } else if (state.kind == StateKind::Off) {
    target.Set(0);
  }
}

}  // namespace mf::tweaks
