/*
 * Checks that answers to online requests wait in a queue and reach their callbacks only when
 * DeliverAnswers runs, which returns how many it delivered. Requests go through online.services(),
 * and Connect and Disconnect change which service stands behind it. The tests cover a drain with
 * no service connected, a callback that asks again during a drain, and a change of service while
 * answers are still waiting.
 */
#include "records/online_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/qm_online.h"

namespace mk {
namespace {

// A service that answers each gift-list request with the text it is given, in request order.
class EchoServices : public OfflineOnlineServices {
 public:
  bool IsConnected() const override { return true; }
  std::string text;
  void RequestGiftList(TextDone done) override {
    // The text is copied when the request is made, so a later change to the field cannot alter an
    // answer already queued.
    Post([done = std::move(done), t = text] { done({OnlineStatus::Ok, t, {}}); });
  }
};

TEST(OnlineServicesTest, OfflineAnswersNotConnectedOnlyWhenDrained) {
  QmOnline online;
  EXPECT_FALSE(online.IsConnected());
  std::vector<std::string> heard;
  const auto note = [&](const char* what) {
    // The auto parameter lets one helper serve every request, whatever value its answer carries,
    // since only the status is read.
    return [&heard, what](auto answer) {
      heard.push_back(std::string(what) +
                      (answer.status == OnlineStatus::NotConnected ? " not connected" : " ?"));
    };
  };
  OnlineServices& s = online.services();
  s.RequestGiftList(note("gifts"));
  s.ReceiveGifts("", note("receipt"));
  s.VerifyCoupon("ABCDE", "", note("coupon"));
  s.RequestLevelRanking(note("levels"));
  s.RequestDungeonRanking(note("dungeon"));
  EXPECT_TRUE(heard.empty()) << "an answer inside the request call";
  EXPECT_EQ(online.DeliverAnswers(), 5u);
  EXPECT_EQ(heard, (std::vector<std::string>{"gifts not connected", "receipt not connected",
                                             "coupon not connected", "levels not connected",
                                             "dungeon not connected"}));
}

TEST(OnlineServicesTest, AnAnswerThatAsksAgainIsAnsweredAtTheNextDrain) {
  QmOnline online;
  int answers = 0;
  std::function<void(OnlineAnswer<std::string>)> ask = [&](OnlineAnswer<std::string>) {
    // Answers 1 and 2 ask again and answer 3 does not, so three drains deliver one each and the
    // fourth delivers none. A request made during a drain must wait for the next one, or the first
    // drain would return 3.
    if (++answers < 3) online.services().RequestGiftList(ask);
  };
  online.services().RequestGiftList(ask);
  EXPECT_EQ(online.DeliverAnswers(), 1u);
  EXPECT_EQ(online.DeliverAnswers(), 1u);
  EXPECT_EQ(online.DeliverAnswers(), 1u);
  EXPECT_EQ(online.DeliverAnswers(), 0u);
  EXPECT_EQ(answers, 3);
}

TEST(OnlineServicesTest, AnswersQueuedBeforeAReconnectAreStillDelivered) {
  QmOnline online;
  auto first = std::make_shared<EchoServices>();
  first->text = "GOLD_5";
  online.Connect(first);
  EXPECT_TRUE(online.IsConnected());
  std::vector<std::string> heard;
  const auto note = [&](OnlineAnswer<std::string> a) { heard.push_back(a.value); };
  online.services().RequestGiftList(note);
  auto second = std::make_shared<EchoServices>();
  second->text = "RBY_7";
  online.Connect(second);
  online.services().RequestGiftList(note);
  online.Disconnect();
  online.services().RequestGiftList(note);
  EXPECT_EQ(online.DeliverAnswers(), 3u);
  EXPECT_EQ(heard, (std::vector<std::string>{"GOLD_5", "RBY_7", ""}));
  EXPECT_FALSE(online.IsConnected());
}

}  // namespace
}  // namespace mk
