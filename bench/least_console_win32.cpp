// The least console program: it starts, writes one line to standard output and exits. The
// console program's start-to-exit time is compared with this one's.
#include <windows.h>

int wmain() {
  static const char kLine[] = "0.0.0.0\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kLine, sizeof kLine - 1, &written, nullptr);
  return 0;
}
