#include "server/api.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>

#include "records/char_name.h"
#include "server/http_server.h"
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
  int status;
  std::string code;
  std::string message;
};

// Per request, for the log line written when it ends.
struct RequestInfo {
  int64_t account = 0;
  std::string error;
};
thread_local RequestInfo tRequest;

void SendJson(HttpResponse& res, int status, const json& body) {
  res.status = status;
  res.SetContent(body.dump(), "application/json; charset=utf-8");
}

json ParseBody(const HttpRequest& req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    throw ApiError{400, "bad_json", "the body must be a JSON object"};
  return body;
}

std::string StringField(const json& body, const char* name, bool required = true) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) {
    if (required) throw ApiError{400, "missing_field", std::string("missing ") + name};
    return {};
  }
  if (!it->is_string()) throw ApiError{400, "bad_field", std::string(name) + " must be a string"};
  return it->get<std::string>();
}

int64_t IntField(const json& body, const char* name, int64_t fallback, bool required = true) {
  auto it = body.find(name);
  if (it == body.end()) {
    if (required) throw ApiError{400, "missing_field", std::string("missing ") + name};
    return fallback;
  }
  if (!it->is_number_integer())
    throw ApiError{400, "bad_field", std::string(name) + " must be an integer"};
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw ApiError{400, "bad_field", std::string(name) + " is out of range"};
  return it->get<int64_t>();
}

int64_t LimitParam(const HttpRequest& req, int64_t fallback, int64_t most) {
  if (!req.HasParam("limit")) return fallback;
  const std::string text = req.Param("limit");
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 1)
    throw ApiError{400, "bad_limit", "limit must be 1 or more"};
  return std::min<int64_t>(v, most);
}

std::string Lang(const HttpRequest& req, const json* body) {
  if (body && body->contains("lang") && (*body)["lang"].is_string())
    return (*body)["lang"].get<std::string>() == "ko" ? "ko" : "en";
  return req.Header("Accept-Language").rfind("ko", 0) == 0 ? "ko" : "en";
}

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
  for (const Text& t : kTexts)
    if (t.outcome == r.outcome)
      return {{"result", "0"}, {"error_code", t.code}, {"error_msg", lang == "ko" ? t.ko : t.en}};
  return {{"result", "0"}, {"error_code", "unknown"}, {"error_msg", "?"}};
}

// The client's name for a request it may send again ("Idempotency-Key"); none: an older client.
std::optional<std::string> RequestKey(const HttpRequest& req) {
  const std::string key = req.Header("Idempotency-Key");
  if (key.empty()) return std::nullopt;
  const bool fits =
      key.size() >= 16 && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
      });
  if (!fits) throw ApiError{400, "bad_key", "Idempotency-Key is 16 to 128 letters, digits, - or _"};
  return key;
}

template <class F>
auto Once(F&& work) {
  try {
    return work();
  } catch (const Store::KeyReused&) {
    throw ApiError{422, "key_reused", "this Idempotency-Key belongs to another request"};
  }
}

json SaveJson(const SavedFile& f, bool withData) {
  json out = {{"name", f.name},
              {"playedTimeMs", f.playedMs},
              {"description", f.description},
              {"revision", f.revision},
              {"savedAt", f.savedAt}};
  if (withData) out["data"] = f.data;
  return out;
}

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

// Register and sign-in by address, counted in the database so that every process behind one
// balancer sees the same count.
void LimitSignIns(Store& store, const ServerOptions& options, const std::string& address) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const double wait =
      store.TakeRateToken("auth " + address, options.authRate, options.authBurst, now);
  if (wait > 0) throw ApiError{429, "rate_limited", std::to_string(static_cast<int>(wait + 0.999))};
}

// A password hash, or 503 at once when the hashing queue is full (after `busy`).
template <class F>
auto Hashing(HttpResponse& res, F hash, const std::function<void()>& busy = {}) {
  try {
    return hash();
  } catch (const HashBusy&) {
    if (busy) busy();
    res.SetHeader("Retry-After", "1");
    throw ApiError{503, "busy", "too many sign-ins at once; try again in a moment"};
  }
}

std::string NewDeviceKey(Store& store, const std::string& name) {
  std::string key = NewToken();
  store.AddDeviceKey(TokenHash(key), name, Now());
  return key;
}

}  // namespace

struct GameServer::Impl {
  Impl(Store& s, const ServerOptions& o, ServerLog& l)
      : store(s),
        options(o),
        log(l),
        byAddress(o.ipRate, o.ipBurst),
        byAccount(o.accountRate, o.accountBurst) {
    HttpLimits limits;
    limits.maxBody = o.maxBody;
    limits.threads = o.threads;
    limits.requestTimeout = std::chrono::seconds(o.timeoutSeconds);
    limits.maxConnections = o.maxConnections;
    // Behind a proxy every player comes from the proxy's address: the proxy caps them.
    limits.maxConnectionsPerAddress = o.trustProxy ? 0 : o.maxConnectionsPerAddress;
    http = std::make_unique<HttpServer>(limits, o.tlsCert, o.tlsKey);
  }

  Store& store;
  ServerOptions options;
  ServerLog& log;
  RateLimiter byAddress, byAccount;
  std::unique_ptr<HttpServer> http;
  std::atomic<int64_t> lastSweep{0};

  std::string Address(const HttpRequest& req) const {
    if (options.trustProxy) {
      std::string fwd = req.Header("X-Forwarded-For");
      if (!fwd.empty()) {
        const size_t comma = fwd.rfind(',');
        std::string last = comma == std::string::npos ? fwd : fwd.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.erase(0, 1);
        if (!last.empty()) return last;
      }
    }
    return req.remoteAddr;
  }

  void Limit(RateLimiter& limiter, const std::string& key) {
    double retry = 1;
    if (!limiter.Allow(key, &retry))
      throw ApiError{429, "rate_limited", std::to_string(static_cast<int>(retry + 0.999))};
  }

  Account Authenticate(const HttpRequest& req) {
    const std::string header = req.Header("Authorization");
    static constexpr std::string_view kBearer = "Bearer ";
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
      throw ApiError{401, "no_token", "sign in first"};
    const std::string token = header.substr(kBearer.size());
    if (token.size() != 64) throw ApiError{401, "bad_token", "the token is not valid"};
    auto account = store.FindToken(TokenHash(token), Now());
    if (!account) throw ApiError{401, "bad_token", "the token is not valid or has expired"};
    tRequest.account = account->id;
    Limit(byAccount, std::to_string(account->id));
    return *account;
  }

  std::optional<Account> MaybeAuthenticate(const HttpRequest& req) {
    if (req.Header("Authorization").empty()) return std::nullopt;
    return Authenticate(req);
  }

  // Wraps a handler: the address limit, errors as JSON, storage failures as 503.
  template <class F>
  HttpServer::Handler Route(F body) {
    return [this, body](const HttpRequest& req, HttpResponse& res) {
      try {
        Limit(byAddress, Address(req));
        body(req, res);
      } catch (const ApiError& e) {
        tRequest.error = e.code;
        if (e.status == 429) {
          res.SetHeader("Retry-After", e.message);
          SendJson(res, 429, {{"error", e.code}, {"message", "too many requests"}});
        } else {
          SendJson(res, e.status, {{"error", e.code}, {"message", e.message}});
        }
      } catch (const SqlError& e) {
        tRequest.error = "storage";
        log.Error("storage_error", {{"what", e.what()}, {"path", req.path}});
        SendJson(res, 503, {{"error", "storage_unavailable"}, {"message", "try again later"}});
      } catch (const std::exception& e) {
        tRequest.error = "internal";
        log.Error("internal_error", {{"what", e.what()}, {"path", req.path}});
        SendJson(res, 500, {{"error", "internal"}, {"message", "internal error"}});
      }
    };
  }

  json IssueToken(const Account& account) {
    const std::string token = NewToken();
    const int64_t now = Now();
    // Expired sign-ins are swept now and then, by whichever process signs someone in.
    if (int64_t last = lastSweep.load();
        now - last > 3600 && lastSweep.compare_exchange_strong(last, now))
      log.Info("tokens_swept", {{"removed", store.DeleteExpiredTokens(now)},
                                {"limits", store.DeleteStaleLimits(now)}});
    const int64_t expires = now + options.tokenDays * 86400;
    store.AddToken(TokenHash(token), account.id, now, expires);
    return {{"token", token}, {"name", account.name}, {"expiresAt", expires}};
  }

  void SetUp() {
    HttpServer& s = *http;
    // Paths carry no secret; the query is left out all the same, and no body is logged. The
    // time runs from the request's first byte, also for those refused before routing.
    s.SetLogger([this](const HttpRequest& req, const HttpResponse& res) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - req.start)
              .count();
      json fields = {{"method", req.method},
                     {"path", req.path},
                     {"status", res.status},
                     {"ms", static_cast<int64_t>(ms * 10) / 10.0},
                     {"ip", Address(req)}};
      if (tRequest.account) fields["account"] = tRequest.account;
      if (!tRequest.error.empty()) fields["error"] = tRequest.error;
      tRequest = RequestInfo{};
      log.Info("request", fields);
    });

    s.Get("/v1/health", [this](const HttpRequest&, HttpResponse& res) {
      const bool ok = store.Healthy();
      SendJson(res, ok ? 200 : 503,
               {{"status", ok ? "ok" : "storage_unavailable"}, {"storage", store.Backend()}});
    });

    s.Post("/v1/accounts", Route([this](const HttpRequest& req, HttpResponse& res) {
             LimitSignIns(store, options, Address(req));
             json body = ParseBody(req);
             const std::string name = StringField(body, "name");
             const std::string password = StringField(body, "password");
             if (!IsValidCharName(name))
               throw ApiError{400, "bad_name", "3 to 12 letters, digits or Hangul syllables"};
             if (std::string why = WeakPasswordReason(password); !why.empty())
               throw ApiError{400, "bad_password", why};
             const std::string hash = Hashing(res, [&] { return HashPassword(password); });
             const auto id = store.CreateAccount(name, hash, Now());
             if (!id) throw ApiError{409, "name_taken", "that name is taken"};
             Account account;
             account.id = *id;
             account.name = name;
             tRequest.account = *id;
             json out = IssueToken(account);
             out["deviceKey"] = NewDeviceKey(store, name);
             SendJson(res, 201, out);
           }));

    s.Post("/v1/sessions", Route([this](const HttpRequest& req, HttpResponse& res) {
             LimitSignIns(store, options, Address(req));
             json body = ParseBody(req);
             const std::string name = StringField(body, "name");
             const std::string password = StringField(body, "password");
             // A device that signed in to this name before is not held back by guesses others
             // make on it; anyone else waits longer after each wrong password.
             std::string deviceKey = StringField(body, "deviceKey", false);
             if (!deviceKey.empty() && !store.IsDeviceKey(TokenHash(deviceKey), name))
               deviceKey.clear();
             if (deviceKey.empty())
               if (const int64_t wait = store.ClaimSignInAttempt(name, Now()); wait > 0)
                 throw ApiError{429, "sign_in_delayed", std::to_string(wait)};
             // An attempt the queue turned away was not tried: it does not count.
             const auto untried = [&] {
               if (deviceKey.empty()) store.ReturnSignInAttempt(name);
             };
             auto account = store.FindAccount(name);
             if (!account || password.size() > kPasswordMax) {
               Hashing(
                   res,
                   [&] {
                     VerifyNothing(password.substr(0, kPasswordMax));
                     return 0;
                   },
                   untried);
               throw ApiError{401, "bad_credentials", "wrong name or password"};
             }
             if (!Hashing(
                     res, [&] { return VerifyPassword(account->passwordHash, password); }, untried))
               throw ApiError{401, "bad_credentials", "wrong name or password"};
             if (account->banned) throw ApiError{403, "banned", "this account is closed"};
             tRequest.account = account->id;
             // Guesses stay counted when the device skipped the count: its sign-in proves
             // nothing about theirs.
             if (deviceKey.empty()) store.ClearSignInAttempts(name);
             json out = IssueToken(*account);
             out["deviceKey"] = deviceKey.empty() ? NewDeviceKey(store, name) : deviceKey;
             SendJson(res, 200, out);
           }));

    s.Delete("/v1/sessions/current", Route([this](const HttpRequest& req, HttpResponse& res) {
               Authenticate(req);
               store.DeleteToken(TokenHash(req.Header("Authorization").substr(7)));
               res.status = 204;
             }));

    // Every device of the account, this one included (a lost phone, a shared password).
    s.Delete("/v1/sessions", Route([this](const HttpRequest& req, HttpResponse& res) {
               Account a = Authenticate(req);
               store.DeleteAccountTokens(a.id);
               res.status = 204;
             }));

    s.Get("/v1/me", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            SendJson(res, 200, {{"name", a.name}, {"createdAt", a.createdAt}});
          }));

    s.Get("/v1/saves", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            json files = json::array();
            for (const auto& f : store.ListSaves(a.id)) files.push_back(SaveJson(f, false));
            SendJson(res, 200, {{"files", files}});
          }));

    s.Get(R"(/v1/saves/([A-Za-z0-9]+))", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            const std::string file = req.matches[1];
            if (!IsSaveFile(file)) throw ApiError{404, "unknown_file", "no such saved-game file"};
            SavedFile f = store.GetSave(a.id, file).value_or(SavedFile{file});
            SendJson(res, 200, SaveJson(f, true));
          }));

    s.Put(R"(/v1/saves/([A-Za-z0-9]+))", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            const std::string file = req.matches[1];
            if (!IsSaveFile(file)) throw ApiError{404, "unknown_file", "no such saved-game file"};
            json body = ParseBody(req);
            SavedFile f;
            f.name = file;
            f.data = StringField(body, "data");
            f.playedMs = IntField(body, "playedTimeMs", 0);
            f.description = StringField(body, "description", false);
            const int64_t base = IntField(body, "baseRevision", 0, false);
            if (f.playedMs < 0) throw ApiError{400, "bad_field", "playedTimeMs must be 0 or more"};
            if (std::string why = CheckPlayedTime(f.playedMs); !why.empty())
              throw ApiError{422, "bad_record", why};
            if (f.description.size() > 256)
              throw ApiError{400, "bad_field", "description too long"};
            // PostgreSQL text cannot hold NUL: both backends refuse it alike.
            if (f.description.find('\0') != std::string::npos)
              throw ApiError{400, "bad_field", "description has a NUL character"};
            if (std::string why = CheckSaveData(file, f.data, Now()); !why.empty())
              throw ApiError{422, "bad_record", why};
            SaveResult r = store.PutSave(a.id, f, base, Now(), ProfileOf(file, f.data));
            json out = SaveJson(r.current, false);
            out["written"] = r.written;
            SendJson(res, 200, out);
          }));

    s.Get("/v1/boards", [this](const HttpRequest&, HttpResponse& res) {
      json boards = json::array();
      for (const char* b : {"board_world_boss", "board_gold_donator", "board_combo"})
        boards.push_back({{"id", b}, {"posted", true}});
      for (const char* b : kProfileBoards) boards.push_back({{"id", b}, {"posted", false}});
      SendJson(res, 200, {{"boards", boards}});
    });

    s.Get(R"(/v1/boards/([a-z_]+))", Route([this](const HttpRequest& req, HttpResponse& res) {
            const std::string board = req.matches[1];
            if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
            json entries = json::array();
            for (const auto& e : store.TopScores(board, LimitParam(req, 50, 500)))
              entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
            SendJson(res, 200, {{"board", board}, {"entries", entries}});
          }));

    s.Get(R"(/v1/boards/([a-z_]+)/me)", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            const std::string board = req.matches[1];
            if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
            auto e = store.OwnRank(board, a.id);
            if (!e) throw ApiError{404, "no_score", "no score on this board yet"};
            SendJson(res, 200, {{"rank", e->rank}, {"name", e->name}, {"score", e->score}});
          }));

    s.Post(R"(/v1/boards/([a-z_]+)/scores)",
           Route([this](const HttpRequest& req, HttpResponse& res) {
             Account a = Authenticate(req);
             const std::string board = req.matches[1];
             if (!IsKnownBoard(board)) throw ApiError{404, "unknown_board", "no such board"};
             if (!IsPostedBoard(board))
               throw ApiError{403, "board_from_saves", "this board follows the saved games"};
             json body = ParseBody(req);
             const int64_t score = IntField(body, "score", 0);
             if (!ScoreInRange(board, score))
               throw ApiError{422, "impossible_score", "the game cannot reach that score"};
             const int64_t best = store.SubmitScore(board, a.id, score, Now());
             auto own = store.OwnRank(board, a.id);
             SendJson(res, 200, {{"best", best}, {"rank", own ? own->rank : 0}});
           }));

    s.Get("/v1/achievements", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            json list = json::array();
            for (const auto& x : store.ListAchievements(a.id))
              list.push_back(
                  {{"id", x.id}, {"progress", x.progress}, {"unlocked", x.unlockedAt != 0}});
            SendJson(res, 200, {{"achievements", list}});
          }));

    s.Post(R"(/v1/achievements/([a-z0-9_]+))",
           Route([this](const HttpRequest& req, HttpResponse& res) {
             Account a = Authenticate(req);
             const std::string id = req.matches[1];
             if (!IsAchievement(id))
               throw ApiError{404, "unknown_achievement", "no such achievement"};
             json body = ParseBody(req);
             const int64_t progress = IntField(body, "progress", 100, false);
             if (progress < 0 || progress > 100)
               throw ApiError{422, "bad_progress", "progress runs from 0 to 100"};
             const bool fresh =
                 store.ReportAchievement(a.id, id, static_cast<int32_t>(progress), Now());
             bool unlocked = fresh;
             if (!fresh)
               for (const auto& x : store.ListAchievements(a.id))
                 if (x.id == id) unlocked = x.unlockedAt != 0;
             SendJson(res, 200, {{"id", id}, {"unlocked", unlocked}, {"newlyUnlocked", fresh}});
           }));

    s.Get("/v1/gifts", Route([this](const HttpRequest& req, HttpResponse& res) {
            Account a = Authenticate(req);
            SendJson(res, 200, {{"text", GiftText(store.PendingGifts(a.id))}});
          }));

    s.Post("/v1/gifts/receive", Route([this](const HttpRequest& req, HttpResponse& res) {
             Account a = Authenticate(req);
             const auto key = RequestKey(req);
             SendJson(
                 res, 200,
                 {{"text",
                   GiftText(key ? Once([&] { return store.ReceiveGiftsOnce(a.id, *key, Now()); })
                                : store.ReceiveGifts(a.id, Now()))}});
           }));

    s.Post("/v1/coupons/redeem", Route([this](const HttpRequest& req, HttpResponse& res) {
             Account a = Authenticate(req);
             json body = ParseBody(req);
             const std::string code = NormalizeCouponCode(StringField(body, "code"));
             const std::string lang = Lang(req, &body);
             const auto key = RequestKey(req);
             CouponResult r;
             if (IsCouponCode(code))
               r = key ? Once([&] { return store.RedeemCouponOnce(code, a.id, *key, Now()); })
                       : store.RedeemCoupon(code, a.id, Now());
             SendJson(res, 200, CouponJson(r, lang));
           }));

    for (auto [path, which] : {std::pair{"/v1/rankings/level", Store::Ranking::Level},
                               std::pair{"/v1/rankings/dungeon", Store::Ranking::Dungeon}}) {
      s.Get(path, Route([this, which](const HttpRequest& req, HttpResponse& res) {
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

    s.Get("/", [](const HttpRequest&, HttpResponse& res) { res.Redirect("/leaderboard"); });
    s.Get("/leaderboard", Route([this](const HttpRequest& req, HttpResponse& res) {
            std::string board = req.HasParam("board") ? req.Param("board") : "";
            if (!board.empty() && !IsKnownBoard(board))
              throw ApiError{404, "unknown_board", "no such board"};
            res.SetHeader("Content-Security-Policy",
                          "default-src 'none'; style-src 'unsafe-inline'; img-src data:");
            res.SetContent(RenderLeaderboardPage(store, board), "text/html; charset=utf-8");
          }));
  }
};

GameServer::GameServer(Store& store, ServerOptions options, ServerLog& log)
    : impl_(std::make_unique<Impl>(store, options, log)), options_(std::move(options)) {
  impl_->SetUp();
}

GameServer::~GameServer() = default;

bool GameServer::Bind() {
  port_ = impl_->http->Bind(options_.host, options_.port);
  return port_ > 0;
}

void GameServer::Serve() { impl_->http->Serve(); }

void GameServer::Stop() { impl_->http->Stop(); }

}  // namespace mk::server
