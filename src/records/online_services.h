#pragma once
// The game's online services beside the games service: the postbox's gift list and receipt,
// coupons the device does not know, and the two ranking lists. The game holds no server of its
// own: whatever implements this talks to one (or answers "not connected").
//
// Answers are asynchronous and always on the main thread: a request never answers inside the
// call. An implementation queues each answer with Post (from any thread, a network worker's
// included) and the queue runs when the main thread drains it with DeliverAnswers, once a
// frame (QmOnline, held by the World, does this for the lobby). A caller whose scene may end
// before the answer comes guards its callback itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace mk {

enum class OnlineStatus {
  Ok,            // the service answered; the answer's value holds what it said
  NotConnected,  // no service can be reached (none configured, offline, no network)
  Failed,        // a service was reached but the request failed; `error` says why
};

template <class T>
struct OnlineAnswer {
  OnlineStatus status = OnlineStatus::NotConnected;
  T value{};
  std::string error;  // for the log; never shown to the player as it stands

  bool ok() const { return status == OnlineStatus::Ok; }
};

// One row of the level list, as the lobby's AddRankItem takes it.
struct RankLevelRow {
  int32_t rank = 0;
  std::string charIdx;  // the character index as decimal text
  int64_t charLv = 0;
  std::string nickname;
  std::string sign;  // sprite name of the row's sign
};

// One row of the dungeon list, as AddRankItemBoss takes it.
struct RankDungeonRow {
  int32_t rank = 0;
  std::string charIdx;  // decimal text
  int64_t lv = 0;       // carried with the row, not shown
  std::string nickname;
  std::string rankTier;  // decimal text
  std::string rankTime;  // decimal seconds
};

class OnlineServices {
 public:
  using TextDone = std::function<void(OnlineAnswer<std::string>)>;
  using LevelRankingDone = std::function<void(OnlineAnswer<std::vector<RankLevelRow>>)>;
  using DungeonRankingDone = std::function<void(OnlineAnswer<std::vector<RankDungeonRow>>)>;

  OnlineServices() = default;
  virtual ~OnlineServices() = default;
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Whether requests can reach a service now; false means every answer is NotConnected.
  virtual bool IsConnected() const = 0;

  // The gifts waiting in the postbox, as text: entries "CODE_AMOUNT" separated by "!"
  // ("GOLD_500!RBY_20!").
  virtual void RequestGiftList(TextDone done) = 0;
  // Takes every waiting gift; the answer lists what was received, in the same text form.
  // `key` names this receipt: asked again with the same key, the service gives the same answer
  // instead of taking anything again (so a lost answer can be asked for). Empty: no key.
  virtual void ReceiveGifts(const std::string& key, TextDone done) = 0;
  // Checks a coupon code the device does not know; the answer is the verdict as JSON text
  // ({"result":"1","items":[{"item_code":"RBY","item_count":"10"}]} or
  // {"result":"0","error_code":...,"error_msg":...}).
  // `key` as for the receipt.
  virtual void VerifyCoupon(const std::string& code, const std::string& key, TextDone done) = 0;
  // The level list and the dungeon list, best first.
  virtual void RequestLevelRanking(LevelRankingDone done) = 0;
  virtual void RequestDungeonRanking(DungeonRankingDone done) = 0;

  // Runs the answers queued so far, in the order they were queued, on the calling thread (the
  // main thread). An answer queued while they run waits for the next call. Returns how many ran.
  size_t DeliverAnswers();
  size_t PendingAnswers() const;

 protected:
  // Queues an answer to be run by DeliverAnswers; safe from any thread.
  void Post(std::function<void()> answer);

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

// No service at all: every request is answered NotConnected (on the next drain).
class OfflineOnlineServices : public OnlineServices {
 public:
  bool IsConnected() const override { return false; }
  void RequestGiftList(TextDone done) override;
  void ReceiveGifts(const std::string& key, TextDone done) override;
  void VerifyCoupon(const std::string& code, const std::string& key, TextDone done) override;
  void RequestLevelRanking(LevelRankingDone done) override;
  void RequestDungeonRanking(DungeonRankingDone done) override;
};

}  // namespace mk

namespace mk {

// An online service for tests and scripted runs: it answers every request with what it holds,
// on the next drain, and records each request in order ("gift list", "receive gifts",
// "coupon ABCDE", "level ranking", "dungeon ranking").
class ScriptedOnlineServices : public OnlineServices {
 public:
  bool connected = true;  // false: answers NotConnected
  bool failing = false;   // true: answers Failed
  std::string giftList;   // waiting gifts, in the postbox text form
  // The answer to a receipt; empty: the waiting gifts. A receipt empties the waiting gifts.
  std::string receipt;
  std::string couponResult;  // the verdict on every coupon
  std::vector<RankLevelRow> levelRows;
  std::vector<RankDungeonRow> dungeonRows;
  std::vector<std::string> calls;
  std::vector<std::string> keys;  // the key of each receipt and coupon, in order

  bool IsConnected() const override { return connected; }
  void RequestGiftList(TextDone done) override;
  void ReceiveGifts(const std::string& key, TextDone done) override;
  void VerifyCoupon(const std::string& code, const std::string& key, TextDone done) override;
  void RequestLevelRanking(LevelRankingDone done) override;
  void RequestDungeonRanking(DungeonRankingDone done) override;

 private:
  template <class T, class Done>
  void Answer(Done done, T value);
};

}  // namespace mk
