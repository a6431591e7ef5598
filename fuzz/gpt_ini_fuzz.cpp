// formats::UpdateGptIni over any file: the result names the registry extension's tool for each
// half that changed, and a second update that changes nothing gives the same bytes back (the
// owned lines are written in one form and the duplicates are gone). Only a UTF-16 file cut in
// half a character is refused. Nothing crashes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/gpt_ini.h"
#include "fuzz_support.h"

namespace {

// The text as one byte per character: the UTF-16 units' low bytes when it has the mark.
std::string Narrow(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(bytes[i + 1] == 0 ? static_cast<char>(bytes[i]) : '?');
    }
    return text;
  }
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says which halves changed; the rest is the current file.
  const mf::formats::GptChanges changed{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const auto current = std::span(data + 1, size - 1);

  const auto result = mf::formats::UpdateGptIni(current, changed);
  const bool utf16 = current.size() >= 2 && current[0] == 0xFF && current[1] == 0xFE;
  MF_FUZZ_CHECK(result.ok() == !(utf16 && current.size() % 2 != 0));
  if (!result) return 0;
  const std::vector<std::uint8_t>& updated = *result;
  const std::string text = Narrow(updated);
  MF_FUZZ_CHECK(text.find("Version=") != std::string::npos);
  if (changed.machine)
    MF_FUZZ_CHECK(text.find(mf::formats::kMachineRegistryTool) != std::string::npos);
  if (changed.user) MF_FUZZ_CHECK(text.find(mf::formats::kUserRegistryTool) != std::string::npos);

  const auto again = mf::formats::UpdateGptIni(updated, {});
  MF_FUZZ_CHECK(again.ok() && *again == updated);
  return 0;
}
