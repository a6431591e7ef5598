// ReadFileBytes outside Windows, with the POSIX file calls.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>

#include "explain/file_bytes.h"

namespace mf::explain {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) (void)::close(fd_);
  }
  [[nodiscard]] int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileBytes ReadFileBytes(const FileName& name, std::size_t max_bytes) {
  errno = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open's mode argument is variadic
  const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return {errno == ENOENT ? FileStatus::Missing : FileStatus::Unreadable, {}};
  try {
    FileBytes out{FileStatus::Read, {}};
    // Read in blocks up to one byte past the limit: a file that grew since it was opened is
    // refused as well. A folder opens here but fails its first read.
    std::array<std::uint8_t, 16384> block{};
    for (;;) {
      const ssize_t got = ::read(file.get(), block.data(), block.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        return {FileStatus::Unreadable, {}};
      }
      if (got == 0) break;
      out.bytes.insert(out.bytes.end(), block.begin(), block.begin() + got);
      if (out.bytes.size() > max_bytes) return {FileStatus::TooLarge, {}};
    }
    return out;
  } catch (const std::exception&) {
    return {FileStatus::Unreadable, {}};
  }
}

}  // namespace mf::explain
