// UTF-16 code units, the form in which the registry and its exchange files hold text, and the
// conversions the readers and writers share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf::formats {

// The UTF-16 units of a wide text. Where wchar_t holds whole code points (32 bits), those
// beyond U+FFFF become surrogate pairs and anything above U+10FFFF becomes U+FFFD.
[[nodiscard]] std::u16string ToUnits(std::wstring_view text);

// The wide text of UTF-16 units. Where wchar_t holds whole code points, each well-formed
// surrogate pair becomes one of them; unpaired surrogates stay as they are, so that
// ToUnits(FromUnits(u)) == u for any units u.
[[nodiscard]] std::wstring FromUnits(std::u16string_view units);

// Units read from little-endian byte pairs; nothing when the bytes are odd in number: half a
// unit is no text, and a file that ends in one is cut short or not UTF-16 at all.
[[nodiscard]] std::optional<std::u16string> UnitsFromLittleEndian(
    std::span<const std::uint8_t> bytes);

// Appends each unit as two bytes, low byte first.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::u16string_view units);

// The character a Windows-1252 ("ANSI", Western) byte stands for. The five bytes that code
// page leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same number, as
// Windows' own conversion does, so that every byte is kept.
[[nodiscard]] char16_t FromWindows1252(std::uint8_t byte) noexcept;

}  // namespace mf::formats
