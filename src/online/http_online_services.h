#pragma once
// The lobby's online services (postbox, coupons, rankings) over the game's own server.
#include <memory>
#include <mutex>

#include "online/server_session.h"
#include "records/online_services.h"

namespace mk {

class HttpOnlineServices : public OnlineServices {
 public:
  explicit HttpOnlineServices(std::shared_ptr<ServerSession> session);
  ~HttpOnlineServices() override;

  // With a kept token requests go out (after the token's check, in order); no answer means
  // NotConnected.
  bool IsConnected() const override { return session_->HasToken(); }
  void RequestGiftList(TextDone done) override;
  void ReceiveGifts(const std::string& key, TextDone done) override;
  void VerifyCoupon(const std::string& code, const std::string& key, TextDone done) override;
  void RequestLevelRanking(LevelRankingDone done) override;
  void RequestDungeonRanking(DungeonRankingDone done) override;

  // The language the server writes coupon messages in ("ko" or "en"), asked at each request.
  std::function<std::string()> language;

 private:
  template <class T>
  void Ask(const std::string& method, const std::string& path, const nlohmann::json& body,
           std::function<void(OnlineAnswer<T>)> done, Reading<T> (*read)(const ServerAnswer&),
           const std::string& key = {});

  std::shared_ptr<ServerSession> session_;
  // The worker may finish a request after this object is gone: it checks first.
  struct Life {
    std::mutex mutex;
    bool alive = true;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace mk
