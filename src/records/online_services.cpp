#include "records/online_services.h"

#include <utility>

namespace mk {

void OnlineServices::Post(std::function<void()> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(answer));
}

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
  return ready.size();
}

// Each answer is the default one: NotConnected, no value.
void OfflineOnlineServices::RequestGiftList(TextDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::ReceiveGifts(TextDone done) {
  Post([done = std::move(done)] {
    if (done) done({});
  });
}

void OfflineOnlineServices::VerifyCoupon(const std::string& /*code*/, TextDone done) {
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
