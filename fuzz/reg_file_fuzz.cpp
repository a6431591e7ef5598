// formats::ParseRegFile and WriteRegFile: whatever the reader accepts, the writer writes back
// to bytes that read to the same keys and values, and writing those again gives the same bytes.
// Whatever it refuses, it refuses with a message. Nothing crashes.
#include <cstdint>
#include <span>

#include "formats/reg_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = mf::formats::ParseRegFile(std::span(data, size));
  if (!parsed) {
    mf::fuzz::Show(0, "refusal", parsed.error().message);
    MF_FUZZ_CHECK(!parsed.error().message.empty());
    return 0;
  }

  const auto written = mf::formats::WriteRegFile(*parsed);
  if (!written) mf::fuzz::Show(0, "write refusal", written.error().message);
  MF_FUZZ_CHECK(written.ok());

  const auto reread = mf::formats::ParseRegFile(*written);
  if (!reread) mf::fuzz::Show(0, "reread refusal", reread.error().message);
  MF_FUZZ_CHECK(reread.ok());
  MF_FUZZ_CHECK(reread->format == mf::formats::RegFormat::Version5);
  MF_FUZZ_CHECK(reread->keys == parsed->keys);

  const auto again = mf::formats::WriteRegFile(*reread);
  MF_FUZZ_CHECK(again.ok());
  MF_FUZZ_CHECK(*again == *written);
  return 0;
}
