/*
 * Sends the lobby's requests through the shared ServerSession and turns each JSON answer into a
 * typed OnlineAnswer. Each public request gives Ask a method, a path and a take function that
 * reads the body into the result type. Ask sorts the outcome into Ok, Failed or NotConnected on
 * the worker, then posts the callback for the lobby to run. A shared Life record keeps late
 * answers from touching a destroyed object.
 */
#include "online/http_online_services.h"

namespace mk {

using nlohmann::json;

HttpOnlineServices::HttpOnlineServices(std::shared_ptr<ServerSession> session)
    : session_(std::move(session)) {}

HttpOnlineServices::~HttpOnlineServices() {
  // Waits for an answer handler already past its alive check, so members stay valid until that
  // handler has posted its result.
  std::lock_guard lock(life_->mutex);
  life_->alive = false;
}

template <class T>
void HttpOnlineServices::Ask(const std::string& method, const std::string& path, const json& body,
                             std::function<void(OnlineAnswer<T>)> done,
                             std::function<bool(const json&, T&)> take) {
  if (!session_->HasToken()) {
    // Posted rather than called directly, so done does not run inside the caller's own request.
    Post([done] {
      if (done) done(OnlineAnswer<T>{});
    });
    return;
  }
  // The answer is read on the worker and queued for the lobby's drain.
  session_->CallOnWorker(
      method, path, body, true, [this, life = life_, done, take](ServerAnswer a) {
        // Held until the handler ends, not just for the check; otherwise the destructor could run
        // between the check and Post.
        std::lock_guard lock(life->mutex);
        if (!life->alive) return;
        OnlineAnswer<T> answer;
        if (a.status == 0) {
          answer.status = OnlineStatus::NotConnected;
        } else if (a.ok() && take(a.body, answer.value)) {
          answer.status = OnlineStatus::Ok;
        } else {
          answer.status = OnlineStatus::Failed;
          answer.error = "HTTP " + std::to_string(a.status) + " " + a.body.value("error", "");
        }
        Post([done, answer = std::move(answer)] {
          if (done) done(answer);
        });
      });
}

namespace {

bool TakeText(const json& body, std::string& out) {
  if (!body.contains("text") || !body["text"].is_string()) return false;
  out = body["text"].get<std::string>();
  return true;
}

int32_t Int32(const json& row, const char* key) {
  auto it = row.find(key);
  // A missing field, a string or a fraction such as 2.5 reads as 0, so one odd field does not cost
  // the row.
  return it != row.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

}  // namespace

void HttpOnlineServices::RequestGiftList(TextDone done) {
  Ask<std::string>("GET", "/v1/gifts", nullptr, std::move(done), &TakeText);
}

void HttpOnlineServices::ReceiveGifts(TextDone done) {
  Ask<std::string>("POST", "/v1/gifts/receive", json::object(), std::move(done), &TakeText);
}

void HttpOnlineServices::VerifyCoupon(const std::string& code, TextDone done) {
  Ask<std::string>("POST", "/v1/coupons/redeem",
                   json{{"code", code}, {"lang", language ? language() : "en"}}, std::move(done),
                   [](const json& body, std::string& out) {
                     if (!body.contains("result")) return false;
                     // The whole JSON object is passed on as text, not just "result"; the receiver
                     // has to parse it again.
                     out = body.dump();
                     return true;
                   });
}

void HttpOnlineServices::RequestLevelRanking(LevelRankingDone done) {
  Ask<std::vector<RankLevelRow>>(
      "GET", "/v1/rankings/level", nullptr, std::move(done),
      [](const json& body, std::vector<RankLevelRow>& out) {
        if (!body.contains("rows") || !body["rows"].is_array()) return false;
        for (const auto& r : body["rows"]) {
          // Entries that are not objects are skipped while the rest of the ranking is kept; an
          // empty "rows" array is still a success.
          if (!r.is_object()) continue;
          out.push_back({Int32(r, "rank"), std::to_string(Int32(r, "charIdx")), Int32(r, "level"),
                         r.value("nickname", ""), r.value("sign", "")});
        }
        return true;
      });
}

void HttpOnlineServices::RequestDungeonRanking(DungeonRankingDone done) {
  Ask<std::vector<RankDungeonRow>>(
      "GET", "/v1/rankings/dungeon", nullptr, std::move(done),
      [](const json& body, std::vector<RankDungeonRow>& out) {
        if (!body.contains("rows") || !body["rows"].is_array()) return false;
        for (const auto& r : body["rows"]) {
          if (!r.is_object()) continue;
          // The values fill the row by position, so their order must match the fields of
          // RankDungeonRow. Tier and time travel as text: a missing "time" becomes "0".
          out.push_back({Int32(r, "rank"), std::to_string(Int32(r, "charIdx")), Int32(r, "level"),
                         r.value("nickname", ""), std::to_string(Int32(r, "tier")),
                         std::to_string(Int32(r, "time"))});
        }
        return true;
      });
}

}  // namespace mk
