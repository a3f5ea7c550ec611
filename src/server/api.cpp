/*
 * Serves the game's HTTP interface: accounts and sessions, cloud saves, score boards,
 * achievements, gifts, coupons, rankings and a leaderboard page. Handlers are registered once, in
 * SetUp, and most are wrapped by Route, which charges the address limit and turns exceptions into
 * JSON errors. Inside, a handler typically authenticates, validates its input, calls the store and
 * answers through SendJson. A thread-local record carries the start time, account and error code
 * from the handler to the log line. Callers construct GameServer, then call Bind, then Serve.
 */
#include "server/api.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>

#include "records/char_name.h"
#include "server/page.h"
#include "server/rules.h"
#include "server/security.h"
#include "server/sql.h"

namespace mk::server {
namespace {

using nlohmann::json;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// What a request handler may throw to answer with an error.
struct ApiError {
  // Thrown by the helpers and handlers below and caught in Route. It does not derive from
  // std::exception, so Route needs its own catch clause for it.
  int status;
  std::string code;
  // For status 429 this holds the seconds to wait, which Route moves into the Retry-After header.
  std::string message;
};

// Per request, for the log line written when it ends.
struct RequestInfo {
  std::chrono::steady_clock::time_point start;
  int64_t account = 0;
  std::string error;
};
// One worker thread takes a request from pre-routing through its handler to the logger, so this
// needs no lock. It must be reset for each request, or the log would show the account of the
// previous request on the same thread.
thread_local RequestInfo tRequest;

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

json ParseBody(const httplib::Request& req) {
  // The false turns parse exceptions off: bad text comes back as a discarded value and is answered
  // with 400, where an exception would end up as 500 in Route.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    throw ApiError{400, "bad_json", "the body must be a JSON object"};
  return body;
}

// A null counts as missing. An optional field that is missing gives an empty string, so the caller
// cannot tell it from an empty one.
std::string StringField(const json& body, const char* name, bool required = true) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) {
    if (required) throw ApiError{400, "missing_field", std::string("missing ") + name};
    return {};
  }
  if (!it->is_string()) throw ApiError{400, "bad_field", std::string(name) + " must be a string"};
  return it->get<std::string>();
}

// Unlike StringField, a null here is a wrong type and not a missing field. The fallback matters
// only when required is false. A number written as 1.0 is refused, since it parses as floating
// point.
int64_t IntField(const json& body, const char* name, int64_t fallback, bool required = true) {
  auto it = body.find(name);
  if (it == body.end()) {
    if (required) throw ApiError{400, "missing_field", std::string("missing ") + name};
    return fallback;
  }
  if (!it->is_number_integer())
    throw ApiError{400, "bad_field", std::string(name) + " must be an integer"};
  // Without this test a number such as 9223372036854775808 would turn negative in the conversion
  // below.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw ApiError{400, "bad_field", std::string(name) + " is out of range"};
  return it->get<int64_t>();
}

// Too large a limit is cut down, not refused: with most at 500, limit=1000 gives 500. A number
// beyond 64 bits is capped by strtoll and then cut the same way. Zero, negatives, empty text and
// trailing characters such as "20x" give 400.
int64_t LimitParam(const httplib::Request& req, int64_t fallback, int64_t most) {
  if (!req.has_param("limit")) return fallback;
  const std::string text = req.get_param_value("limit");
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 1)
    throw ApiError{400, "bad_limit", "limit must be 1 or more"};
  return std::min<int64_t>(v, most);
}

// A string "lang" in the body beats the header, even when it names neither language: "fr" gives
// "en" whatever Accept-Language says. Of the header only the start counts, so "ko-KR,en" gives
// "ko" and "en,ko" gives "en".
std::string Lang(const httplib::Request& req, const json* body) {
  if (body && body->contains("lang") && (*body)["lang"].is_string())
    return (*body)["lang"].get<std::string>() == "ko" ? "ko" : "en";
  return req.get_header_value("Accept-Language").rfind("ko", 0) == 0 ? "ko" : "en";
}

// A refused coupon is an ordinary answer with result "0", not an HTTP error. Both the result and
// the item counts are sent as strings, so clients must not expect numbers there.
json CouponJson(const CouponResult& r, const std::string& lang) {
  if (r.outcome == CouponOutcome::Granted) {
    json items = json::array();
    for (const auto& item : r.items)
      items.push_back({{"item_code", item.code}, {"item_count", std::to_string(item.count)}});
    return {{"result", "1"}, {"items", items}};
  }
  struct Text {
    CouponOutcome outcome;
    const char* code;
    const char* en;
    const char* ko;
  };
  static constexpr Text kTexts[] = {
      {CouponOutcome::NotFound, "not_found", "This coupon code does not exist.",
       "존재하지 않는 쿠폰 번호입니다."},
      {CouponOutcome::Expired, "expired", "This coupon has expired.", "기간이 지난 쿠폰입니다."},
      {CouponOutcome::UsedUp, "used_up", "This coupon has been used up.",
       "모두 사용된 쿠폰입니다."},
      {CouponOutcome::AlreadyUsed, "already_used", "You have already used this coupon.",
       "이미 사용한 쿠폰입니다."},
  };
  // An outcome added to the enum but not to the table falls through to "unknown" below, so the two
  // need to grow together.
  for (const Text& t : kTexts)
    if (t.outcome == r.outcome)
      return {{"result", "0"}, {"error_code", t.code}, {"error_msg", lang == "ko" ? t.ko : t.en}};
  return {{"result", "0"}, {"error_code", "unknown"}, {"error_msg", "?"}};
}

// The client's name for a request it may send again ("Idempotency-Key"); none: an older client.
std::optional<std::string> RequestKey(const httplib::Request& req) {
  // Without the header the callers use the store's plain calls instead of the Once ones.
  if (!req.has_header("Idempotency-Key")) return std::nullopt;
  const std::string key = req.get_header_value("Idempotency-Key");
  const bool fits =
      key.size() >= 16 && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can
        // be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
      });
  if (!fits) throw ApiError{400, "bad_key", "Idempotency-Key is 16 to 128 letters, digits, - or _"};
  return key;
}

// Runs a keyed store call and translates its one special failure to 422. Other exceptions pass
// through to Route, so a storage failure still becomes 503.
template <class F>
auto Once(F&& work) {
  try {
    return work();
  } catch (const Store::KeyReused&) {
    throw ApiError{422, "key_reused", "this Idempotency-Key belongs to another request"};
  }
}

// The listing and the answer to an upload leave the data out; only fetching a single file sends
// it.
json SaveJson(const SavedFile& f, bool withData) {
  json out = {{"name", f.name},
              {"playedTimeMs", f.playedMs},
              {"description", f.description},
              {"revision", f.revision},
              {"savedAt", f.savedAt}};
  if (withData) out["data"] = f.data;
  return out;
}

// Level is sent for both rankings; the other fields depend on the ranking, so a client must not
// look for tier or time in the level list.
json RankJson(const RankRow& r, Store::Ranking which) {
  json out = {{"rank", r.rank}, {"charIdx", r.profile.charIdx}, {"nickname", r.name}};
  out["level"] = r.profile.rankLv;
  if (which == Store::Ranking::Level) {
    out["sign"] = r.profile.sign;
  } else {
    out["tier"] = r.profile.rankTier;
    out["time"] = r.profile.rankTime;
  }
  return out;
}

}  // namespace

// Holds the state behind GameServer. The handlers registered in SetUp capture this, so the object
// must keep its address for as long as the server runs. Store and log are references and must
// outlive it.
struct GameServer::Impl {
  Impl(Store& s, const ServerOptions& o, ServerLog& l)
      : store(s),
        options(o),
        log(l),
        byAddress(o.ipRate, o.ipBurst),
        byAccount(o.accountRate, o.accountBurst),
        auth(o.authRate, o.authBurst) {
    // A certificate path switches the server to TLS. If the certificate or key cannot be used the
    // constructor does not throw; Bind finds out through is_valid.
    if (!o.tlsCert.empty()) {
      http = std::make_unique<httplib::SSLServer>(o.tlsCert.c_str(), o.tlsKey.c_str());
    } else {
      http = std::make_unique<httplib::Server>();
    }
  }

  Store& store;
  ServerOptions options;
  ServerLog& log;
  RateLimiter byAddress, byAccount, auth;
  std::unique_ptr<httplib::Server> http;
  // Time of the last sweep of expired tokens, in seconds. Starting from 0 makes the first sign-in
  // of a process sweep at once; later sweeps need more than 3600 seconds in between. The
  // compare-exchange lets one of several simultaneous sign-ins win, and the others skip the work.
  std::atomic<int64_t> lastSweep{0};
  // Stays -1 until the socket options callback notes the socket; Bind tests for that.
  int listenSocket = -1;

  // Gives the address used for rate limits and the log. Behind a proxy it takes the last
  // X-Forwarded-For entry, the one the nearest proxy appended, so "a, b" gives "b"; earlier
  // entries are whatever the request arrived with. With trustProxy off the header is ignored,
  // since a client could otherwise choose its own rate limit key.
  std::string Address(const httplib::Request& req) const {
    if (options.trustProxy) {
      std::string fwd = req.get_header_value("X-Forwarded-For");
      if (!fwd.empty()) {
        const size_t comma = fwd.rfind(',');
        std::string last = comma == std::string::npos ? fwd : fwd.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.erase(0, 1);
        if (!last.empty()) return last;
      }
    }
    return req.remote_addr;
  }

  void Limit(RateLimiter& limiter, const std::string& key) {
    double retry = 1;
    // Adding 0.999 before the cut rounds the wait up to whole seconds: 0.2 becomes 1 and 2.5
    // becomes 3, so a client is not told to come back too early.
    if (!limiter.Allow(key, &retry))
      throw ApiError{429, "rate_limited", std::to_string(static_cast<int>(retry + 0.999))};
  }

  // Resolves the bearer token to its account or throws 401. The store is asked for the token's
  // hash, and the form and length are tested first, so a malformed header costs no query. The
  // account limit can be charged only once the account is known; Route has charged the address by
  // then.
  Account Authenticate(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    static constexpr std::string_view kBearer = "Bearer ";
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
      throw ApiError{401, "no_token", "sign in first"};
    const std::string token = header.substr(kBearer.size());
    if (token.size() != 64) throw ApiError{401, "bad_token", "the token is not valid"};
    auto account = store.FindToken(TokenHash(token), Now());
    if (!account) throw ApiError{401, "bad_token", "the token is not valid or has expired"};
    // Set ahead of the limit so that a 429 is still logged with its account.
    tRequest.account = account->id;
    Limit(byAccount, std::to_string(account->id));
    return *account;
  }

  // A missing header means an anonymous caller, but a header that is present and wrong still fails
  // the request with 401.
  std::optional<Account> MaybeAuthenticate(const httplib::Request& req) {
    if (req.get_header_value("Authorization").empty()) return std::nullopt;
    return Authenticate(req);
  }

  // Wraps a handler: the address limit, errors as JSON, storage failures as 503.
  template <class F>
  httplib::Server::Handler Route(F body) {
    // The handler is copied into the closure, because the server calls it long after SetUp has
    // returned.
    return [this, body](const httplib::Request& req, httplib::Response& res) {
      try {
        // Charged before the handler runs, so a refused request reaches neither the body parser
        // nor the store.
        Limit(byAddress, Address(req));
        body(req, res);
      } catch (const ApiError& e) {
        tRequest.error = e.code;
        if (e.status == 429) {
          res.set_header("Retry-After", e.message);
          SendJson(res, 429, {{"error", e.code}, {"message", "too many requests"}});
        } else {
          SendJson(res, e.status, {{"error", e.code}, {"message", e.message}});
        }
      } catch (const SqlError& e) {
        tRequest.error = "storage";
        // The exception text goes to the log alone; the client gets a fixed message. The same
        // holds for the internal error below.
        log.Error("storage_error", {{"what", e.what()}, {"path", req.path}});
        SendJson(res, 503, {{"error", "storage_unavailable"}, {"message", "try again later"}});
      } catch (const std::exception& e) {
        tRequest.error = "internal";
        log.Error("internal_error", {{"what", e.what()}, {"path", req.path}});
        SendJson(res, 500, {{"error", "internal"}, {"message", "internal error"}});
      }
    };
  }

  // Creates a sign-in for an account already checked by the caller. The plain token exists only in
  // this answer: the store receives its hash, so a lost token cannot be read back and the player
  // has to sign in again.
  json IssueToken(const Account& account) {
    const std::string token = NewToken();
    const int64_t now = Now();
    // Expired sign-ins are swept now and then, by whichever process signs someone in.
    if (int64_t last = lastSweep.load();
        now - last > 3600 && lastSweep.compare_exchange_strong(last, now))
      log.Info("tokens_swept", {{"removed", store.DeleteExpiredTokens(now)}});
    // Days to seconds: 30 days would add 2592000.
    const int64_t expires = now + options.tokenDays * 86400;
    store.AddToken(TokenHash(token), account.id, now, expires);
    return {{"token", token}, {"name", account.name}, {"expiresAt", expires}};
  }

  // Called once by the GameServer constructor. The socket options have to be in place before Bind,
  // which is when the library creates the socket and runs that callback.
  void SetUp() {
    httplib::Server& s = *http;
    // The library takes ownership of the pool. A kept-alive connection occupies its worker thread,
    // so the thread count also bounds how many connections are served at once.
    s.new_task_queue = [n = options.threads] {
      return new httplib::ThreadPool(static_cast<size_t>(n));
    };
    // A larger body is refused by the library with 413, which the error handler below words as
    // body_too_large.
    s.set_payload_max_length(options.maxBody);
    // Headers and body go out in separate writes: without this a kept-alive connection waits
    // on the peer's delayed acknowledgement (tens of milliseconds) for every answer.
    s.set_tcp_nodelay(true);
    // The library listens with a queue of 5; the socket is noted here and given a longer queue
    // once bound, so that a rush of players connecting at once is not turned away.
    s.set_socket_options([this](int sock) {
      // Setting this callback replaces the library's default socket options, so address reuse has
      // to be asked for here. Without it, a restart could fail to bind while old connections
      // linger.
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listenSocket = sock;
    });
    s.set_read_timeout(options.timeoutSeconds, 0);
    s.set_write_timeout(options.timeoutSeconds, 0);
    s.set_idle_interval(0, 100000);
    // An idle connection gives its worker thread back after 5 seconds, which keeps quiet clients
    // from holding the pool.
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(1000);
    // Runs ahead of routing, so requests that match no route, or one without Route, also get a
    // fresh record. Unhandled lets the routing go on.
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      tRequest = RequestInfo{std::chrono::steady_clock::now(), 0, {}};
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Paths carry no secret; the query is left out all the same, and no body is logged.
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  tRequest.start)
                            .count();
      // The time keeps one decimal by cutting, not rounding: 12.37 ms is logged as 12.3.
      json fields = {{"method", req.method},
                     {"path", req.path},
                     {"status", res.status},
                     {"ms", static_cast<int64_t>(ms * 10) / 10.0},
                     {"ip", Address(req)}};
      // Zero means nobody was identified, and the field is then left out.
      if (tRequest.account) fields["account"] = tRequest.account;
      if (!tRequest.error.empty()) fields["error"] = tRequest.error;
      log.Info("request", fields);
    });
    // The library calls this for error statuses, including those set by handlers. A body already
    // written by SendJson is kept; the rest, such as an unmatched path, get a JSON body here.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (!res.body.empty()) return;
      const char* code = res.status == 404   ? "not_found"
                         : res.status == 413 ? "body_too_large"
                                             : "bad_request";
      SendJson(res, res.status, {{"error", code}, {"message", code}});
    });

    // Registered without Route, so frequent polling uses up no address allowance.
    s.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
      const bool ok = store.Healthy();
      SendJson(res, ok ? 200 : 503,
               {{"status", ok ? "ok" : "storage_unavailable"}, {"storage", store.Backend()}});
    });

    s.Post("/v1/accounts", Route([this](const httplib::Request& req, httplib::Response& res) {
             // A second, separate limit on top of the address limit in Route. Creating an account
             // and signing in draw on the same allowance.
             Limit(auth, Address(req));
             json body = ParseBody(req);
             const std::string name = StringField(body, "name");
             const std::string password = StringField(body, "password");
             if (!IsValidCharName(name))
               throw ApiError{400, "bad_name", "3 to 12 letters, digits or Hangul syllables"};
             if (password.size() < kPasswordMin || password.size() > kPasswordMax)
               throw ApiError{400, "bad_password", "8 to 128 bytes"};
             // The empty result of CreateAccount is what reports a taken name. A look-up
             // beforehand would leave a gap in which two requests could both find the name free.
             const auto id = store.CreateAccount(name, HashPassword(password), Now());
             if (!id) throw ApiError{409, "name_taken", "that name is taken"};
             // Filled by hand instead of read back: IssueToken needs just the id and the name.
             Account account;
             account.id = *id;
             account.name = name;
             tRequest.account = *id;
             SendJson(res, 201, IssueToken(account));
           }));

    s.Post("/v1/sessions", Route([this](const httplib::Request& req, httplib::Response& res) {
             Limit(auth, Address(req));
             json body = ParseBody(req);
             const std::string name = StringField(body, "name");
             const std::string password = StringField(body, "password");
             auto account = store.FindAccount(name);
             // An unknown name gets the same answer as a wrong password, so the reply does not
             // reveal which names exist. An over-long password also ends here, and no more than
             // kPasswordMax bytes of it are passed on.
             if (!account || password.size() > kPasswordMax) {
               VerifyNothing(password.substr(0, kPasswordMax));
               throw ApiError{401, "bad_credentials", "wrong name or password"};
             }
             if (!VerifyPassword(account->passwordHash, password))
               throw ApiError{401, "bad_credentials", "wrong name or password"};
             // Tested after the password, so only someone who knows it learns that the account is
             // closed.
             if (account->banned) throw ApiError{403, "banned", "this account is closed"};
             tRequest.account = account->id;
             SendJson(res, 200, IssueToken(*account));
           }));

    s.Delete("/v1/sessions/current",
             Route([this](const httplib::Request& req, httplib::Response& res) {
               // Called for its checks, with the account unused. Having passed them, the header is
               // known to start with "Bearer ", 7 characters, so the substr below cannot run past
               // its end.
               Authenticate(req);
               store.DeleteToken(TokenHash(req.get_header_value("Authorization").substr(7)));
               res.status = 204;
             }));

    s.Get("/v1/me", Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            SendJson(res, 200, {{"name", a.name}, {"createdAt", a.createdAt}});
          }));

    s.Get("/v1/saves", Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            json files = json::array();
            for (const auto& f : store.ListSaves(a.id)) files.push_back(SaveJson(f, false));
            SendJson(res, 200, {{"files", files}});
          }));

    s.Get(R"(/v1/saves/([A-Za-z0-9]+))",
          Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            const std::string file = req.matches[1];
            if (!IsSaveFile(file)) throw ApiError{404, "unknown_file", "no such saved-game file"};
            // A file that was never saved is not an error: the answer is 200 with an empty record
            // that carries just the name. A name outside the known files gets 404 above.
            SavedFile f = store.GetSave(a.id, file).value_or(SavedFile{file});
            SendJson(res, 200, SaveJson(f, true));
          }));

    s.Put(R"(/v1/saves/([A-Za-z0-9]+))",
          Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            const std::string file = req.matches[1];
            if (!IsSaveFile(file)) throw ApiError{404, "unknown_file", "no such saved-game file"};
            json body = ParseBody(req);
            SavedFile f;
            f.name = file;
            f.data = StringField(body, "data");
            f.playedMs = IntField(body, "playedTimeMs", 0);
            f.description = StringField(body, "description", false);
            // The revision the client's copy was based on; leaving it out counts as 0. PutSave
            // receives it along with the new data.
            const int64_t base = IntField(body, "baseRevision", 0, false);
            if (f.playedMs < 0) throw ApiError{400, "bad_field", "playedTimeMs must be 0 or more"};
            if (f.description.size() > 256)
              throw ApiError{400, "bad_field", "description too long"};
            // Has to stay ahead of the next step, so that ProfileOf and PutSave work on data that
            // passed the check. The reason it returns goes to the client as the message.
            if (std::string why = CheckSaveData(file, f.data); !why.empty())
              throw ApiError{422, "bad_record", why};
            SaveResult r = store.PutSave(a.id, f, base, Now(), ProfileOf(file, f.data));
            // The status is 200 whether or not the save was stored. A client must read "written"
            // to find out, and r.current gives it the revision details to compare with its own.
            json out = SaveJson(r.current, false);
            out["written"] = r.written;
            SendJson(res, 200, out);
          }));

    s.Get("/v1/boards", [this](const httplib::Request&, httplib::Response& res) {
      json boards = json::array();
      // The posted boards are spelled out here, while the score route asks IsPostedBoard, so a new
      // board of that kind has to be added in both places.
      for (const char* b : {"board_world_boss", "board_gold_donator", "board_combo"})
        boards.push_back({{"id", b}, {"posted", true}});
      for (const char* b : kProfileBoards) boards.push_back({{"id", b}, {"posted", false}});
      SendJson(res, 200, {{"boards", boards}});
    });

    // Readable without signing in. The list defaults to 50 entries and is cut at 500.
    s.Get(R"(/v1/boards/([a-z_]+))",
          Route([this](const httplib::Request& req, httplib::Response& res) {
            const std::string board = req.matches[1];
            if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
            json entries = json::array();
            for (const auto& e : store.TopScores(board, LimitParam(req, 50, 500)))
              entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
            SendJson(res, 200, {{"board", board}, {"entries", entries}});
          }));

    s.Get(R"(/v1/boards/([a-z_]+)/me)",
          Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            const std::string board = req.matches[1];
            if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
            auto e = store.OwnRank(board, a.id);
            if (!e) throw ApiError{404, "no_score", "no score on this board yet"};
            SendJson(res, 200, {{"rank", e->rank}, {"name", e->name}, {"score", e->score}});
          }));

    s.Post(R"(/v1/boards/([a-z_]+)/scores)",
           Route([this](const httplib::Request& req, httplib::Response& res) {
             Account a = Authenticate(req);
             const std::string board = req.matches[1];
             if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
             // Boards derived from saved games do exist, so posting to one gives 403 and not the
             // 404 of an unknown name.
             if (!IsPostedBoard(board))
               throw ApiError{403, "board_from_saves", "this board follows the saved games"};
             json body = ParseBody(req);
             const int64_t score = IntField(body, "score", 0);
             if (!ScoreInRange(board, score))
               throw ApiError{422, "impossible_score", "the game cannot reach that score"};
             const int64_t best = store.SubmitScore(board, a.id, score, Now());
             // The rank is read in a separate call after the score is stored, so another player's
             // post in between can already have moved it. Rank 0 means that no row was found.
             auto own = store.OwnRank(board, a.id);
             SendJson(res, 200, {{"best", best}, {"rank", own ? own->rank : 0}});
           }));

    s.Get("/v1/achievements", Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            json list = json::array();
            for (const auto& x : store.ListAchievements(a.id))
              list.push_back(
                  {{"id", x.id}, {"progress", x.progress}, {"unlocked", x.unlockedAt != 0}});
            SendJson(res, 200, {{"achievements", list}});
          }));

    s.Post(R"(/v1/achievements/([a-z0-9_]+))",
           Route([this](const httplib::Request& req, httplib::Response& res) {
             Account a = Authenticate(req);
             const std::string id = req.matches[1];
             if (!IsAchievement(id))
               throw ApiError{404, "unknown_achievement", "no such achievement"};
             json body = ParseBody(req);
             // Leaving progress out means 100, so a client can report a finished achievement with
             // an empty object.
             const int64_t progress = IntField(body, "progress", 100, false);
             if (progress < 0 || progress > 100)
               throw ApiError{422, "bad_progress", "progress runs from 0 to 100"};
             const bool fresh =
                 store.ReportAchievement(a.id, id, static_cast<int32_t>(progress), Now());
             // When this report did not newly unlock it, the achievement may have been unlocked
             // earlier or still be in progress, and the list tells which. A repeated report of an
             // unlocked one thus answers unlocked true and newlyUnlocked false.
             bool unlocked = fresh;
             if (!fresh)
               for (const auto& x : store.ListAchievements(a.id))
                 if (x.id == id) unlocked = x.unlockedAt != 0;
             SendJson(res, 200, {{"id", id}, {"unlocked", unlocked}, {"newlyUnlocked", fresh}});
           }));

    s.Get("/v1/gifts", Route([this](const httplib::Request& req, httplib::Response& res) {
            Account a = Authenticate(req);
            SendJson(res, 200, {{"text", GiftText(store.PendingGifts(a.id))}});
          }));

    s.Post("/v1/gifts/receive", Route([this](const httplib::Request& req, httplib::Response& res) {
             Account a = Authenticate(req);
             // Read before the store is touched, so a malformed key is refused while the gifts are
             // still waiting.
             const auto key = RequestKey(req);
             SendJson(
                 res, 200,
                 {{"text",
                   GiftText(key ? Once([&] { return store.ReceiveGiftsOnce(a.id, *key, Now()); })
                                : store.ReceiveGifts(a.id, Now()))}});
           }));

    s.Post("/v1/coupons/redeem", Route([this](const httplib::Request& req, httplib::Response& res) {
             Account a = Authenticate(req);
             json body = ParseBody(req);
             const std::string code = NormalizeCouponCode(StringField(body, "code"));
             const std::string lang = Lang(req, &body);
             const auto key = RequestKey(req);
             // A code of the wrong shape never reaches the store: r keeps its default outcome, and
             // CouponJson words the answer from that.
             CouponResult r;
             if (IsCouponCode(code))
               r = key ? Once([&] { return store.RedeemCouponOnce(code, a.id, *key, Now()); })
                       : store.RedeemCoupon(code, a.id, Now());
             SendJson(res, 200, CouponJson(r, lang));
           }));

    // Registers two routes with one handler body. The ranking is captured by value because the
    // handlers run after this loop has ended.
    for (auto [path, which] : {std::pair{"/v1/rankings/level", Store::Ranking::Level},
                               std::pair{"/v1/rankings/dungeon", Store::Ranking::Dungeon}}) {
      s.Get(path, Route([this, which](const httplib::Request& req, httplib::Response& res) {
              // Signing in is optional here. "me" stays null for an anonymous caller and for a
              // player without a rank, but a bad token fails the whole request.
              auto me = MaybeAuthenticate(req);
              json rows = json::array();
              for (const auto& r : store.TopRanking(which, LimitParam(req, 50, 200)))
                rows.push_back(RankJson(r, which));
              json out = {{"rows", rows}, {"me", nullptr}};
              if (me)
                if (auto own = store.OwnRanking(which, me->id)) out["me"] = RankJson(*own, which);
              SendJson(res, 200, out);
            }));
    }

    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/leaderboard");
    });
    s.Get("/leaderboard", Route([this](const httplib::Request& req, httplib::Response& res) {
            // An empty board is passed on to the page as no choice; a name that is given must be a
            // known one.
            std::string board = req.has_param("board") ? req.get_param_value("board") : "";
            if (!board.empty() && !IsKnownBoard(board))
              throw ApiError{404, "unknown_board", "no such board"};
            // Scripts and outside resources are blocked by the browser under this policy. The page
            // may use inline styles and data: images, and anything more it comes to need has to be
            // allowed here too.
            res.set_header("Content-Security-Policy",
                           "default-src 'none'; style-src 'unsafe-inline'; img-src data:");
            res.set_content(RenderLeaderboardPage(store, board), "text/html; charset=utf-8");
          }));
  }
};

// Members are initialised in the order the class declares them, so impl_ must be declared ahead of
// options_: Impl copies the options, and moving them first would hand it emptied strings.
GameServer::GameServer(Store& store, ServerOptions options, ServerLog& log)
    : impl_(std::make_unique<Impl>(store, options, log)), options_(std::move(options)) {
  impl_->SetUp();
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
GameServer::~GameServer() = default;

// Must succeed before Serve is called. Port 0 asks the system for a free port, and port_ then
// holds the one chosen; a failure there gives a negative number, hence the test for more than 0.
bool GameServer::Bind() {
  if (!impl_->http->is_valid()) return false;
  bool bound = false;
  if (options_.port == 0) {
    port_ = impl_->http->bind_to_any_port(options_.host.c_str());
    bound = port_ > 0;
  } else {
    port_ = options_.port;
    bound = impl_->http->bind_to_port(options_.host.c_str(), options_.port);
  }
  // Calling listen again on a socket that already listens just changes its queue length, here from
  // 5 to 1024; the system may cap it lower.
  if (bound && impl_->listenSocket >= 0) ::listen(impl_->listenSocket, 1024);
  return bound;
}

// Blocks the calling thread until the server stops, so Stop has to come from another thread.
void GameServer::Serve() { impl_->http->listen_after_bind(); }

void GameServer::Stop() { impl_->http->stop(); }

}  // namespace mk::server
