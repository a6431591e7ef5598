// Times the gateway and every page's loader against the real registry, each beside raw
// Win32 loops over the very same values and beside the automation-object mechanism (one
// WScript.Shell object created, called by name and released for every value), and prints
// the ratios. Nothing here fails on a figure: a missed goal is printed, not returned.
//
//   registry_bench.exe [--runs N]
//
// The values come from the pages themselves: each loader runs once over a store that
// records every call, and the raw loops replay exactly those calls.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operations/export_settings.h"
#include "page_recording.h"
#include "raw_registry_win32.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/recording_store.h"
#include "registry/win32_root_win32.h"
#include "registry/win32_store.h"
#include "tweaks/setting_access.h"
#include "tweaks/settings_index.h"

namespace {

using mf::bench::NowMs;
using mf::bench::RawCreateKey;
using mf::bench::RawDelete;
using mf::bench::RawReplay;
using mf::bench::RawSet;
using mf::bench::RecordedOp;
using mf::registry::Hive;

constexpr double kGoal = 1.2;
// --- The automation-object mechanism: per value, the ProgID is looked up, a WScript.Shell
// object is created, the method is looked up by name, called, and the object released.

class BStr {
 public:
  explicit BStr(const std::wstring& s)
      : s_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  BStr(const BStr&) = delete;
  BStr& operator=(const BStr&) = delete;
  BStr(BStr&& other) noexcept : s_(other.s_) { other.s_ = nullptr; }
  ~BStr() { SysFreeString(s_); }
  [[nodiscard]] BSTR get() const { return s_; }

 private:
  BSTR s_;
};

// args are in call order; IDispatch wants them last first.
HRESULT CallShell(const wchar_t* method, std::vector<VARIANT> args, VARIANT* result) {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(L"WScript.Shell", &clsid);
  if (FAILED(hr)) return hr;
  IDispatch* shell = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                        reinterpret_cast<void**>(&shell));
  if (FAILED(hr)) return hr;
  LPOLESTR name = const_cast<LPOLESTR>(method);
  DISPID id = 0;
  hr = shell->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(hr)) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO info{};
    hr = shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, &info,
                       nullptr);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  shell->Release();
  return hr;
}

VARIANT StringArg(BSTR s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = s;  // borrowed: the caller keeps the string
  return v;
}

VARIANT IntArg(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

HRESULT ShellRead(BSTR path, VARIANT* value) {
  return CallShell(L"RegRead", {StringArg(path)}, value);
}

HRESULT ShellRead(BSTR path) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr = ShellRead(path, &value);
  VariantClear(&value);
  return hr;
}

// The types the pages write: REG_DWORD and REG_SZ. Anything else goes the raw way, as it
// would have to without the shell object.
struct ShellWrite {
  BStr path;
  std::unique_ptr<BStr> text;  // REG_SZ
  LONG number = 0;             // REG_DWORD
  bool dword = false;
};

void ShellWriteValue(const ShellWrite& w, BSTR dword_type) {
  VARIANT ignored;
  VariantInit(&ignored);
  if (w.dword) {
    CallShell(L"RegWrite", {StringArg(w.path.get()), IntArg(w.number), StringArg(dword_type)},
              &ignored);
  } else {
    CallShell(L"RegWrite", {StringArg(w.path.get()), StringArg(w.text->get())}, &ignored);
  }
  VariantClear(&ignored);
}

// Replays a recording with the old mechanism: values through the shell object, keys
// created and values deleted with the registry functions, as that design did.
class ShellReplay {
 public:
  explicit ShellReplay(const std::vector<RecordedOp>& ops) : ops_(ops), dword_(L"REG_DWORD") {
    for (const auto& op : ops_) {
      const std::wstring path = mf::bench::TextPath(op);
      if (op.kind == RecordedOp::Kind::QueryValue) {
        reads_.emplace_back(path);
      } else if (op.kind == RecordedOp::Kind::SetValue) {
        ShellWrite w{BStr(path), nullptr, 0, false};
        if (op.type == REG_DWORD && op.data.size() == 4) {
          w.dword = true;
          std::memcpy(&w.number, op.data.data(), 4);
        } else if (op.type == REG_SZ) {
          std::wstring text(op.data.size() / 2, L'\0');
          std::memcpy(text.data(), op.data.data(), text.size() * 2);
          if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
          w.text = std::make_unique<BStr>(text);
        }
        writes_.push_back(std::move(w));
      }
    }
  }

  void Run() const {
    std::size_t read = 0;
    std::size_t write = 0;
    for (const auto& op : ops_) {
      switch (op.kind) {
        case RecordedOp::Kind::CreateKey:
          RawCreateKey(op);
          break;
        case RecordedOp::Kind::QueryValue:
          ShellRead(reads_[read++].get());
          break;
        case RecordedOp::Kind::SetValue: {
          const ShellWrite& w = writes_[write++];
          if (w.dword || w.text) {
            ShellWriteValue(w, dword_.get());
          } else {
            RawSet(op, op.type, op.data.data(), static_cast<DWORD>(op.data.size()));
          }
          break;
        }
        case RecordedOp::Kind::DeleteValue:
          RawDelete(op);
          break;
      }
    }
  }

 private:
  const std::vector<RecordedOp>& ops_;
  BStr dword_;
  std::vector<BStr> reads_;
  std::vector<ShellWrite> writes_;
};

// Whether WScript.Shell works here: a DWORD written through it must read back through it.
// Returns the empty text when it does, otherwise what went wrong.
std::string ProbeShell() {
  const std::wstring key = L"Software\\MarrowfenBench";
  const std::wstring path = L"HKEY_CURRENT_USER\\" + key + L"\\Probe";
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(L"WScript.Shell", &clsid);
  char text[160];
  if (FAILED(hr)) {
    std::snprintf(text, sizeof text, "CLSIDFromProgID(\"WScript.Shell\") failed, 0x%08lX",
                  static_cast<unsigned long>(hr));
    return text;
  }
  IDispatch* shell = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                        reinterpret_cast<void**>(&shell));
  if (FAILED(hr)) {
    std::snprintf(text, sizeof text, "CoCreateInstance of WScript.Shell failed, 0x%08lX",
                  static_cast<unsigned long>(hr));
    return text;
  }
  shell->Release();
  const BStr bpath(path);
  const BStr type(L"REG_DWORD");
  VARIANT ignored;
  VariantInit(&ignored);
  hr = CallShell(L"RegWrite", {StringArg(bpath.get()), IntArg(7), StringArg(type.get())}, &ignored);
  VariantClear(&ignored);
  if (FAILED(hr)) {
    std::snprintf(text, sizeof text, "RegWrite failed, 0x%08lX", static_cast<unsigned long>(hr));
    return text;
  }
  VARIANT value;
  VariantInit(&value);
  hr = ShellRead(bpath.get(), &value);
  const bool seven =
      SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4)) && value.lVal == 7;
  VariantClear(&value);
  RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  if (FAILED(hr)) {
    std::snprintf(text, sizeof text, "RegRead failed, 0x%08lX", static_cast<unsigned long>(hr));
    return text;
  }
  if (!seven) return "RegRead did not return the DWORD RegWrite stored";
  return {};
}

// --- The harness: contenders run in turn, round after round, so that a slow spell of the
// machine falls on all of them alike; each one's figure is the median of its rounds. The
// first of each round changes from round to round: whoever runs right after the heavy
// automation calls meets colder caches, and that should not always be the same one.

struct Contender {
  Contender(std::function<void()> s, std::function<void()> b)
      : setup(std::move(s)), body(std::move(b)) {}
  std::function<void()> setup;  // untimed, before each round
  std::function<void()> body;   // timed
  std::vector<double> ms;
  [[nodiscard]] double median() const { return mf::bench::Median(ms); }
};

void Race(std::vector<Contender*> contenders, int runs) {
  for (int round = -1; round < runs; ++round) {  // round -1 warms up and is not kept
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      Contender* c = contenders[(k + static_cast<std::size_t>(round + 1)) % contenders.size()];
      if (c->setup) c->setup();
      const double start = NowMs();
      c->body();
      const double took = NowMs() - start;
      if (round >= 0) c->ms.push_back(took);
    }
  }
}

struct Row {
  std::string what;
  std::string ops;
  double ours = 0;
  double raw = 0;
  double shell = 0;  // 0: not measured
};

std::vector<Row> g_rows;
bool g_shell = false;

void PrintRow(const Row& r) {
  const double ratio = r.ours / r.raw;
  std::printf("%-28s %-22s %8.2f %8.2f %6.2f %-6s", r.what.c_str(), r.ops.c_str(), r.ours, r.raw,
              ratio, ratio <= kGoal ? "met" : "MISSED");
  if (r.shell > 0) std::printf(" %9.2f %8.1fx", r.shell, r.shell / r.ours);
  std::printf("\n");
  std::fflush(stdout);
  g_rows.push_back(r);
}

std::string Describe(const mf::bench::OpCounts& c) {
  std::string s;
  auto add = [&s](std::size_t n, const char* what) {
    if (n == 0) return;
    if (!s.empty()) s += ' ';
    s += std::to_string(n) + what;
  };
  add(c.creates, "C");
  add(c.reads, "R");
  add(c.writes, "W");
  add(c.deletes, "D");
  return s;
}

int ParseRuns(int argc, char** argv) {
  int runs = 15;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  return runs < 1 ? 1 : runs;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = ParseRuns(argc, argv);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::printf("COM could not be initialised\n");
    return 1;
  }
  mf::registry::Win32Store store;
  mf::registry::Gateway gateway(store);

  const std::string shell_problem = ProbeShell();
  g_shell = shell_problem.empty();

  // Two showings let the loaders' write-backs settle; the third is the one replayed.
  (void)mf::bench::RecordPageLoads(store);
  (void)mf::bench::RecordPageLoads(store);
  const auto pages = mf::bench::RecordPageLoads(store);
  const auto values = mf::bench::DistinctReads(pages);

  std::printf("Registry benchmark against the real registry: median of %d rounds, in ms.\n", runs);
  std::printf("ops: C key creations, R value reads, W value writes, D value deletions.\n");
  if (!g_shell) {
    std::printf("WScript.Shell is not available here (%s): raw Win32 loops only.\n",
                shell_problem.c_str());
  }
  std::printf("%-28s %-22s %8s %8s %6s %-6s", "what", "ops", "ours", "raw", "ratio", "<=1.2");
  if (g_shell) std::printf(" %9s %9s", "WSH", "WSH/ours");
  std::printf("\n");

  std::vector<mf::registry::ValuePath> paths;
  for (const auto& v : values) paths.push_back({v.hive, v.key, v.name});

  // The gateway's write: one DWORD into each value that any page reads.
  {
    std::vector<RecordedOp> writes;
    for (const auto& v : values) {
      RecordedOp w = v;
      w.kind = RecordedOp::Kind::SetValue;
      w.type = REG_DWORD;
      w.data = {1, 0, 0, 0};
      writes.push_back(std::move(w));
    }
    Contender ours{nullptr, [&] {
                     for (const auto& p : paths) (void)gateway.WriteDwordValue(p, 1);
                   }};
    Contender raw{nullptr, [&] { RawReplay(writes); }};
    const ShellReplay shell_writes(writes);
    Contender shell{nullptr, [&] { shell_writes.Run(); }};
    std::vector<Contender*> all{&ours, &raw};
    if (g_shell) all.push_back(&shell);
    Race(all, runs);
    PrintRow({"gateway WriteDwordValue", std::to_string(writes.size()) + "W", ours.median(),
              raw.median(), g_shell ? shell.median() : 0});
  }

  // The gateway's read: the same values, now all present.
  {
    std::vector<RecordedOp> reads(values.begin(), values.end());
    std::size_t sink = 0;
    Contender ours{nullptr, [&] {
                     for (const auto& p : paths) sink += gateway.ReadValueText(p).size();
                   }};
    Contender raw{nullptr, [&] { RawReplay(reads); }};
    const ShellReplay shell_reads(reads);
    Contender shell{nullptr, [&] { shell_reads.Run(); }};
    std::vector<Contender*> all{&ours, &raw};
    if (g_shell) all.push_back(&shell);
    Race(all, runs);
    PrintRow({"gateway ReadValueText", std::to_string(reads.size()) + "R", ours.median(),
              raw.median(), g_shell ? shell.median() : 0});
    if (sink == 0) std::printf("(no value read back any text)\n");
  }

  // The values have changed: let the loaders settle again and record what they now do.
  (void)mf::bench::RecordPageLoads(store);
  (void)mf::bench::RecordPageLoads(store);
  const auto settled = mf::bench::RecordPageLoads(store);

  // Each loader on freshly built pages, as on the window's first showing of the page.
  for (std::size_t i = 0; i < settled.size(); ++i) {
    const auto& recording = settled[i];
    std::unique_ptr<mf::bench::PageSet> fresh;
    Contender ours{[&] {
                     fresh.reset();
                     fresh = std::make_unique<mf::bench::PageSet>(store);
                   },
                   [&] { fresh->page(i).Load(); }};
    Contender raw{nullptr, [&] { RawReplay(recording.ops); }};
    const ShellReplay shell_replay(recording.ops);
    Contender shell{nullptr, [&] { shell_replay.Run(); }};
    std::vector<Contender*> all{&ours, &raw};
    if (g_shell) all.push_back(&shell);
    Race(all, runs);
    PrintRow({"load " + mf::bench::Narrow(recording.caption),
              Describe(mf::bench::Count(recording.ops)), ours.median(), raw.median(),
              g_shell ? shell.median() : 0});
  }

  // A full export: every value of every setting read, and the .reg file made of them,
  // beside a raw loop of the same reads.
  {
    mf::registry::RecordingStore recorder(store);
    mf::registry::Gateway recorded(recorder);
    (void)mf::operations::ExportSettings(recorded);
    const std::vector<RecordedOp> reads = recorder.ops();
    std::size_t sink = 0;
    Contender ours{nullptr, [&] { sink += mf::operations::ExportSettings(gateway).bytes.size(); }};
    Contender raw{nullptr, [&] { RawReplay(reads); }};
    Race({&ours, &raw}, runs);
    PrintRow(
        {"export every setting", Describe(mf::bench::Count(reads)), ours.median(), raw.median()});
    if (sink == 0) std::printf("(the export made no file)\n");
  }

  // Undo of a whole page's changes: every setting of the IE Control Panel page switched
  // (untimed), then the journal's undo, beside a raw loop making the undo's writes and
  // deletions.
  {
    const auto change_page = [](mf::registry::Store& via) {
      mf::bench::SwitchPage(via, mf::tweaks::PageId::IEControlPanel);
    };
    mf::registry::RecordingStore recorder(store);
    std::vector<RecordedOp> undo_ops;
    {
      mf::registry::Journal journal(recorder);
      change_page(journal);
      recorder.Clear();
      (void)journal.Undo();
      undo_ops = recorder.ops();
    }
    std::unique_ptr<mf::registry::Journal> journal;
    Contender ours{[&] {
                     journal = std::make_unique<mf::registry::Journal>(store);
                     change_page(*journal);
                   },
                   [&] { (void)journal->Undo(); }};
    Contender raw{[&] { change_page(store); }, [&] { RawReplay(undo_ops); }};
    Race({&ours, &raw}, runs);
    PrintRow({"undo a page's changes", Describe(mf::bench::Count(undo_ops)), ours.median(),
              raw.median()});
  }

  // Each page shown over values of 16 MiB: a value that large is not read, so the page
  // shows in about the time of a normal showing (goal: under 100 ms). One page at a time,
  // to keep the registry's memory in bounds.
  std::printf("\n%-28s %8s  (goal: under 100 ms)\n", "page shown, values at 16 MiB", "ms");
  {
    const std::vector<std::uint8_t> huge(std::size_t{16} << 20, 'z');
    for (std::size_t i = 0; i < settled.size(); ++i) {
      const auto page_values = mf::bench::DistinctReads({settled[i]});
      for (const auto& v : page_values) {
        (void)store.SetValue(v.hive, v.key, v.name, mf::registry::ValueType::String, huge.data(),
                             huge.size());
      }
      std::unique_ptr<mf::bench::PageSet> fresh;
      Contender show{[&] {
                       fresh.reset();
                       fresh = std::make_unique<mf::bench::PageSet>(store);
                     },
                     [&] { fresh->page(i).Load(); }};
      Race({&show}, runs);
      std::printf("%-28s %8.2f  %s\n", mf::bench::Narrow(settled[i].caption).c_str(), show.median(),
                  show.median() < 100 ? "met" : "MISSED");
      std::fflush(stdout);
      for (const auto& v : page_values) {
        const std::uint8_t one[4] = {1, 0, 0, 0};
        (void)store.SetValue(v.hive, v.key, v.name, mf::registry::ValueType::Dword, one, 4);
      }
    }
  }

  int missed = 0;
  for (const auto& r : g_rows) missed += r.ours / r.raw > kGoal ? 1 : 0;
  std::printf("goal (1.2 times the raw loop or less): %d of %zu met\n",
              static_cast<int>(g_rows.size()) - missed, g_rows.size());
  CoUninitialize();
  return 0;
}
