// formats::ParseProfile and WriteProfile: whatever the reader accepts, the writer writes back
// to bytes that read to the same settings, and writing those again gives the same bytes.
// Whatever it refuses, it refuses with a message, and a place only where there is one.
// The same bytes read as the settings object alone (ParseProfileSettings): refused with a
// message, or read to settings that a profile written from them gives back.
// Nothing crashes, however deep or long the input.
#include <cstdint>
#include <span>

#include "formats/profile.h"
#include "fuzz_support.h"

namespace {

void SettingsAlone(std::span<const std::uint8_t> bytes) {
  const auto alone = mf::formats::ParseProfileSettings(bytes);
  if (!alone) {
    MF_FUZZ_CHECK(!alone.error().message.empty());
    MF_FUZZ_CHECK((alone.error().line == 0) == (alone.error().column == 0));
    return;
  }
  const auto written = mf::formats::WriteProfile(*alone);
  MF_FUZZ_CHECK(written.ok());
  const auto reread = mf::formats::ParseProfile(*written);
  MF_FUZZ_CHECK(reread.ok());
  MF_FUZZ_CHECK(reread->settings == alone->settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsAlone(std::span(data, size));
  const auto parsed = mf::formats::ParseProfile(std::span(data, size));
  if (!parsed) {
    const auto& e = parsed.error();
    mf::fuzz::Show(0, "refusal", e.message);
    MF_FUZZ_CHECK(!e.message.empty());
    MF_FUZZ_CHECK((e.line == 0) == (e.column == 0));
    return 0;
  }

  const auto written = mf::formats::WriteProfile(*parsed);
  if (!written) mf::fuzz::Show(0, "write refusal", written.error().message);
  MF_FUZZ_CHECK(written.ok());

  const auto reread = mf::formats::ParseProfile(*written);
  if (!reread) mf::fuzz::Show(0, "reread refusal", reread.error().message);
  MF_FUZZ_CHECK(reread.ok());
  MF_FUZZ_CHECK(reread->settings == parsed->settings);

  const auto again = mf::formats::WriteProfile(*reread);
  MF_FUZZ_CHECK(again.ok());
  MF_FUZZ_CHECK(*again == *written);
  return 0;
}
