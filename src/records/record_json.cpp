/*
 * Reads JSON text into a tree of Value nodes, converts single nodes to typed fields, and writes
 * fields or whole trees back as text. Parse runs a recursive-descent Parser that stops at the
 * first problem and reports its line and column. The Read overloads return false and leave the
 * target untouched when a value does not fit, so a caller can keep its default. The Write
 * overloads append to a string, and they escape or replace whatever the parser would refuse in a
 * string.
 */
#include "records/record_json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/float_text.h"

namespace mk::record_json {

// Gives null for a missing key as well as for a value that is not an object. The pointer leads
// into this value's own items, so it lasts no longer than they do.
const Value* Value::Member(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  // From the end: with a repeated member the last one wins.
  for (size_t n = keys.size(); n > 0; --n) {
    if (keys[n - 1] == key) return &items[n - 1];
  }
  return nullptr;
}

namespace {

bool ParseDouble(const std::string& text, double& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = FloatFromChars(first, last, out);
  // The whole text must be used up; a number followed by other characters does not count.
  return ec == std::errc() && ptr == last;
}

// Whether a JSON number's magnitude is below 1, from its digits alone (it may lie beyond the
// range of any floating type, such as 1e-400 or 1e400).
bool BelowOne(std::string_view text) {
  size_t k = text[0] == '-' ? 1 : 0;
  int64_t lead = 0;  // decimal exponent of the first nonzero digit, before the exponent part
  bool seen = false, afterPoint = false;
  int64_t intDigits = 0, zerosAfterPoint = 0;
  for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
    char c = text[k];
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    // For 0.05 one zero follows the point before the 5, so lead becomes -(1 + 1) = -2, matching
    // 5e-2.
    if (!seen && c != '0') {
      seen = true;
      lead = afterPoint ? -(zerosAfterPoint + 1) : 0;
    }
    if (!afterPoint && seen) ++intDigits;
    if (afterPoint && !seen) ++zerosAfterPoint;
  }
  if (!seen) return true;  // zero
  // With digits before the point, their count decides: 250 has three, so lead is 2. Leading zeros
  // are not counted, since counting starts at the first nonzero digit.
  if (intDigits > 0) lead = intDigits - 1;
  int64_t exponent = 0;
  if (k < text.size()) {
    ++k;
    bool negative = k < text.size() && text[k] == '-';
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    for (; k < text.size(); ++k) {
      // Stops growing past a billion, so an endless exponent cannot overflow int64_t; the sign of
      // the sum below is settled long before that.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[k] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // 1e-400 gives 0 - 400, below one; 0.05e2 gives -2 + 2 = 0, which is not, as the number is 5.
  return lead + exponent < 0;
}

// Range-checked read for both integer widths. A UInt value falls to the default case, because the
// parser makes that kind just for numbers above the int64_t range.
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
      // The upper bound is written as -lo because that is an exact power of two. For int64_t, hi
      // itself would round up to 2^63 as a double, and a test against it would let 2^63 through to
      // an overflowing cast.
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
  // Expects a real code point, not half of a surrogate pair; the parser joins pairs before
  // calling. U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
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
  // Goes through unsigned char because plain char may be signed, and bytes from 0x80 up would then
  // compare as negative numbers.
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n;
  uint32_t min;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this many bytes; the last check uses it to refuse
    // longer spellings of shorter characters.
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
  // C0 80 decodes to 0, below the minimum of 0x80, and is refused. ED A0 80 decodes to the
  // surrogate D800 and is refused too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// A strict JSON reader that keeps the text of non-integer numbers (a float then reads back
// from its own digits), limits nesting, and says where a text goes wrong. A number beyond
// the range of double is still a number: the field it is meant for skips it.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<Value> Run(std::string* error) {
    // A byte-order mark in front is tolerated, as older readers did.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    Value root;
    SkipSpace();
    bool ok = ParseValue(root, 0);
    if (ok) {
      SkipSpace();
      // One text holds one value: whatever follows it, apart from white space, makes the whole
      // parse fail.
      if (pos_ != s_.size()) ok = Fail("text after the end of the JSON value");
    }
    if (!ok) {
      if (error) *error = Where() + ": " + problem_;
      return std::nullopt;
    }
    return root;
  }

 private:
  // Returns false so that a parsing step can record its problem and give up in one statement. pos_
  // stays where it stopped, and Where reads it for the message.
  bool Fail(std::string what) {
    problem_ = std::move(what);
    return false;
  }
  // Counts from the start of the text, which is affordable because it runs once, on failure.
  // Columns are bytes, so a two-byte character moves the column by two.
  std::string Where() const {
    size_t line = 1, column = 1;
    for (size_t k = 0; k < pos_ && k < s_.size(); ++k) {
      if (s_[k] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  // Callers check AtEnd first; there is no bounds check here.
  char Peek() const { return s_[pos_]; }
  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
      ++pos_;
  }

  // The first character decides the kind. out must be a fresh Value: "null" sets no kind and
  // "false" does not set b, so both rely on the defaults. depth counts the enclosing containers,
  // so an outermost object is parsed at depth 1.
  bool ParseValue(Value& out, int depth) {
    if (AtEnd()) return Fail("the text ends where a value should be");
    switch (Peek()) {
      case '{':
        return ParseObject(out, depth + 1);
      case '[':
        return ParseArray(out, depth + 1);
      case '"':
        out.kind = Value::Kind::String;
        return ParseString(out.text);
      case 't':
        out.kind = Value::Kind::Bool;
        out.b = true;
        return Word("true");
      case 'f':
        out.kind = Value::Kind::Bool;
        return Word("false");
      case 'n':
        return Word("null");
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(out);
        return Fail("unexpected character where a value should be");
    }
  }

  // Compares just the word's own length. "truex" passes here and fails in the caller, which finds
  // x where a separator or the end should be.
  bool Word(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return Fail("unknown word");
    pos_ += word.size();
    return true;
  }

  // The shared start of objects and arrays. Checking the depth here bounds the recursion, so
  // deeply nested text gives an error and not an exhausted stack.
  bool Open(Value& out, Value::Kind kind, int depth) {
    if (depth > kMaxDepth)
      return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    out.kind = kind;
    ++pos_;
    SkipSpace();
    return true;
  }

  bool ParseObject(Value& out, int depth) {
    if (!Open(out, Value::Kind::Object, depth)) return false;
    if (!AtEnd() && Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      // Also reached after a comma, so a trailing comma as in {"a":1,} is an error.
      if (AtEnd() || Peek() != '"') return Fail("a member name (a string) was expected");
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (AtEnd() || Peek() != ':') return Fail("':' was expected after a member name");
      ++pos_;
      SkipSpace();
      Value item;
      if (!ParseValue(item, depth)) return false;
      // Name and value are added together once the value has parsed, which keeps keys[k] and
      // items[k] in step; Member and WriteValue depend on that. Repeated names are all kept.
      out.keys.push_back(std::move(key));
      out.items.push_back(std::move(item));
      SkipSpace();
      if (AtEnd()) return Fail("the text ends inside an object");
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') return Fail("',' or '}' was expected in an object");
      ++pos_;
      SkipSpace();
    }
  }

  bool ParseArray(Value& out, int depth) {
    if (!Open(out, Value::Kind::Array, depth)) return false;
    if (!AtEnd() && Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      // Tested before an entry is parsed, so an array of exactly kMaxListLength entries is
      // accepted and the next entry fails.
      if (out.items.size() >= kMaxListLength)
        return Fail("an array longer than " + std::to_string(kMaxListLength) + " entries");
      Value item;
      if (!ParseValue(item, depth)) return false;
      out.items.push_back(std::move(item));
      SkipSpace();
      if (AtEnd()) return Fail("the text ends inside an array");
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') return Fail("',' or ']' was expected in an array");
      ++pos_;
      SkipSpace();
    }
  }

  bool Digits() {
    size_t start = pos_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool ParseNumber(Value& out) {
    const size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (AtEnd() || Peek() < '0' || Peek() > '9') return Fail("a digit was expected");
    // A leading zero stands alone: in 012 the number ends after the 0, and the caller then refuses
    // the 1.
    if (Peek() == '0') {
      ++pos_;
    } else {
      Digits();
    }
    bool whole = true;
    if (!AtEnd() && Peek() == '.') {
      ++pos_;
      whole = false;
      if (!Digits()) return Fail("a digit was expected after '.'");
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++pos_;
      whole = false;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
      if (!Digits()) return Fail("a digit was expected in the exponent");
    }
    std::string_view lexeme = s_.substr(start, pos_ - start);
    if (whole) {
      // The narrowest kind that holds the number wins: 9223372036854775807 becomes Int,
      // 9223372036854775808 becomes UInt, and 18446744073709551616 keeps its digits as Number.
      // With a point or an exponent it is a Number even when its value is whole.
      if (std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), out.i).ec == std::errc()) {
        out.kind = Value::Kind::Int;
        return true;
      }
      if (lexeme[0] != '-' &&
          std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), out.u).ec == std::errc()) {
        out.kind = Value::Kind::UInt;
        return true;
      }
    }
    out.kind = Value::Kind::Number;  // also whole numbers beyond 64 bits
    out.text = std::string(lexeme);
    return true;
  }

  // Leaves pos_ behind the fourth digit. Each digit shifts the earlier ones up four bits, so 00e9
  // ends as 0xE9.
  bool Hex4(uint32_t& cp) {
    if (pos_ + 4 > s_.size()) return Fail("a \\u escape needs four hex digits");
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[pos_++];
      cp <<= 4;
      if (c >= '0' && c <= '9') {
        cp |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        cp |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        cp |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return Fail("a \\u escape needs four hex digits");
      }
    }
    return true;
  }

  // Starts on the opening quote and appends to out, so out should come in empty. Member names and
  // string values both pass through here.
  bool ParseString(std::string& out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (AtEnd()) return Fail("the text ends inside a string");
      const unsigned char c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Raw line breaks and tabs are refused as well; in JSON they have to be written as escapes.
      if (c < 0x20) return Fail("a control character inside a string");
      if (c >= 0x80) {
        size_t n = Utf8SequenceLength(s_, pos_);
        if (n == 0) return Fail("a string that is not UTF-8");
        // The checked sequence is copied whole. Its later bytes are 0x80 or above, so none of them
        // can be taken for a quote or a backslash.
        out.append(s_.substr(pos_, n));
        pos_ += n;
        continue;
      }
      ++pos_;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (AtEnd()) return Fail("the text ends inside a string");
      const char e = s_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a lone low surrogate in a string");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            if (s_.substr(pos_, 2) != "\\u") return Fail("a lone high surrogate in a string");
            pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone high surrogate in a string");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Fail("an unknown escape in a string");
      }
    }
  }

  // A view, not a copy: the text must outlive the parser, while the resulting Value owns its
  // strings.
  std::string_view s_;
  size_t pos_ = 0;
  std::string problem_;
};

}  // namespace

// On failure the result is empty and the message goes to error, which may be null.
std::optional<Value> Parse(std::string_view text, std::string* error) {
  return Parser(text).Run(error);
}

bool Read(const Value& v, int32_t& out) { return ReadInteger(v, out); }
bool Read(const Value& v, int64_t& out) { return ReadInteger(v, out); }

bool Read(const Value& v, float& out) {
  switch (v.kind) {
    case Value::Kind::Int:
      // A float holds 24 significant bits, so larger whole numbers may be rounded: 16777217 reads
      // as 16777216.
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
      auto [ptr, ec] = FloatFromChars(first, last, f);
      if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero with the sign of the text; overflow does not fit.
        if (!BelowOne(v.text)) return false;
        out = v.text[0] == '-' ? -0.0f : 0.0f;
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

// Strict about the kind: the numbers 0 and 1 are not taken for false and true.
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
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
  // its error code needs no check.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, int64_t v) {
  // An int64_t takes at most 20 characters with its sign.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, float v) {
  // JSON has no form for infinity or NaN; 0 keeps the record readable.
  if (!std::isfinite(v)) v = 0.0f;
  char buf[32];
  auto r = FloatToChars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Write(std::string& out, bool v) { out.append(v ? "true" : "false"); }

// Text should arrive as a string_view: among these overloads a bare string literal would pick the
// bool one, because pointer to bool is a standard conversion and ranks ahead of building a view.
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
        // Moves on by one byte, so each bad byte becomes its own U+FFFD and a good character right
        // after it is still kept.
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

// Writes a tree with no added white space and recurses into containers, so the nesting of the
// value sets the stack depth.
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
      // The kept digits go out as they were read, so a number beyond the range of double survives
      // unchanged.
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
        // Needs keys and items of equal length. Members go out in stored order, repeated names
        // included, so Member finds the same one after the text is read back.
        Write(out, std::string_view(v.keys[k]));
        out.push_back(':');
        WriteValue(out, v.items[k]);
      }
      out.push_back('}');
      break;
  }
}

}  // namespace mk::record_json
