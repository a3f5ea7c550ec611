#include "records/record_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace mk::record_json {

const Value* Value::Member(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  // From the end: with a repeated member the last one wins.
  for (size_t n = keys.size(); n > 0; --n) {
    if (keys[n - 1] == key) return &items[n - 1];
  }
  return nullptr;
}

namespace {

// Builds a Value tree from the parser's events, keeping number lexemes.
class Builder {
 public:
  using json = nlohmann::json;

  bool null() { return Add(Value{}); }
  bool boolean(bool b) {
    Value v;
    v.kind = Value::Kind::Bool;
    v.b = b;
    return Add(std::move(v));
  }
  bool number_integer(json::number_integer_t i) {
    Value v;
    v.kind = Value::Kind::Int;
    v.i = i;
    return Add(std::move(v));
  }
  bool number_unsigned(json::number_unsigned_t u) {
    Value v;
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      v.kind = Value::Kind::Int;
      v.i = static_cast<int64_t>(u);
    } else {
      v.kind = Value::Kind::UInt;
      v.u = u;
    }
    return Add(std::move(v));
  }
  bool number_float(json::number_float_t, const json::string_t& lexeme) {
    Value v;
    v.kind = Value::Kind::Number;
    v.text = lexeme;
    return Add(std::move(v));
  }
  bool string(json::string_t& s) {
    Value v;
    v.kind = Value::Kind::String;
    v.text = std::move(s);
    return Add(std::move(v));
  }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Value::Kind::Object); }
  bool key(json::string_t& k) {
    pendingKeys_.push_back(std::move(k));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Value::Kind::Array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  std::optional<Value> Take() {
    if (!done_ || !stack_.empty()) return std::nullopt;
    return std::move(root_);
  }

 private:
  bool Open(Value::Kind kind) {
    if (static_cast<int>(stack_.size()) >= kMaxDepth) return false;
    Value v;
    v.kind = kind;
    stack_.push_back(std::move(v));
    return true;
  }
  bool Close() {
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return Add(std::move(v));
  }
  bool Add(Value v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      done_ = true;
      return true;
    }
    Value& parent = stack_.back();
    if (parent.kind == Value::Kind::Object) {
      parent.keys.push_back(std::move(pendingKeys_.back()));
      pendingKeys_.pop_back();
    }
    parent.items.push_back(std::move(v));
    return true;
  }

  std::vector<Value> stack_;
  std::vector<std::string> pendingKeys_;
  Value root_;
  bool done_ = false;
};

bool ParseDouble(const std::string& text, double& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

template <class I>
bool ReadInteger(const Value& v, I& out) {
  constexpr auto lo = std::numeric_limits<I>::min();
  constexpr auto hi = std::numeric_limits<I>::max();
  switch (v.kind) {
    case Value::Kind::Int:
      if (v.i < lo || v.i > hi) return false;
      out = static_cast<I>(v.i);
      return true;
    case Value::Kind::Number: {
      // Older writers may spell a whole number as 3.0 or 3e2; a fraction does not fit.
      double d;
      if (!ParseDouble(v.text, d) || !std::isfinite(d) || std::trunc(d) != d) return false;
      if (d < static_cast<double>(lo) || d >= -static_cast<double>(lo)) return false;
      out = static_cast<I>(d);
      return true;
    }
    default:
      return false;
  }
}

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n;
  uint32_t min;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::optional<Value> Parse(std::string_view text) {
  Builder builder;
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                      nlohmann::json::input_format_t::json, true);
  if (!ok) return std::nullopt;
  return builder.Take();
}

bool Read(const Value& v, int32_t& out) { return ReadInteger(v, out); }
bool Read(const Value& v, int64_t& out) { return ReadInteger(v, out); }

bool Read(const Value& v, float& out) {
  switch (v.kind) {
    case Value::Kind::Int:
      out = static_cast<float>(v.i);
      return true;
    case Value::Kind::UInt:
      out = static_cast<float>(v.u);
      return true;
    case Value::Kind::Number: {
      // Straight from the digits to float: no detour through double, no double rounding.
      float f;
      const char* first = v.text.data();
      const char* last = first + v.text.size();
      auto [ptr, ec] = std::from_chars(first, last, f);
      if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero with the sign of the text; overflow does not fit.
        double d;
        if (!ParseDouble(v.text, d) || std::fabs(d) > 1.0) return false;
        out = std::signbit(d) ? -0.0f : 0.0f;
        return true;
      }
      if (ec != std::errc() || ptr != last) return false;
      out = f;
      return true;
    }
    default:
      return false;
  }
}

bool Read(const Value& v, bool& out) {
  if (v.kind != Value::Kind::Bool) return false;
  out = v.b;
  return true;
}

bool Read(const Value& v, std::string& out) {
  if (v.kind != Value::Kind::String) return false;
  out = v.text;
  return true;
}

void Write(std::string& out, int32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, float v) {
  // JSON has no form for infinity or NaN; 0 keeps the record readable.
  if (!std::isfinite(v)) v = 0.0f;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, bool v) { out.append(v ? "true" : "false"); }

void Write(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      size_t n = Utf8SequenceLength(s, i);
      if (n == 0) {
        // A byte that is not UTF-8 would make the whole record unreadable.
        AppendUtf8(out, 0xFFFD);
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void WriteValue(std::string& out, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      out.append("null");
      break;
    case Value::Kind::Bool:
      Write(out, v.b);
      break;
    case Value::Kind::Int:
      Write(out, v.i);
      break;
    case Value::Kind::UInt:
      out.append(std::to_string(v.u));
      break;
    case Value::Kind::Number:
      out.append(v.text);
      break;
    case Value::Kind::String:
      Write(out, std::string_view(v.text));
      break;
    case Value::Kind::Array:
      out.push_back('[');
      for (size_t k = 0; k < v.items.size(); ++k) {
        if (k) out.push_back(',');
        WriteValue(out, v.items[k]);
      }
      out.push_back(']');
      break;
    case Value::Kind::Object:
      out.push_back('{');
      for (size_t k = 0; k < v.items.size(); ++k) {
        if (k) out.push_back(',');
        Write(out, std::string_view(v.keys[k]));
        out.push_back(':');
        WriteValue(out, v.items[k]);
      }
      out.push_back('}');
      break;
  }
}

}  // namespace mk::record_json
