/*
 * Expands the numbered placeholders of a pattern with formatted arguments. FormatV copies plain
 * text and hands each placeholder's argument and specifier to FormatOne, which chooses a format by
 * the specifier's first character. Fixed-point forms go through FixedAbs, which reports the sign
 * apart from the digits so that grouping and zero padding see digits alone. Text that makes no
 * sense is kept and not treated as an error: a bad placeholder is copied as written, and an
 * unknown specifier gives the plain number.
 */
#include "engine/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mk {
namespace {

// Exact decimal expansion rounded half away from zero to `decimals` places, without sign.
std::string FixedAbs(double v, int decimals, bool* negative) {
  *negative = std::signbit(v) && v != 0.0;
  double a = std::fabs(v);
  char buf[512];
  // Forty extra places push printf's own rounding far behind the digit tested below, so ties are
  // settled here: 0.125 at two places becomes 0.13, where printf with two places would give 0.12.
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, a);
  // Views into the stack buffer: a number on a per-tick label costs no heap.
  const std::string_view s(buf);
  const size_t dot = s.find('.');
  const std::string_view intPart = s.substr(0, dot);
  const std::string_view frac = s.substr(dot + 1);
  bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
  std::string digits(intPart);
  digits.append(frac.substr(0, static_cast<size_t>(decimals)));
  if (roundUp) {
    // The carry runs left over nines. For 9.996 at two places the digits "999" turn into "000", i
    // drops below zero and a 1 goes in front; "1000" is then split into 10 and 00.
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0) {
      if (digits[i] == '9') {
        digits[i] = '0';
        --i;
      } else {
        ++digits[i];
        break;
      }
    }
    if (i < 0) digits.insert(digits.begin(), '1');
  }
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);
  if (whole.empty()) whole.push_back('0');
  bool allZero = whole.find_first_not_of('0') == std::string::npos &&
                 fraction.find_first_not_of('0') == std::string::npos;
  // A small negative such as -0.001 at two places rounds to 0.00 and must not print with a minus.
  if (allZero) *negative = false;
  return decimals > 0 ? whole + "." + fraction : whole;
}

// Expects a number without a sign; a minus would be counted as a digit, and -123 would come out as
// "-,123".
std::string Group(const std::string& number) {
  size_t dot = number.find('.');
  std::string whole = number.substr(0, dot);
  std::string rest = dot == std::string::npos ? "" : number.substr(dot);
  std::string out;
  int n = static_cast<int>(whole.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(whole[i]);
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 six are
    // left after the 1 and three after the 4, giving 1,234,567.
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out + rest;
}

std::string General(double v, int precision) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero too, which printf would write as "-0".
  if (v == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", precision, v);
  std::string s(buf);
  size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    // Rebuilds the exponent with a capital E, its sign and at least two digits: 1e+20 becomes
    // 1E+20, and a three-digit 007 is cut to 07.
    std::string exp = s.substr(e + 2);
    while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
    s = mant + "E" + sign + exp;
  }
  return s;
}

std::string PlainNumber(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::Int:
      return std::to_string(a.AsInt());
    case FormatArg::Kind::Float:
      // Seven significant digits hide the noise of widening a float to double: 0.1f prints as 0.1,
      // while 15 digits would show 0.100000001490116.
      return General(a.AsDouble(), 7);
    case FormatArg::Kind::Double:
      return General(a.AsDouble(), 15);
    case FormatArg::Kind::Text:
      return a.AsText();
  }
  return {};
}

// Integers beyond 2^53 can lose their low digits here, which affects N, F and the digit patterns;
// D, X and G read the integer itself.
double NumericValue(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Int ? static_cast<double>(a.AsInt()) : a.AsDouble();
}

int SpecDigits(std::string_view spec, int fallback) {
  if (spec.size() <= 1) return fallback;
  int n = 0;
  for (char c : spec.substr(1)) {
    if (c < '0' || c > '9') return fallback;
    n = n * 10 + (c - '0');
    // The cap stops n from overflowing and keeps N and F within the buffer of FixedAbs: at most
    // 309 whole digits, a point and 100 places, 410 characters in all.
    if (n > 60) return 60;
  }
  return n;
}

}  // namespace

std::string FormatOne(const FormatArg& arg, std::string_view spec) {
  // Text ignores its specifier, and this includes bool, which FormatArg stores as a word.
  if (spec.empty() || arg.kind() == FormatArg::Kind::Text) return PlainNumber(arg);
  char k = spec[0];
  double v = NumericValue(arg);
  bool neg = false;
  switch (k) {
    case 'N':
    case 'n': {
      std::string s = Group(FixedAbs(v, SpecDigits(spec, 2), &neg));
      return neg ? "-" + s : s;
    }
    case 'F':
    case 'f': {
      std::string s = FixedAbs(v, SpecDigits(spec, 2), &neg);
      return neg ? "-" + s : s;
    }
    case 'D':
    case 'd': {
      if (arg.kind() != FormatArg::Kind::Int) return PlainNumber(arg);
      int64_t i = arg.AsInt();
      // Negating the smallest int64_t would overflow, so one is added before the negation and
      // given back in unsigned arithmetic. The sign is put on after the padding: -5 with D3 gives
      // -005.
      std::string s = i < 0 ? std::to_string(-(i + 1) + 1ULL) : std::to_string(i);
      int w = SpecDigits(spec, 0);
      if (static_cast<int>(s.size()) < w) s.insert(0, w - s.size(), '0');
      return i < 0 ? "-" + s : s;
    }
    case 'x':
    case 'X': {
      if (arg.kind() != FormatArg::Kind::Int) return PlainNumber(arg);
      char buf[32];
      // A negative value prints as its 64-bit two's complement, so -1 gives sixteen f digits.
      std::snprintf(buf, sizeof buf, k == 'x' ? "%llx" : "%llX",
                    static_cast<unsigned long long>(arg.AsInt()));
      std::string s(buf);
      int w = SpecDigits(spec, 0);
      if (static_cast<int>(s.size()) < w) s.insert(0, w - s.size(), '0');
      return s;
    }
    case 'G':
    case 'g':
      if (arg.kind() == FormatArg::Kind::Int) return std::to_string(arg.AsInt());
      return General(v, SpecDigits(spec, arg.kind() == FormatArg::Kind::Float ? 7 : 15));
    default:
      break;
  }
  // Custom digit pattern: "000", "00", "0.0".
  if (spec.find_first_not_of("0.") == std::string_view::npos) {
    // Zeros before the point set the least number of whole digits, those after it the exact number
    // of decimals: "000" turns 7 into 007, and "0.0" turns 3.14 into 3.1.
    size_t dot = spec.find('.');
    int whole = static_cast<int>(dot == std::string_view::npos ? spec.size() : dot);
    int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(spec.size() - dot - 1);
    std::string s = FixedAbs(v, decimals, &neg);
    size_t sdot = s.find('.');
    int have = static_cast<int>(sdot == std::string::npos ? s.size() : sdot);
    if (have < whole) s.insert(0, whole - have, '0');
    // A pattern that starts with the point asks for no whole digits, so 0.5 with ".00" prints as
    // .50.
    if (s.rfind("0", 0) == 0 && whole == 0 && have == 1 && s.size() > 1 && s[1] == '.')
      s.erase(0, 1);
    return neg ? "-" + s : s;
  }
  return PlainNumber(arg);
}

std::string FormatV(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;  // short results stay in the string's own buffer
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
        out.push_back('{');
        ++i;
        continue;
      }
      size_t close = pattern.find('}', i);
      if (close == std::string_view::npos) {
        // With no closing brace the rest of the pattern is copied as it stands.
        out.append(pattern.substr(i));
        break;
      }
      std::string_view inner = pattern.substr(i + 1, close - i - 1);
      size_t colon = inner.find(':');
      std::string_view idxText = inner.substr(0, colon);
      std::string_view spec =
          colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
      // An alignment such as {0,5} is not used by the game; the index is what matters.
      size_t comma = idxText.find(',');
      if (comma != std::string_view::npos) idxText = idxText.substr(0, comma);
      bool ok =
          !idxText.empty() && idxText.find_first_not_of("0123456789") == std::string_view::npos;
      // An index too large for the type comes back as the maximum value and so fails the range
      // test below.
      size_t idx = ok ? std::strtoul(std::string(idxText).c_str(), nullptr, 10) : 0;
      if (!ok || idx >= args.size()) {
        out.append(pattern.substr(i, close - i + 1));
      } else {
        out.append(FormatOne(args[idx], spec));
      }
      // Continues after the first '}' found, so a specifier cannot contain one.
      i = close;
    } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace mk
