// The game's client against a fake server on loopback whose every route answers one hostile
// shape: each request fails with words for the log (a lenient ranking reads what it can), the
// session goes offline and keeps its token, and uses the server again once it answers soundly.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/temp_dir.h"
#include "online/http_games_service.h"
#include "online/http_online_services.h"
#include "online/server_session.h"

namespace mk {
namespace {

using namespace std::chrono_literals;

// Routes run on the server's threads while the test thread swaps them, so mutex_ guards both
// route_ and keyed_. The object must outlive the sessions that use its url().
class FakeServer {
 public:
  struct Reply {
    int status;
    std::string body;
  };
  using Route = std::function<Reply(const httplib::Request&)>;

  FakeServer() {
    // This handler runs before the library looks up a route, and returning Handled ends the
    // request there, so every method and path reaches route_ with nothing registered.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      Reply a;
      {
        // The lock stays held while the route runs, so once AnswerWith returns no call of the old
        // route is still going. A route must not call AnswerWith or Keyed itself: the mutex isn't
        // recursive.
        std::lock_guard lock(mutex_);
        if (req.has_header("Idempotency-Key")) keyed_.push_back(req.method + " " + req.path);
        a = route_(req);
      }
      res.status = a.status;
      res.set_content(a.body, "application/json");
      return httplib::Server::HandlerResponse::Handled;
    });
    // Binding happens here rather than in the thread, so the port the system picked is already in
    // port_ when the constructor returns and url() is usable.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeServer() {
    // Stopping makes listen_after_bind return, without which the join would wait forever;
    // destroying a thread that is still joinable would end the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void AnswerWith(Route r) {
    std::lock_guard lock(mutex_);
    route_ = std::move(r);
  }
  std::vector<std::string> Keyed() {
    std::lock_guard lock(mutex_);
    return keyed_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // A request that comes before the first AnswerWith gets an empty object; an empty std::function
  // would throw when called.
  Route route_ = [](const httplib::Request&) { return FakeServer::Reply{200, "{}"}; };
  std::vector<std::string> keyed_;
};

// Everything the game asks of its server, once; `answers` counts what came back.
struct Requests {
  int answered = 0;
  int ok = 0;
  // Filled by the text and ranking callbacks only, since the ones that take a bool have no words
  // to give.
  std::vector<std::string> errors;
};

// Delivers answers on the calling thread until done() holds, so callbacks need no lock of their
// own. It returns false after 15 seconds, which turns a lost answer into a failed test instead of
// a hang.
template <class F>
bool PumpUntil(ServerSession& s, OnlineServices& online, F done) {
  const auto until = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < until) {
    s.DeliverAnswers();
    online.DeliverAnswers();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

Requests AskEverything(ServerSession& session, HttpOnlineServices& online,
                       HttpGamesService& games) {
  Requests r;
  auto text = [&](OnlineAnswer<std::string> a) {
    ++r.answered;
    r.ok += a.ok();
    if (!a.ok()) r.errors.push_back(a.error);
  };
  // Generic, so that one lambda serves both rankings whatever row type each answer holds.
  auto rows = [&](auto a) {
    ++r.answered;
    r.ok += a.ok();
    if (!a.ok()) r.errors.push_back(a.error);
  };
  auto flag = [&](bool ok) {
    ++r.answered;
    r.ok += ok;
  };
  session.Resume(flag);
  online.RequestGiftList(text);
  online.ReceiveGifts("receipt-key-0123456789", text);
  online.VerifyCoupon("WINTER2026", "coupon-key-0123456789", text);
  online.RequestLevelRanking(rows);
  online.RequestDungeonRanking(rows);
  games.Open("QmkCommon", flag);
  games.Commit("QmkCommon", std::vector<uint8_t>{'{', '}'}, {}, flag);
  // Eight is one Resume, three text requests, two rankings and two game requests. A request added
  // above must raise this number and the 8 expected after recovery, because the callbacks write
  // into the local r and must all have run before it is returned.
  EXPECT_TRUE(PumpUntil(session, online, [&] { return r.answered == 8; }));
  return r;
}

void KeepToken(const std::filesystem::path& dir, const std::string& url) {
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before a session is built on the folder.
  std::ofstream(dir / ServerSession::kTokenFile) << nlohmann::json{
      {"server", url},
      {"name", "Wanderer"},
      {"token", std::string(64, 'a')}}.dump();
}

TEST(ClientAnswers, EveryHostileShapeFailsCleanlyAndTheServerIsUsedAgainWhenItRecovers) {
  struct Shape {
    const char* name;
    int status;
    const char* body;
    int readable;  // requests that still succeed (rankings read what they can)
  } shapes[] = {
      {"an array", 200, "[1,2,3]", 0},
      {"a string", 200, R"("just a string")", 0},
      {"a number for the error", 200, R"({"error":5})", 0},
      {"fields of the wrong type", 200,
       R"({"text":5,"result":[],"rows":{"a":1},"name":7,"token":false,"revision":"3",
           "data":9,"written":"yes","error":[1]})",
       0},
      {"rows of the wrong type", 200,
       R"({"rows":[5,{"rank":"1","nickname":3,"charIdx":null,"tier":[],"time":{}}]})", 2},
      {"a proxy's error", 502, R"({"error":{"code":502,"message":"Bad Gateway"}})", 0},
      {"an error number", 500, R"({"error":5})", 0},
      {"an HTML page", 503, "<html><body>Service Unavailable</body></html>", 0},
      {"not JSON at all", 200, "\xff\xfe{", 0},
  };
  test::TempDir dir("mk-client-answers");
  FakeServer fake;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // Each shape gets its own folder, so no session starts from what an earlier one left on disk.
    const auto folder = dir.path() / shape.name;
    KeepToken(folder, fake.url());
    fake.AnswerWith([&](const httplib::Request&) {
      return FakeServer::Reply{shape.status, shape.body};
    });
    auto session = std::make_shared<ServerSession>(fake.url(), folder);
    std::vector<std::string> log;
    session->SetLog([&](const std::string& line) { log.push_back(line); });
    HttpOnlineServices online(session);
    HttpGamesService games(session, nullptr);
    const Requests r = AskEverything(*session, online, games);
    // With rows of the wrong type, for example, "rows" is still an array, so the two rankings
    // succeed and the other six requests fail: ok is 2 of 8.
    EXPECT_EQ(r.ok, shape.readable);
    // Even a 200 whose body can't be used must give an error that mentions HTTP.
    for (const auto& e : r.errors) EXPECT_NE(e.find("HTTP"), std::string::npos) << e;
    EXPECT_TRUE(session->ServerDown());
    EXPECT_FALSE(session->IsSignedIn());
    EXPECT_TRUE(session->HasToken()) << "the sign-in is kept for later";
    // Fatal, because the next line reads log[0].
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("playing offline"), std::string::npos) << log[0];

    // The server recovers: the next requests are answered, with no sign-in.
    fake.AnswerWith([](const httplib::Request& req) {
      if (req.path == "/v1/me") return FakeServer::Reply{200, R"({"name":"Wanderer"})"};
      if (req.path == "/v1/gifts" || req.path == "/v1/gifts/receive")
        return FakeServer::Reply{200, R"({"text":"GOLD_5!"})"};
      // A refused coupon still counts as ok: the request was answered soundly, and the refusal is
      // part of the result.
      if (req.path == "/v1/coupons/redeem")
        return FakeServer::Reply{200, R"({"result":"0","error_code":"not_found","error_msg":"?"})"};
      // rfind with position 0 matches only at the start, so this is a prefix test covering both
      // rankings.
      if (req.path.rfind("/v1/rankings/", 0) == 0) return FakeServer::Reply{200, R"({"rows":[]})"};
      // What remains are the game requests: a PUT is told that its write took and made revision 2,
      // anything else gets revision 1 with its data as a string that itself holds JSON.
      if (req.method == "PUT") return FakeServer::Reply{200, R"({"written":true,"revision":2})"};
      return FakeServer::Reply{200, R"({"revision":1,"data":"{}"})"};
    });
    // The same session object is asked again, so this also proves that being offline doesn't stop
    // later requests from being sent.
    EXPECT_EQ(AskEverything(*session, online, games).ok, 8);
    EXPECT_FALSE(session->ServerDown());
    EXPECT_TRUE(session->IsSignedIn());
  }
  // Only the receipt and the coupon carry a key.
  for (const std::string& keyed : fake.Keyed())
    EXPECT_TRUE(keyed == "POST /v1/gifts/receive" || keyed == "POST /v1/coupons/redeem") << keyed;
  // Without this the loop above would pass on an empty list, even if no request carried a key.
  EXPECT_FALSE(fake.Keyed().empty());
}

// The status decides first, then the body. A 200 or 201 without a usable token and a 502 all read
// as "offline"; a 4xx passes on its error when that is a string, as with 409 and "name_taken", and
// otherwise gives "failed", as with 400 and an object.
TEST(ClientAnswers, ASignInAnsweredWronglyIsOfflineOrTheServersRefusal) {
  struct Case {
    int status;
    const char* body;
    const char* error;
  } cases[] = {
      {200, R"({"token":5,"name":"X"})", "offline"},
      {201, R"({"token":"short"})", "offline"},
      {200, "[]", "offline"},
      {502, R"({"error":{"code":502,"message":"Bad Gateway"}})", "offline"},
      {409, R"({"error":"name_taken"})", "name_taken"},
      {400, R"({"error":{"code":400}})", "failed"},
      {403, "<html></html>", "failed"},
  };
  test::TempDir dir("mk-client-signin");
  FakeServer fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    fake.AnswerWith([&](const httplib::Request&) { return FakeServer::Reply{c.status, c.body}; });
    // All cases share one folder, which works because none may leave a token behind; the HasToken
    // check at the end of each round holds that for the next.
    auto session = std::make_shared<ServerSession>(fake.url(), dir.path());
    HttpOnlineServices online(session);
    // Optional, so that a callback that never ran differs from one that reported an empty string.
    std::optional<std::string> error;
    session->SignIn("Wanderer", "a long password", [&](std::string e) { error = e; });
    // Fatal, because *error may only be read once the callback has set it.
    ASSERT_TRUE(PumpUntil(*session, online, [&] { return error.has_value(); }));
    EXPECT_EQ(*error, c.error);
    EXPECT_FALSE(session->HasToken());
  }
}

}  // namespace
}  // namespace mk
