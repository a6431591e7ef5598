#include "manifest/manifest_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mf::manifest {
namespace {

// The manifest exactly as it must land on disk for a 32-bit build, committed with CR LF.
std::string ExpectedX86File() {
  std::ifstream in(MF_EXPECTED_MANIFEST_X86, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(ManifestText, X86MatchesTheCommittedFile) {
  const std::string expected = ExpectedX86File();
  // 22 line ends, all of them CR LF (a checkout that turned them into LF fails here).
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 22);
  ASSERT_EQ(SplitCrLf(expected).size(), 23u);
  const std::string text = BuildManifestText(Architecture::X86);
  EXPECT_EQ(text + "\r\n", expected);
  EXPECT_EQ(BuildManifestFile(Architecture::X86), expected);
}

TEST(ManifestText, Amd64DiffersOnlyInTheTwoArchitectureLines) {
  std::vector<std::string> expected = SplitCrLf(ExpectedX86File());
  ASSERT_EQ(expected.size(), 23u);
  expected.pop_back();  // the empty rest after the final CR LF
  expected[4] = R"(processorArchitecture="amd64")";
  expected[15] = R"(processorArchitecture="amd64")";
  EXPECT_EQ(SplitCrLf(BuildManifestText(Architecture::Amd64)), expected);
  EXPECT_EQ(BuildManifestFile(Architecture::Amd64),
            BuildManifestText(Architecture::Amd64) + "\r\n");
}

}  // namespace
}  // namespace mf::manifest
