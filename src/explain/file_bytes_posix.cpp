// ReadFileBytes outside Windows, with C stdio.
#include <cerrno>
#include <cstdio>
#include <memory>

#include "explain/file_bytes.h"

namespace mf::explain {
namespace {

struct Closer {
  void operator()(std::FILE* f) const noexcept { (void)std::fclose(f); }
};

}  // namespace

FileBytes ReadFileBytes(const FileName& name, std::size_t max_bytes) {
  errno = 0;
  const std::unique_ptr<std::FILE, Closer> file(std::fopen(name.c_str(), "rb"));
  if (!file) return {errno == ENOENT ? FileStatus::Missing : FileStatus::Unreadable, {}};
  try {
    FileBytes out{FileStatus::Read, {}};
    // Read in blocks up to one byte past the limit: a file that grew since it was opened is
    // refused as well. A folder opens here but fails its first read.
    std::uint8_t block[16384];
    for (;;) {
      const std::size_t got = std::fread(block, 1, sizeof block, file.get());
      out.bytes.insert(out.bytes.end(), block, block + got);
      if (out.bytes.size() > max_bytes) return {FileStatus::TooLarge, {}};
      if (got < sizeof block) break;
    }
    if (std::ferror(file.get()) != 0) return {FileStatus::Unreadable, {}};
    return out;
  } catch (const std::exception&) {
    return {FileStatus::Unreadable, {}};
  }
}

}  // namespace mf::explain
