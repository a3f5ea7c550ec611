#pragma once
// The JSON form of the records, driven by each record's one field list (VisitFields).
//
// Writing: one compact object, members in declared order, no whitespace; integers in plain
// decimal, floats in the shortest text that reads back as the same 32-bit float, booleans
// true/false, strings as escaped UTF-8, lists as arrays, gear entries as nested objects.
//
// Reading lays a text over a live record: members present replace their field (arrays and
// lists whole), absent members keep it, unknown members are ignored, a member whose value
// does not fit its field is skipped, and a text that is not a JSON object changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mk::record_json {

// A parsed JSON value that keeps the text of non-integer numbers, so that a float reads
// back exactly from its own digits.
struct Value {
  enum class Kind { Null, Bool, Int, UInt, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool b = false;
  int64_t i = 0;
  uint64_t u = 0;
  std::string text;               // Number: its lexeme; String: the decoded text
  std::vector<Value> items;       // Array elements, or Object member values
  std::vector<std::string> keys;  // Object member names, parallel to items

  // The value of the last member named `key`, or null.
  const Value* Member(std::string_view key) const;
};

// Nesting deeper than this is refused; stored records need three levels.
inline constexpr int kMaxDepth = 32;
// An array longer than this is refused: the game's longest list has 50 entries, and a giant
// one would stall every load and save.
inline constexpr size_t kMaxListLength = 1024;

// Parses a complete JSON text; nullopt when it is not valid JSON (or nests too deep), with
// where and what in `error` when given.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);

// Leaf conversions; false (and `out` untouched) when the value does not fit.
bool Read(const Value& v, int32_t& out);
bool Read(const Value& v, int64_t& out);
bool Read(const Value& v, float& out);
bool Read(const Value& v, bool& out);
bool Read(const Value& v, std::string& out);

void Write(std::string& out, int32_t v);
void Write(std::string& out, int64_t v);
void Write(std::string& out, float v);
void Write(std::string& out, bool v);
void Write(std::string& out, std::string_view v);
inline void Write(std::string& out, const std::string& v) { Write(out, std::string_view(v)); }

template <class T>
concept Record = requires(T& t) {
  t.VisitFields([](const char*, auto&) {});
};

template <Record R>
void Write(std::string& out, const R& record);

template <class T>
void Write(std::string& out, const std::vector<T>& list) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : list) {
    if (!first) out.push_back(',');
    first = false;
    if constexpr (std::is_same_v<T, bool>) {
      Write(out, static_cast<bool>(item));
    } else {
      Write(out, item);
    }
  }
  out.push_back(']');
}

template <Record R>
void Write(std::string& out, const R& record) {
  out.push_back('{');
  bool first = true;
  record.VisitFields([&](const char* name, const auto& field) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(name);
    out.append("\":");
    Write(out, field);
  });
  out.push_back('}');
}

template <Record R>
bool ApplyObject(R& record, const Value& object);

template <Record R>
bool Read(const Value& v, R& out) {
  if (v.kind != Value::Kind::Object) return false;
  R fresh{};
  ApplyObject(fresh, v);
  out = std::move(fresh);
  return true;
}

// A list is replaced whole, and only when every element fits.
template <class T>
bool Read(const Value& v, std::vector<T>& out) {
  if (v.kind != Value::Kind::Array) return false;
  std::vector<T> list;
  list.reserve(v.items.size());
  for (const Value& item : v.items) {
    T element{};
    if (!Read(item, element)) return false;
    list.push_back(std::move(element));
  }
  out = std::move(list);
  return true;
}

// Lays the members of a parsed object over `record`; false when `object` is not an object.
template <Record R>
bool ApplyObject(R& record, const Value& object) {
  if (object.kind != Value::Kind::Object) return false;
  record.VisitFields([&](const char* name, auto& field) {
    if (const Value* member = object.Member(name)) Read(*member, field);
  });
  return true;
}

template <Record R>
std::string ToJson(const R& record) {
  std::string out;
  out.reserve(1024);
  Write(out, record);
  return out;
}

// Overwrites `record` from a JSON text; false (record unchanged) when the text is not a
// JSON object.
template <Record R>
bool OverwriteFromJson(R& record, std::string_view json) {
  std::optional<Value> parsed = Parse(json);
  if (!parsed || parsed->kind != Value::Kind::Object) return false;
  return ApplyObject(record, *parsed);
}

// Compact text of a parsed value, members in their parsed order (used to re-emit the
// parts of a combined document).
void WriteValue(std::string& out, const Value& v);

}  // namespace mk::record_json
