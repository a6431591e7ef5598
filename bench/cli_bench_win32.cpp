// The console program's figures under Wine, against the real registry:
//   - `apply` of a profile that changes every setting, in process, beside a raw Win32 loop
//     that makes exactly the same writes and deletions (goal: 1.2 times the raw loop or less);
//   - marrowfen-cli.exe from process start to exit beside the least console program
//     (bench/least_console_win32.cpp; goal: 1.5 times or less).
// Each pair runs in turns, and each figure is the median of its rounds. Nothing here fails
// on a figure: a missed goal is printed, not returned.
//
//   cli_bench.exe [--runs N] --cli PATH --least PATH
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/win32_environment.h"
#include "formats/profile.h"
#include "formats/utf8.h"
#include "operations/files.h"
#include "page_recording.h"
#include "raw_registry_win32.h"
#include "registry/recording_store.h"
#include "registry/win32_store.h"
#include "tweaks/settings_index.h"

namespace {

using mf::bench::NowMs;
using mf::bench::RawQuery;
using mf::bench::RawReplay;
using mf::bench::RecordedOp;

// Runs the bodies in turns, `runs` kept rounds after one warm-up round, and keeps each one's
// times. Who goes first changes from round to round.
struct Times {
  double median = 0;
  double fastest = 0;
};

std::vector<Times> Race(const std::vector<std::function<void()>>& bodies, int runs) {
  std::vector<std::vector<double>> ms(bodies.size());
  for (int round = -1; round < runs; ++round) {
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(round + 1)) % bodies.size();
      const double start = NowMs();
      bodies[i]();
      if (round >= 0) ms[i].push_back(NowMs() - start);
    }
  }
  std::vector<Times> times;
  for (auto& m : ms) times.push_back({mf::bench::Median(m), *std::min_element(m.begin(), m.end())});
  return times;
}

// --- The console program in process, its text thrown away.

class Discard final : public mf::cli::Console {
 public:
  void Out(std::wstring_view) override {}
  void Err(std::wstring_view text) override { last_error.assign(text); }
  std::wstring last_error;
};

int RunCli(mf::registry::Store& store, mf::cli::Win32Environment& environment,
           std::vector<std::wstring> args, Discard& console) {
  mf::cli::Context context{store, console, environment};
  return mf::cli::Run(args, context);
}

int RunCli(mf::registry::Store& store, std::vector<std::wstring> args, Discard& console) {
  mf::cli::Win32Environment environment;
  return RunCli(store, environment, std::move(args), console);
}

// As marrowfen-cli.exe runs: over a store of its own that keeps the run's keys open, and
// checks the rights through it.
int RunCli(std::vector<std::wstring> args, Discard& console) {
  mf::registry::Win32Store store(mf::registry::Win32Store::Keys::KeepOpen);
  mf::cli::Win32Environment environment(store);
  return RunCli(store, environment, std::move(args), console);
}

// A profile that gives every setting one state (`first`) or the other.
std::vector<std::uint8_t> EveryStateProfile(bool first) {
  mf::formats::Profile profile;
  for (const mf::tweaks::Setting& s : mf::tweaks::AllSettings()) {
    mf::formats::ProfileValue v;
    switch (s.kind) {
      case mf::tweaks::SettingKind::Toggle:
        v = mf::formats::ProfileValue::OfText(first ? L"on" : L"off");
        break;
      case mf::tweaks::SettingKind::Text:
        v = mf::formats::ProfileValue::OfText(first ? L"https://\u00fcber.example/"
                                                    : L"about:blank");
        break;
      case mf::tweaks::SettingKind::Percent:
        v = mf::formats::ProfileValue::OfNumber(first ? 10 : 20);
        break;
    }
    profile.settings.push_back({std::wstring(s.id), v});
  }
  return mf::formats::WriteProfile(profile).value();
}

// --- Start to exit of a program, its output to NUL.

double StartToExit(const std::wstring& command_line) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = nul;
  si.hStdError = nul;
  PROCESS_INFORMATION pi{};
  std::wstring line = command_line;
  const double start = NowMs();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    CloseHandle(nul);
    return -1;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  const double took = NowMs() - start;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(nul);
  return took;
}

std::string Arg(int argc, char** argv, const char* name, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return fallback;
}

// Judged on the medians; the fastest rounds' ratio is printed beside them, since a round
// under Wine is slowed far more by the load of the machine than by anything it does itself.
void PrintRow(const char* what, const std::string& ops, Times ours, Times base, double goal) {
  const double ratio = ours.median / base.median;
  std::printf("%-48s %-10s %8.2f %8.2f %6.2f  %-6s (goal <= %.1f; fastest %.2f / %.2f = %.2f)\n",
              what, ops.c_str(), ours.median, base.median, ratio, ratio <= goal ? "met" : "MISSED",
              goal, ours.fastest, base.fastest, ours.fastest / base.fastest);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "15").c_str()));
  const std::wstring cli = mf::formats::FromUtf8(Arg(argc, argv, "--cli", ""));
  const std::wstring least = mf::formats::FromUtf8(Arg(argc, argv, "--least", ""));

  mf::registry::Win32Store store;
  // The DHCP box needs a network adapter to write to.
  const std::wstring adapter = L"{MARROWFEN-BENCH-ADAPTER}";
  (void)store.SetValue(mf::registry::Hive::LocalMachine,
                       L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2",
                       L"ServiceName", mf::registry::ValueType::String,
                       reinterpret_cast<const std::uint8_t*>(adapter.c_str()),
                       (adapter.size() + 1) * sizeof(wchar_t));

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring profiles[2] = {std::wstring(temp) + L"mf-bench-a.json",
                                    std::wstring(temp) + L"mf-bench-b.json"};
  mf::operations::Win32Files files;
  for (int i = 0; i < 2; ++i) {
    (void)mf::operations::WriteAtomically(files, profiles[i], EveryStateProfile(i == 0));
  }
  const std::wstring backups = mf::cli::Win32Environment().RunStore().folder;
  wchar_t local[MAX_PATH] = L"";
  GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  const std::wstring local_app_data = local;
  const auto before = files.List(backups);

  std::printf("Console program benchmark under Wine: median of %d rounds, in ms.\n", runs);
  std::printf("%-48s %-10s %8s %8s %6s\n", "what", "ops", "ours", "base", "ratio");

  // apply: record the changes each profile makes at the registry, then race.
  {
    Discard console;
    (void)RunCli(store, {L"apply", profiles[0]}, console);  // settle on the first state
    std::vector<RecordedOp> changes[2];
    for (const int i : {1, 0}) {
      mf::registry::RecordingStore recording(store);
      const int rc = RunCli(recording, {L"apply", profiles[i]}, console);
      if (rc != 0 && rc != 3010) {
        std::printf("apply failed (exit %d): %s\n", rc,
                    mf::bench::Narrow(console.last_error).c_str());
        return 1;
      }
      for (const RecordedOp& op : recording.ops()) {
        if (op.kind == RecordedOp::Kind::SetValue || op.kind == RecordedOp::Kind::DeleteValue) {
          changes[i].push_back(op);
        }
      }
    }
    int state = 0;  // the profile the registry holds now
    const auto flip = [&state] { return state = 1 - state; };
    const auto apply = [&] { (void)RunCli({L"apply", profiles[flip()]}, console); };
    const auto raw_writes = [&] { RawReplay(changes[flip()]); };
    const auto raw_reads_and_writes = [&] {
      for (const RecordedOp& op : changes[flip()]) {
        RawQuery(op);
        RawReplay({op});
      }
    };
    // Without a folder for it, no backup file is written (and a warning is given).
    const auto apply_without_backup = [&] {
      SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
      apply();
      SetEnvironmentVariableW(L"LOCALAPPDATA", local_app_data.c_str());
    };
    const auto raw_keeping_keys = [&] { mf::bench::RawReadThenChangeKeepingKeys(changes[flip()]); };
    const auto ms = Race(
        {apply, raw_writes, raw_reads_and_writes, apply_without_backup, raw_keeping_keys}, runs);
    const std::string n = std::to_string(changes[0].size());
    PrintRow("apply a profile of every setting / raw writes", n + "W", ms[0], ms[1], 1.2);
    // For scale: a backup needs each value read before it changes; no loop can do less.
    PrintRow("  the same / raw loop reading each value first", n + "R " + n + "W", ms[0], ms[2],
             1.2);
    // Where the rest goes: the backup file, written through to the disk before it is used.
    PrintRow("  apply without its backup file / raw writes", n + "W", ms[3], ms[1], 1.2);
    // The least any loop that reads first can do: each key opened once, as apply does.
    PrintRow("  apply / raw loop reading first, keys kept open", n + "R " + n + "W", ms[0], ms[4],
             1.2);
  }

  // Start to exit.
  if (!cli.empty() && !least.empty()) {
    const std::wstring quoted = L"\"" + cli + L"\"";
    for (const auto& [what, args] : std::vector<std::pair<const char*, std::wstring>>{
             {"start to exit: marrowfen-cli --version", L" --version"},
             {"start to exit: marrowfen-cli get <one id>", L" get computer.disable-shutdown"}}) {
      const auto times = Race({[&] { (void)StartToExit(quoted + args); },
                               [&] { (void)StartToExit(L"\"" + least + L"\""); }},
                              runs);
      PrintRow(what, "", times[0], times[1], 1.5);
    }
  }

  // The backups the runs wrote are of no further use.
  for (const std::wstring& name : files.List(backups)) {
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      (void)files.Remove(backups + L"\\" + name);
    }
  }
  for (const auto& p : profiles) DeleteFileW(p.c_str());
  return 0;
}
