#include "ui/hand_over.h"

#include <array>

namespace mf::ui {
namespace {

constexpr std::array<Frame, 5> kPageFrames{Frame::CompSettings, Frame::CompMisc, Frame::UserAccess,
                                           Frame::IE, Frame::IECP};

bool IsPage(Frame frame) {
  for (const Frame page : kPageFrames) {
    if (page == frame) return true;
  }
  return false;
}

}  // namespace

std::wstring HandOverArgument(Frame page) {
  if (!IsPage(page)) return {};
  return std::wstring(kHandOverPrefix) + std::wstring(FrameName(page));
}

std::optional<Frame> ParseHandOver(std::span<const std::wstring> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::wstring_view argument = arguments[0];
  if (!argument.starts_with(kHandOverPrefix)) return std::nullopt;
  const std::wstring_view name = argument.substr(kHandOverPrefix.size());
  for (const Frame page : kPageFrames) {
    if (FrameName(page) == name) return page;
  }
  return std::nullopt;
}

}  // namespace mf::ui
