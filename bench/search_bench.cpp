// The find box's search, natively: every keystroke of typing a query searches every setting
// again, and must stay well under a millisecond. The texts come from the committed string
// table, as the programs have them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "explain/setting_search.h"
#include "support/string_table.h"

namespace {

const mf::explain::TableTexts& Texts() {
  static const mf::explain::TableTexts texts = [] {
    auto loaded = mf::explain::LoadStringTable(MF_SETTINGS_TEXT_RC, MF_SETTINGS_TEXT_IDS);
    if (!loaded) std::fprintf(stderr, "search bench: the string table could not be read\n");
    return mf::explain::TableTexts(loaded ? std::move(*loaded) : mf::explain::StringMap{});
  }();
  return texts;
}

// What the box holds after each keystroke of typing these queries.
std::vector<std::wstring> Keystrokes() {
  std::vector<std::wstring> out;
  for (const std::wstring query : {L"disable task manager", L"R\u00e9gistry", L"btn_back",
                                   L"policies\\explorer\\noclose", L"xyzzy"}) {
    for (std::size_t n = 1; n <= query.size(); ++n) out.push_back(query.substr(0, n));
  }
  return out;
}

void FindPerKeystroke(benchmark::State& state) {
  const mf::explain::SettingSearch search(Texts());
  const std::vector<std::wstring> keys = Keystrokes();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(search.Find(keys[i]));
    i = (i + 1) % keys.size();
  }
  state.SetLabel("one keystroke: every setting searched");
}
BENCHMARK(FindPerKeystroke)->Unit(benchmark::kMicrosecond);

// Made once, when the box opens: every setting's texts read and folded.
void MakeSearch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mf::explain::SettingSearch(Texts()));
}
BENCHMARK(MakeSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
