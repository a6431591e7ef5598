// The baselines of the registry benchmarks: raw Win32 loops that do each recorded call as
// plainly as it goes (one open, one call, one close per value, in the 64-bit view), and the
// clock they are timed with. For Win32 code only.
#pragma once

#include <windows.h>

#include <vector>

#include "page_recording.h"

namespace mf::bench {

// Milliseconds from QueryPerformanceCounter.
[[nodiscard]] double NowMs();

void RawCreateKey(const RecordedOp& op);
void RawQuery(const RecordedOp& op);
void RawSet(const RecordedOp& op, DWORD type, const BYTE* data, DWORD size);
void RawDelete(const RecordedOp& op);
// Each call of the recording in turn.
void RawReplay(const std::vector<RecordedOp>& ops);
// Each value of the recorded writes and deletions read and then changed, each key opened
// once, for reading and changing at once: the least a loop that reads first can do.
void RawReadThenChangeKeepingKeys(const std::vector<RecordedOp>& ops);

}  // namespace mf::bench
