/*
 * Turns each postbox, coupon and ranking request into one call on the shared ServerSession, paired
 * with the function that reads its answer. They all go through Ask: the request starts on the
 * caller's thread, the answer is read on the worker, and the typed result is queued with Post for
 * the caller's callback. The worker may answer late, so it checks life_ under its mutex before
 * touching this object.
 */
#include "online/http_online_services.h"

namespace mk {

using nlohmann::json;

HttpOnlineServices::HttpOnlineServices(std::shared_ptr<ServerSession> session)
    : session_(std::move(session)) {}

// Waits for a worker in the middle of an answer, which holds the same mutex. One that comes later
// finds alive false and leaves this object alone.
HttpOnlineServices::~HttpOnlineServices() {
  std::lock_guard lock(life_->mutex);
  life_->alive = false;
}

template <class T>
void HttpOnlineServices::Ask(const std::string& method, const std::string& path, const json& body,
                             std::function<void(OnlineAnswer<T>)> done,
                             Reading<T> (*read)(const ServerAnswer&), const std::string& key) {
  // Without a token the default answer is still queued, so done does not run inside the caller's
  // own request.
  if (!session_->HasToken()) {
    Post([done] {
      if (done) done(OnlineAnswer<T>{});
    });
    return;
  }
  const std::shared_ptr<ServerSession> session = session_;
  // The answer is read on the worker and queued for the lobby's drain.
  session_->CallOnWorker(
      method, path, body, true,
      [this, life = life_, session, done, read, what = method + " " + path](ServerAnswer a) {
        std::lock_guard lock(life->mutex);
        if (!life->alive) return;
        OnlineAnswer<T> answer;
        // No answer, a 503, or a 200 with the wrong fields gives NotConnected; a 409 gives Failed.
        if (a.status == 0) {
          answer.status = OnlineStatus::NotConnected;
        } else if (Reading<T> r = read(a); r.ok()) {
          answer.status = OnlineStatus::Ok;
          answer.value = std::move(*r.value);
        } else {
          // A server error or an answer of the wrong shape: the game goes on offline.
          answer.status =
              a.status >= 500 || a.ok() ? OnlineStatus::NotConnected : OnlineStatus::Failed;
          answer.error = what + ": " + r.error;
          // Only an unreadable 2xx is reported here, because the session notices silence and 5xx
          // by itself.
          if (a.ok()) session->NoteUnreadable(answer.error);
        }
        Post([done, answer = std::move(answer)] {
          if (done) done(answer);
        });
      },
      key);
}

void HttpOnlineServices::RequestGiftList(TextDone done) {
  Ask<std::string>("GET", "/v1/gifts", nullptr, std::move(done), &ReadGiftText);
}

void HttpOnlineServices::ReceiveGifts(const std::string& key, TextDone done) {
  Ask<std::string>("POST", "/v1/gifts/receive", json::object(), std::move(done), &ReadGiftText,
                   key);
}

void HttpOnlineServices::VerifyCoupon(const std::string& code, const std::string& key,
                                      TextDone done) {
  // With no language callback set, the messages are asked for in English.
  Ask<std::string>("POST", "/v1/coupons/redeem",
                   json{{"code", code}, {"lang", language ? language() : "en"}}, std::move(done),
                   &ReadCouponVerdict, key);
}

void HttpOnlineServices::RequestLevelRanking(LevelRankingDone done) {
  Ask<std::vector<RankLevelRow>>("GET", "/v1/rankings/level", nullptr, std::move(done),
                                 &ReadLevelRanking);
}

void HttpOnlineServices::RequestDungeonRanking(DungeonRankingDone done) {
  Ask<std::vector<RankDungeonRow>>("GET", "/v1/rankings/dungeon", nullptr, std::move(done),
                                   &ReadDungeonRanking);
}

}  // namespace mk
