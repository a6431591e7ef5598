// formats::ParsePolicyFile and WritePolicyFile: whatever the reader accepts, the writer writes
// back byte for byte (the format has one spelling of each record), and those bytes read to the
// same records. Whatever it refuses, it refuses with a message and an offset inside the file.
// Nothing crashes.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/policy_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = std::span(data, size);
  const auto parsed = mf::formats::ParsePolicyFile(input);
  if (!parsed) {
    mf::fuzz::Show(0, "refusal", parsed.error().message);
    MF_FUZZ_CHECK(!parsed.error().message.empty());
    MF_FUZZ_CHECK(parsed.error().offset <= size);
    return 0;
  }

  const auto written = mf::formats::WritePolicyFile(*parsed);
  if (!written) mf::fuzz::Show(0, "write refusal", written.error().message);
  MF_FUZZ_CHECK(written.ok());
  MF_FUZZ_CHECK(std::vector<std::uint8_t>(input.begin(), input.end()) == *written);

  const auto reread = mf::formats::ParsePolicyFile(*written);
  MF_FUZZ_CHECK(reread.ok());
  MF_FUZZ_CHECK(*reread == *parsed);
  return 0;
}
