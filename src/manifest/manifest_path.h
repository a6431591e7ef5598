// Where the manifest for an executable lies: beside it, named after it.
#pragma once

#include <string>
#include <string_view>

namespace mf::manifest {

// The manifest path for the executable at `exe_path`: its directory, one backslash unless the
// directory already ends in one, the file name without its extension, and ".exe.manifest" (or
// only ".manifest" when the name without its extension itself ends in ".exe", in any case).
//
// - The directory is everything up to the last '\', '/' or ':' and is kept as it is, so long
//   (\\?\) paths, UNC paths and non-ASCII names pass through unchanged; "E:\tool.exe" gives
//   "E:\tool.exe.manifest". A path with no directory at all gives a bare name.
// - The extension is the text from the last dot of the file name; a name without a dot is
//   kept whole ("tool" gives "tool.exe.manifest").
// - An empty path, or one that ends in a separator and so names no file, gives the empty
//   text: there is no executable to put a manifest beside.
[[nodiscard]] std::wstring ManifestPath(std::wstring_view exe_path);

}  // namespace mf::manifest
