// formats::ParseAdmx, ParseAdml and their writers, over formats::ParseXml: whatever a reader
// accepts, its writer writes, and that reads back to the same definitions or texts (the
// writers' own spelling need not be the input's). Whatever a reader refuses, it refuses with
// a message. Nothing crashes.
#include <cstdint>
#include <span>

#include "support/admx_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = std::span(data, size);
  const auto xml = mf::formats::ParseXml(input);
  if (!xml) MF_FUZZ_CHECK(!xml.error().message.empty());

  const auto definitions = mf::formats::ParseAdmx(input);
  if (definitions) {
    const auto written = mf::formats::WriteAdmx(*definitions);
    if (!written) mf::fuzz::Show(0, "write refusal", written.error().message);
    MF_FUZZ_CHECK(written.ok());
    const auto reread = mf::formats::ParseAdmx(*written);
    MF_FUZZ_CHECK(reread.ok());
    MF_FUZZ_CHECK(*reread == *definitions);
  } else {
    MF_FUZZ_CHECK(!definitions.error().message.empty());
  }

  const auto resources = mf::formats::ParseAdml(input);
  if (resources) {
    const auto written = mf::formats::WriteAdml(*resources);
    MF_FUZZ_CHECK(written.ok());
    const auto reread = mf::formats::ParseAdml(*written);
    MF_FUZZ_CHECK(reread.ok());
    MF_FUZZ_CHECK(*reread == *resources);
  } else {
    MF_FUZZ_CHECK(!resources.error().message.empty());
  }
  return 0;
}
