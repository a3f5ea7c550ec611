/*
 * Moves service answers from whichever thread produces them to the thread that drains them, and
 * supplies two services built on that queue. A request wraps its callback and answer in a closure
 * and hands it to Post; nothing reaches the caller until DeliverAnswers runs. The mutex guards the
 * queue alone, so the scripted service's own fields have no lock.
 */
#include "records/online_services.h"

#include <utility>

namespace mk {

void OnlineServices::Post(std::function<void()> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(answer));
}

// Called from inside a running answer, this counts just those queued for the next drain, as the
// current batch has already left the queue.
size_t OnlineServices::PendingAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

size_t OnlineServices::DeliverAnswers() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(queue_);
  }
  // Run outside the lock: an answer may ask again, which queues for the next drain.
  for (auto& answer : ready)
    if (answer) answer();
  // A request made with a null callback still counts, since its queued closure is not empty.
  return ready.size();
}

// Each answer is the default one: NotConnected, no value.
void OfflineOnlineServices::RequestGiftList(TextDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::ReceiveGifts(const std::string& /*key*/, TextDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::VerifyCoupon(const std::string& /*code*/, const std::string& /*key*/,
                                         TextDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::RequestLevelRanking(LevelRankingDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::RequestDungeonRanking(DungeonRankingDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

}  // namespace mk

namespace mk {

template <class T, class Done>
void ScriptedOnlineServices::Answer(Done done, T value) {
  OnlineAnswer<T> answer;
  // Being disconnected wins over failing: with both flags set the answer is NotConnected. In
  // either case the value stays empty.
  if (!connected) {
    answer.status = OnlineStatus::NotConnected;
  } else if (failing) {
    answer.status = OnlineStatus::Failed;
    answer.error = "the scripted service fails";
  } else {
    answer.status = OnlineStatus::Ok;
    answer.value = std::move(value);
  }
  // The outcome is settled at request time; changing the flags or fields before the drain does not
  // alter it.
  Post([done = std::move(done), answer = std::move(answer)] {
    if (done) done(answer);
  });
}

void ScriptedOnlineServices::RequestGiftList(TextDone done) {
  calls.push_back("gift list");
  Answer(std::move(done), giftList);
}

void ScriptedOnlineServices::ReceiveGifts(const std::string& key, TextDone done) {
  calls.push_back("receive gifts");
  keys.push_back(key);
  // Copied before the clearing below, which would otherwise empty the answer.
  std::string got = receipt.empty() ? giftList : receipt;
  // A request that does not succeed leaves the gifts waiting for a later one.
  if (connected && !failing) {
    giftList.clear();
    receipt.clear();
  }
  Answer(std::move(done), std::move(got));
}

void ScriptedOnlineServices::VerifyCoupon(const std::string& code, const std::string& key,
                                          TextDone done) {
  calls.push_back("coupon " + code);
  keys.push_back(key);
  Answer(std::move(done), couponResult);
}

void ScriptedOnlineServices::RequestLevelRanking(LevelRankingDone done) {
  calls.push_back("level ranking");
  Answer(std::move(done), levelRows);
}

void ScriptedOnlineServices::RequestDungeonRanking(DungeonRankingDone done) {
  calls.push_back("dungeon ranking");
  Answer(std::move(done), dungeonRows);
}

}  // namespace mk
