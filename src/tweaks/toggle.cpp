#include "tweaks/toggle.h"

#include <stdexcept>

namespace mf::tweaks {

HandlerResult WriteStored(registry::Gateway& gateway, std::wstring_view path, const Stored& value) {
  const auto outcome = value.is_string ? gateway.WriteStringValue(path, value.text)
                                       : gateway.WriteDwordValue(path, value.number);
  return ResultOf(outcome, path);
}

ToggleSet::ToggleSet(std::span<const ToggleRow> rows, PageContext& context)
    : rows_(rows), context_(context) {
  boxes_.reserve(rows.size());
  for (const auto& row : rows) boxes_.emplace_back(row.ui.caption);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ToggleRow& row = rows[i];
    CheckBox& box = boxes_[i];
    box.Attach(context.status);
    if (row.kind == Kind::Compound) {
      box.on_click = [&context, &box, handler = row.compound] {
        return handler(context, box.checked());
      };
    } else {
      box.on_click = [&context, &box, &row] {
        return WriteStored(context.gateway, row.path, box.checked() ? row.on : row.off);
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
  if (probe.text() == step.checks_text) {
    target.Set(1);
  } else if (probe.text() == step.unchecks_text) {
    target.Set(0);
  }
}

}  // namespace mf::tweaks
