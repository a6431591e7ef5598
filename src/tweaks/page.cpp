/*
 * Runs a page's loader and keeps its bindings and load steps sorted. Load creates the keys given
 * to CreateKeysFirst, ignoring any that fail, then runs the steps in order. Bind and AddLoadStep
 * insert after equal entries, so equal tabs or orders keep the order in which they were added.
 * BindToggles chooses how each check box row gets loaded.
 */
#include "tweaks/page.h"

#include <algorithm>

#include "tweaks/toggle.h"

namespace mf::tweaks {

void Page::Load() {
  for (std::wstring_view key : keys_) (void)gateway().CreateRegistryKey(keys_hive_, key);
  for (const LoadStep& step : steps_) step.run();
}

void Page::Bind(const ControlSpec& spec, Control* model) {
  if (model != nullptr) model->Attach(context_.status);
  // upper_bound places the new binding after existing equal tabs. For example, adding tab 75 to
  // tabs 73, 75 and 80 inserts it before 80.
  const auto at =
      std::upper_bound(bindings_.begin(), bindings_.end(), spec.tab,
                       [](int tab, const Binding& binding) { return tab < binding.spec->tab; });
  bindings_.insert(at, {&spec, model});
}

void Page::AddLoadStep(int order, std::function<void()> step) {
  const auto at =
      std::upper_bound(steps_.begin(), steps_.end(), order,
                       [](int n, const LoadStep& existing) { return n < existing.order; });
  steps_.insert(at, {order, std::move(step)});
}

void Page::BindToggles(ToggleSet& boxes, TextBox& probe, TextBox* string_probe,
                       std::initializer_list<OwnLoad> own) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ToggleRow& row = boxes.row(i);
    Bind(row.ui, &boxes.box(i));
    // Rows marked kNeverRead are bound but get no load step.
    if (row.load == kNeverRead) continue;
    const auto mine = std::find_if(own.begin(), own.end(),
                                   [&row](const OwnLoad& o) { return o.box == row.ui.name; });
    if (mine != own.end()) {
      AddLoadStep(row.load, mine->step);
      continue;
    }
    if (!ReadsByText(row)) {
      // The step captures references, so boxes, row and probe must outlive the loader.
      AddLoadStep(row.load, [&boxes, &row, &probe] { boxes.ReadState(row, probe); });
      continue;
    }
    const bool strings = row.on.is_string || row.off.is_string;
    TextBox& through = strings && string_probe != nullptr ? *string_probe : probe;
    AddLoadStep(row.load,
                [&boxes, &through, step = ReadBackOf(row)] { boxes.Read(step, through); });
    if (!row.second_read.empty()) {
      AddLoadStep(row.second_load,
                  [&boxes, &through, step = SecondReadOf(row)] { boxes.Read(step, through); });
    }
  }
}

}  // namespace mf::tweaks
