#pragma once
// The server's answers as the game reads them. Every answer comes from outside: a body of
// another shape, a missing field or one of the wrong type is a failure with words for the log,
// never an exception. Each route has one reader; the session and the services only call these.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/online_services.h"

namespace mk {

struct ServerAnswer {
  long status = 0;  // 0: the server could not be reached
  nlohmann::json body;
  bool ok() const { return status >= 200 && status < 300; }
};

// The answer's body as JSON; anything that is not JSON gives null.
nlohmann::json ParseAnswerBody(std::string_view text);

// A field of an object: nullopt when `o` is no object, or the field is missing or of another
// type. Integers are those that fit in int64.
std::optional<std::string> StringField(const nlohmann::json& o, std::string_view key);
std::optional<int64_t> IntField(const nlohmann::json& o, std::string_view key);
std::optional<bool> BoolField(const nlohmann::json& o, std::string_view key);
const nlohmann::json* ArrayField(const nlohmann::json& o, std::string_view key);

// The status and the error the body names, in whichever shape it came ("HTTP 502 Bad Gateway",
// "HTTP 409 name_taken", "HTTP 500"), for the log.
std::string DescribeAnswer(const ServerAnswer& a);
// The error code a sign-in or registration refusal names, or "failed".
std::string ErrorCode(const ServerAnswer& a);

// What one answer says, or why it cannot be used.
template <class T>
struct Reading {
  std::optional<T> value;
  std::string error;
  bool ok() const { return value.has_value(); }
};

// The gift list and the receipt: {"text": "GOLD_500!RBY_20!"}.
Reading<std::string> ReadGiftText(const ServerAnswer& a);
// A coupon's verdict, handed on as JSON text: an object with a "result".
Reading<std::string> ReadCouponVerdict(const ServerAnswer& a);
// {"rows": [...]}; a row that is no object is left out, a field of the wrong type reads as empty.
Reading<std::vector<RankLevelRow>> ReadLevelRanking(const ServerAnswer& a);
Reading<std::vector<RankDungeonRow>> ReadDungeonRanking(const ServerAnswer& a);

struct SignedIn {
  std::string token;  // 64 characters
  std::string name;
  // Handed to this device by the server: sent back with a later sign-in, it lets the player in
  // while others' wrong guesses hold the name back. Empty when the server gave none.
  std::string deviceKey;
};
Reading<SignedIn> ReadSignIn(const ServerAnswer& a);
// The account's name: {"name": ...}.
Reading<std::string> ReadMe(const ServerAnswer& a);

struct CloudFile {
  int64_t revision = 0;
  std::string data;
};
Reading<CloudFile> ReadSave(const ServerAnswer& a);

struct Committed {
  bool written = false;
  std::optional<int64_t> revision;  // when written
};
Reading<Committed> ReadCommit(const ServerAnswer& a);

}  // namespace mk
