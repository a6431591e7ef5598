// Turning the registry's web-address command into the command line that starts the browser.
//
// Everything here is pure: no registry, no process. The launcher (launcher.h) reads the
// handler value, runs it through these functions and hands the result to a process starter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mf::browser {

// The text cut after the last "exe" (any letter case) and the one character that follows
// it: the closing quotation mark of a quoted path, or the blank before the options. When
// "exe" ends the text, the whole text; when it does not occur, the empty text.
[[nodiscard]] std::wstring TrimAfterLastExe(std::wstring_view text);

// The program path of a handler value such as `"C:\Web Apps\browser.exe" -- "%1"`.
// Blanks (space, tab) before the value are skipped. Then:
// - a value that begins with a quotation mark gives the text inside its first pair of
//   quotation marks, whatever follows (an opening mark alone gives nothing);
// - otherwise the text up to the end of the first program or batch-script file name
//   (".exe", ".bat" or ".cmd", any case, trailing dots allowed) that is followed by a blank
//   or ends the value, so "C:\Program Files\App\app.exe -x" keeps its spaces and
//   "C:\Tools\open.bat %1" names the script (which WhyProgramIsRefused then refuses);
// - otherwise the text before the first blank of TrimAfterLastExe(value).
// The empty text when no program path can be taken from the value.
[[nodiscard]] std::wstring ProgramPathFromHandler(std::wstring_view handler_value);

// Whether `path` names its folder from a drive ("C:\...", "C:/...") or a server ("\\..."):
// only such a path is started as it is. Any other path ("browser.exe", "Apps\browser.exe",
// "\Apps\browser.exe", "C:browser.exe") would be looked for relative to the program's own or
// the current folder, where anyone may have put a file of that name.
[[nodiscard]] bool IsFullPath(std::wstring_view path) noexcept;

// Whether `address` is a web address: it begins with "http://" or "https://" (any case).
// Only such an address is handed to the system's own handling of addresses, which would
// otherwise open a file or start a program named by it.
[[nodiscard]] bool IsWebAddress(std::wstring_view address) noexcept;

// Why `program` must not be started, or the empty text when it may be:
// - empty;
// - it contains a quotation mark or a control character, so it cannot be quoted as one
//   token (no Windows file name contains either);
// - it names a batch script (".bat" or ".cmd", any case, trailing dots and spaces ignored,
//   as Windows ignores them): Windows runs those through cmd.exe, which would execute
//   "&" or "|" in the address as commands.
[[nodiscard]] std::wstring WhyProgramIsRefused(std::wstring_view program);

// The address as one command-line argument, or nullopt when it must not be passed.
// Space, quotation mark and every control character (U+0000 to U+001F, U+007F) become
// "%XX" (upper-case hex), so the argument has no blank to split it, no quotation mark to
// end it, and no NUL to cut the command line short; every other character, "%" and "\"
// included, passes unchanged. Without a quotation mark, backslashes are literal to the
// Windows argument rules. An address that begins with "-" or "/" is refused: browsers
// read such an argument as an option of their own, not as an address.
[[nodiscard]] std::optional<std::wstring> EncodeAddress(std::wstring_view address);

// `"program" encoded-address`: the program path in quotation marks, so that a path with
// spaces cannot start another program (C:\Web.exe for C:\Web Apps\browser.exe), one space,
// and EncodeAddress(address). Nullopt when the program or the address is refused.
[[nodiscard]] std::optional<std::wstring> BuildCommandLine(std::wstring_view program,
                                                           std::wstring_view address);

}  // namespace mf::browser
