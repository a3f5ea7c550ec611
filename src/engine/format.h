#pragma once
// Composite formatting as the game's texts write it: "{0:N0} / {1:N0}", "{0:F1}%",
// "eq{0:x}{1}{2:000}", "mask_{0:00}". "{{" and "}}" are literal braces.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mk {

class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Text };

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v)
      : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
  FormatArg(bool v) : kind_(Kind::Text), s_(v ? "True" : "False") {}
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), s_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

  Kind kind() const { return kind_; }
  int64_t AsInt() const { return i_; }
  double AsDouble() const { return d_; }
  const std::string& AsText() const { return s_; }

 private:
  Kind kind_;
  int64_t i_ = 0;
  double d_ = 0;
  std::string s_;
};

// Formats one argument with a format specifier ("N0", "F1", "x", "000", "" ...).
std::string FormatOne(const FormatArg& arg, std::string_view spec);

// Unknown placeholders ({5} with two arguments) are left in the text as written.
std::string FormatV(std::string_view pattern, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  // On the stack: the per-tick labels format without touching the heap.
  const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
  return FormatV(pattern, list);
}

}  // namespace mk
