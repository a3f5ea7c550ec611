/*
 * Reads the server's JSON answers into typed values without letting a bad body throw.
 * ParseAnswerBody turns text into JSON, the field helpers return a value only when it is present
 * and of the right type, and each Read function builds its result from them. A reader insists on
 * the field its answer is useless without and gives the others a default. When that field is
 * missing or the status is not 2xx, Refused supplies the words for the log.
 */
#include "online/server_answers.h"

namespace mk {

using nlohmann::json;

namespace {

// The pointer leads into `o` and is good only while `o` lives unchanged. A field holding JSON null
// counts as found; the callers' type checks turn it away.
const json* Field(const json& o, std::string_view key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// A 200 that lacks its field gives "a gift answer without its text (HTTP 200)". For a status
// outside 2xx the server's own error says more, so DescribeAnswer is used.
template <class T>
Reading<T> Refused(const ServerAnswer& a, const char* what) {
  Reading<T> r;
  r.error =
      a.ok() ? std::string(what) + " (HTTP " + std::to_string(a.status) + ")" : DescribeAnswer(a);
  return r;
}

// The integer 42 becomes "42"; a missing field, or the string "42", becomes "0".
std::string Decimal(const json& row, std::string_view key) {
  auto v = IntField(row, key);
  return std::to_string(v.value_or(0));
}

// Clamps instead of wrapping: 3000000000 reads as 2147483647, and a missing field as 0.
int32_t Int32(const json& row, std::string_view key) {
  const int64_t v = IntField(row, key).value_or(0);
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

}  // namespace

json ParseAnswerBody(std::string_view text) {
  // With exceptions off, a parse failure gives a discarded value, which is swapped for an ordinary
  // null.
  json body = json::parse(text, nullptr, false);
  return body.is_discarded() ? json() : body;
}

std::optional<std::string> StringField(const json& o, std::string_view key) {
  const json* f = Field(o, key);
  if (!f || !f->is_string()) return std::nullopt;
  return f->get<std::string>();
}

std::optional<int64_t> IntField(const json& o, std::string_view key) {
  const json* f = Field(o, key);
  if (!f || !f->is_number_integer()) return std::nullopt;
  // is_number_integer also accepts unsigned values, and one above INT64_MAX would turn negative in
  // the cast. So 9223372036854775808 is refused, as is 5.0, which is no integer.
  if (f->is_number_unsigned() && f->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    return std::nullopt;
  return f->get<int64_t>();
}

std::optional<bool> BoolField(const json& o, std::string_view key) {
  const json* f = Field(o, key);
  if (!f || !f->is_boolean()) return std::nullopt;
  return f->get<bool>();
}

const json* ArrayField(const json& o, std::string_view key) {
  const json* f = Field(o, key);
  return f && f->is_array() ? f : nullptr;
}

std::string DescribeAnswer(const ServerAnswer& a) {
  if (a.status == 0) return "no answer";
  std::string out = "HTTP " + std::to_string(a.status);
  // {"error": "code"}, or a proxy's {"error": {"code": 502, "message": "Bad Gateway"}}.
  std::optional<std::string> named = StringField(a.body, "error");
  if (!named)
    if (const json* e = Field(a.body, "error")) named = StringField(*e, "message");
  if (!named) named = StringField(a.body, "message");
  // The text comes from outside, so at most 200 bytes of it reach the log.
  if (named) out += " " + named->substr(0, 200);
  return out;
}

// Reads only a plain string: an error given as an object, as a proxy may send, comes out as
// "failed".
std::string ErrorCode(const ServerAnswer& a) {
  return StringField(a.body, "error").value_or("failed");
}

Reading<std::string> ReadGiftText(const ServerAnswer& a) {
  auto text = a.ok() ? StringField(a.body, "text") : std::nullopt;
  if (!text) return Refused<std::string>(a, "a gift answer without its text");
  return {std::move(text), {}};
}

// Checks that a result is there but hands on the whole body, so the other fields reach the caller
// too. The replace handler keeps dump from throwing on invalid UTF-8.
Reading<std::string> ReadCouponVerdict(const ServerAnswer& a) {
  const json* result = a.ok() ? Field(a.body, "result") : nullptr;
  if (!result || !(result->is_string() || result->is_number_integer()))
    return Refused<std::string>(a, "a coupon answer without its result");
  return {a.body.dump(-1, ' ', false, json::error_handler_t::replace), {}};
}

// An empty "rows" array is a good answer with no rows, unlike a missing one, which is refused.
Reading<std::vector<RankLevelRow>> ReadLevelRanking(const ServerAnswer& a) {
  const json* rows = a.ok() ? ArrayField(a.body, "rows") : nullptr;
  if (!rows) return Refused<std::vector<RankLevelRow>>(a, "a level ranking without its rows");
  std::vector<RankLevelRow> out;
  for (const json& r : *rows) {
    if (!r.is_object()) continue;
    out.push_back({Int32(r, "rank"), Decimal(r, "charIdx"), IntField(r, "level").value_or(0),
                   StringField(r, "nickname").value_or(""), StringField(r, "sign").value_or("")});
  }
  return {std::move(out), {}};
}

Reading<std::vector<RankDungeonRow>> ReadDungeonRanking(const ServerAnswer& a) {
  const json* rows = a.ok() ? ArrayField(a.body, "rows") : nullptr;
  if (!rows) return Refused<std::vector<RankDungeonRow>>(a, "a dungeon ranking without its rows");
  std::vector<RankDungeonRow> out;
  for (const json& r : *rows) {
    if (!r.is_object()) continue;
    // Tier and time are kept as decimal text: a time of 93 becomes "93".
    out.push_back({Int32(r, "rank"), Decimal(r, "charIdx"), IntField(r, "level").value_or(0),
                   StringField(r, "nickname").value_or(""), Decimal(r, "tier"),
                   Decimal(r, "time")});
  }
  return {std::move(out), {}};
}

Reading<SignedIn> ReadSignIn(const ServerAnswer& a) {
  auto token = a.ok() ? StringField(a.body, "token") : std::nullopt;
  if (!token || token->size() != 64) return Refused<SignedIn>(a, "a sign-in without a token");
  std::string deviceKey = StringField(a.body, "deviceKey").value_or("");
  // A device key of the wrong length is dropped without failing the sign-in; only the token is
  // required.
  if (deviceKey.size() != 64) deviceKey.clear();
  return {
      SignedIn{std::move(*token), StringField(a.body, "name").value_or(""), std::move(deviceKey)},
      {}};
}

Reading<std::string> ReadMe(const ServerAnswer& a) {
  auto name = a.ok() ? StringField(a.body, "name") : std::nullopt;
  if (!name) return Refused<std::string>(a, "an account answer without its name");
  return {std::move(name), {}};
}

Reading<CloudFile> ReadSave(const ServerAnswer& a) {
  auto revision = a.ok() ? IntField(a.body, "revision") : std::nullopt;
  if (!revision) return Refused<CloudFile>(a, "a cloud file without its revision");
  // Missing data reads as an empty file, but the revision is required.
  return {CloudFile{*revision, StringField(a.body, "data").value_or("")}, {}};
}

// A "written" of false is still a successful reading, so callers must look at c.written as well as
// ok().
Reading<Committed> ReadCommit(const ServerAnswer& a) {
  auto written = a.ok() ? BoolField(a.body, "written") : std::nullopt;
  if (!written) return Refused<Committed>(a, "a cloud write answer without its verdict");
  Committed c;
  c.written = *written;
  if (c.written) c.revision = IntField(a.body, "revision");
  return {c, {}};
}

}  // namespace mk
