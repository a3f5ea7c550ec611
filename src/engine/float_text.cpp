#include "engine/float_text.h"

#include <double-conversion/double-to-string.h>
#include <double-conversion/string-to-double.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace mk {

namespace {

// The exponent written as the standard library writes it: a sign and at least two digits.
int ExponentLength(int e) {
  e = std::abs(e);
  return e >= 100 ? 3 : 2;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// "inf", "infinity" and "nan" with an optional "(chars)" tail, as from_chars reads them; the
// length read, or 0.
size_t SpecialLength(std::string_view text, bool& isNan) {
  if (StartsWithNoCase(text, "infinity")) return isNan = false, 8;
  if (StartsWithNoCase(text, "inf")) return isNan = false, 3;
  if (!StartsWithNoCase(text, "nan")) return 0;
  isNan = true;
  size_t n = 3;
  if (n < text.size() && text[n] == '(') {
    size_t k = n + 1;
    while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_'))
      ++k;
    if (k < text.size() && text[k] == ')') n = k + 1;
  }
  return n;
}

// Whether the mantissa of a number's text has a digit other than zero (a zero result from it is
// then an underflow).
bool HasNonZeroDigit(std::string_view number) {
  for (char c : number) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

template <class T>
std::from_chars_result PortableRead(const char* first, const char* last, T& v) {
  const std::string_view text(first, static_cast<size_t>(last - first));
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view body = text.substr(negative ? 1 : 0);
  if (bool isNan = false; size_t n = SpecialLength(body, isNan)) {
    const T special =
        isNan ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
    v = negative ? -special : special;
    return {first + (negative ? 1 : 0) + n, std::errc()};
  }
  // The grammar starts with a digit or a point then a digit; anything else (a sign '+', a space,
  // a hex prefix's later letters) is left to the caller as unread.
  const bool digitFirst = !body.empty() && body[0] >= '0' && body[0] <= '9';
  const bool pointFirst = body.size() > 1 && body[0] == '.' && body[1] >= '0' && body[1] <= '9';
  if (!digitFirst && !pointFirst) return {first, std::errc::invalid_argument};

  using double_conversion::StringToDoubleConverter;
  const StringToDoubleConverter reader(StringToDoubleConverter::ALLOW_TRAILING_JUNK, 0.0, 0.0,
                                       nullptr, nullptr);
  int read = 0;
  const int length = static_cast<int>(std::min<size_t>(text.size(), 1u << 30));
  T value;
  if constexpr (std::is_same_v<T, float>) {
    value = reader.StringToFloat(first, length, &read);
  } else {
    value = reader.StringToDouble(first, length, &read);
  }
  if (read <= 0) return {first, std::errc::invalid_argument};
  const std::string_view number = text.substr(0, static_cast<size_t>(read));
  if (std::isinf(value) || (value == 0 && HasNonZeroDigit(number))) {
    return {first + read, std::errc::result_out_of_range};
  }
  v = value;
  return {first + read, std::errc()};
}

}  // namespace

std::to_chars_result PortableFloatToChars(char* first, char* last, float v) {
  if (std::isnan(v) || std::isinf(v)) {
    const char* text =
        std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
  }
  char digits[double_conversion::DoubleToStringConverter::kBase10MaximalLength + 1];
  bool sign = false;
  int length = 0, point = 0;
  double_conversion::DoubleToStringConverter::DoubleToAscii(
      v, double_conversion::DoubleToStringConverter::SHORTEST_SINGLE, 0, digits, sizeof digits,
      &sign, &length, &point);
  // The value is 0.DIGITS times ten to the point; the fixed layout wins ties, as in to_chars.
  const int fixedLength = point <= 0 ? 2 - point + length : (point < length ? length + 1 : point);
  const int exponent = point - 1;
  const int scientificLength = length + (length > 1 ? 1 : 0) + 2 + ExponentLength(exponent);
  const bool fixed = fixedLength <= scientificLength;
  const int total = (sign ? 1 : 0) + (fixed ? fixedLength : scientificLength);
  if (last - first < total) return {last, std::errc::value_too_large};

  char* out = first;
  if (sign) *out++ = '-';
  if (fixed) {
    if (point <= 0) {
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, -point, '0');
      out = std::copy_n(digits, length, out);
    } else if (point < length) {
      out = std::copy_n(digits, point, out);
      *out++ = '.';
      out = std::copy_n(digits + point, length - point, out);
    } else {
      // A whole number is written with its exact digits, not the shortest ones and zeros
      // (123456792, not 123456790); fixed wins here only below 1e16, so it fits 64 bits.
      const auto whole = static_cast<uint64_t>(std::fabs(v));
      out = std::to_chars(out, first + total, whole).ptr;
    }
  } else {
    *out++ = digits[0];
    if (length > 1) {
      *out++ = '.';
      out = std::copy_n(digits + 1, length - 1, out);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int e = std::abs(exponent);
    if (e >= 100) *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
  }
  return {out, std::errc()};
}

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& v) {
  return PortableRead(first, last, v);
}

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& v) {
  return PortableRead(first, last, v);
}

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, float v) {
  return std::to_chars(first, last, v);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& v) {
  return std::from_chars(first, last, v);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& v) {
  return std::from_chars(first, last, v);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, float v) {
  return PortableFloatToChars(first, last, v);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& v) {
  return PortableFloatFromChars(first, last, v);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& v) {
  return PortableFloatFromChars(first, last, v);
}

#endif

}  // namespace mk
