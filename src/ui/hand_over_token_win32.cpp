/*
 * Make writes 16 random bytes as hex and creates an auto-reset, initially signalled event named
 * after that text. ClaimHandOver opens the event and takes its signal with a zero wait, which
 * succeeds once per signal.
 */
#include "ui/hand_over_token_win32.h"

// RtlGenRandom (SystemFunction036 of advapi32, Windows XP and later) needs the secure random
// function's declaration from here.
#include <ntsecapi.h>

#include <array>

#include "ui/hand_over.h"

namespace mf::ui {
namespace {

std::wstring EventName(std::wstring_view token) {
  return L"Local\\Marrowfen.HandOver." + std::wstring(token);
}

}  // namespace

bool HandOverToken::Make() noexcept {
  Drop();
  try {
    std::array<unsigned char, kHandOverTokenDigits / 2> bits{};
    if (!RtlGenRandom(bits.data(), static_cast<ULONG>(bits.size()))) return false;
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    std::wstring text;
    for (const unsigned char b : bits) {
      // Each byte gives two digits, high nibble first: 0xA7 becomes "a7".
      text += kDigits[b >> 4];
      text += kDigits[b & 0xF];
    }
    win32::UniqueHandle event(CreateEventW(nullptr, FALSE, TRUE, EventName(text).c_str()));
    if (!event) return false;
    // CreateEventW opens an event that already has this name instead of failing, so only this
    // check tells a new event apart.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      // Not ours: whoever made it could claim the hand-over.
      event.reset();
      // event.reset() may overwrite the last error, so the code is set again for the caller.
      SetLastError(ERROR_ALREADY_EXISTS);
      return false;
    }
    event_ = std::move(event);
    text_ = std::move(text);
    return true;
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

void HandOverToken::Drop() noexcept {
  event_.reset();
  text_.clear();
}

bool ClaimHandOver(std::wstring_view token) noexcept {
  try {
    const win32::UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, EventName(token).c_str()));
    return event && WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
  } catch (...) {
    return false;
  }
}

}  // namespace mf::ui
