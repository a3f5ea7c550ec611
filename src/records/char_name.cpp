/*
 * Filters and measures UTF-8 names one code point at a time. Filtering, counting and validation
 * all step through the text with the same decoder, so they agree on where a character ends. A name
 * is valid when its length fits and filtering leaves it unchanged.
 */
#include "records/char_name.h"

#include <cstdint>

namespace mk {
namespace {

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point at `i` and the bytes it takes; kInvalid (1 byte) for a broken sequence.
char32_t Decode(std::string_view s, size_t i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  length = 1;
  if (b0 < 0x80) return b0;
  size_t n = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return kInvalid;
  }
  if (i + n > s.size()) return kInvalid;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms are not characters of their own.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // The bytes C1 81 would decode to 0x41, the letter A, but two-byte forms start at 0x80, so they
  // are refused.
  if (cp < kLeast[n] || cp > 0x10FFFF) return kInvalid;
  length = n;
  return cp;
}

bool Allowed(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c >= 0xAC00 && c <= 0xD7A3);
}

}  // namespace

std::string FilterCharName(std::string_view typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    size_t length = 1;
    const char32_t c = Decode(typed, i, length);
    if (c != kInvalid && Allowed(c)) out.append(typed.substr(i, length));
    // After a broken sequence this moves one byte, so a good character right behind it is still
    // found.
    i += length;
  }
  return out;
}

size_t CharCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++count) {
    size_t length = 1;
    Decode(utf8, i, length);
    i += length;
  }
  return count;
}

bool IsValidCharName(std::string_view name) {
  const size_t n = CharCount(name);
  // Three Hangul syllables take nine bytes but count as 3, enough for the minimum.
  return n >= kCharNameMin && n <= kCharNameMax && FilterCharName(name) == name;
}

}  // namespace mk
