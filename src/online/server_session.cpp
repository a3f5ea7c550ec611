/*
 * Sends requests to one server and keeps the sign-in state that their answers change. Send hands a
 * request to the HTTP client; its callback parses the body on the worker and queues functions with
 * Post, which DeliverAnswers later runs on the main thread. Noticed is queued ahead of the
 * caller's main-thread callback, so that callback sees token_, online_ and down_ already updated.
 * The mutex guards only the queue; the sign-in state has no lock and belongs to the main thread.
 * The token and the device keys are kept in two files, each marked with the server's address.
 */
#include "online/server_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <fstream>
#include <sstream>

namespace mk {

using nlohmann::json;

ServerSession::ServerSession(std::string baseUrl, std::filesystem::path dataDir,
                             HttpClientOptions http)
    : baseUrl_(Normalize(std::move(baseUrl))), dataDir_(std::move(dataDir)), http_(http) {
  LoadToken();
  LoadDeviceKeys();
}

std::string ServerSession::Normalize(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

bool ServerSession::IsUsableAddress(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
#ifdef __EMSCRIPTEN__
  // In the browser, the server the page itself came from: the calls go the way the game did.
  if (Normalize(url) == emscripten_run_script_string("location.origin")) return true;
#endif
  if (url.rfind("http://", 0) != 0) return false;
  std::string host = url.substr(7);
  host = host.substr(0, host.find_first_of("/?#"));
  // "127.0.0.1@elsewhere" names elsewhere: no user part, and no host that only starts with 127.
  if (host.find('@') != std::string::npos) return false;
  if (!host.empty() && host.front() == '[') {
    // Keeps the brackets, so "[::1]:8080" becomes "[::1]". With no closing bracket, npos + 1 wraps
    // to 0 and the host is empty, which is refused.
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  in_addr v4{};
  // "127.example.com" starts like a loopback address, but inet_pton refuses it because it is not a
  // full IPv4 address.
  return host == "localhost" || host == "[::1]" ||
         (host.rfind("127.", 0) == 0 && inet_pton(AF_INET, host.c_str(), &v4) == 1);
}

void ServerSession::Call(const std::string& method, const std::string& path, const json& body,
                         bool auth, Done done) {
  Send(method, path, body, auth, true, std::move(done), {});
}

void ServerSession::CallOnWorker(const std::string& method, const std::string& path,
                                 const json& body, bool auth, Done done,
                                 const std::string& idempotencyKey) {
  Send(method, path, body, auth, false, std::move(done), idempotencyKey);
}

void ServerSession::NoteUnreadable(const std::string& what) {
  Post([this, what] { Down(what); });
}

void ServerSession::Send(const std::string& method, const std::string& path, const json& body,
                         bool auth, bool onMain, Done done, const std::string& idempotencyKey) {
  // Answers with a 401 made here, without going through Noticed, so online_ and down_ stay as they
  // were. On the worker path done then runs at once, on the caller's thread.
  if (auth && token_.empty()) {
    ServerAnswer none{401, json::object()};
    if (onMain) {
      Post([done, none] {
        if (done) done(none);
      });
    } else if (done) {
      done(none);
    }
    return;
  }
  HttpRequest request;
  request.method = method;
  request.url = baseUrl_ + path;
  // A null body is sent as "{}", so these methods carry a JSON object even when the caller has
  // nothing to say.
  if (method != "GET" && method != "DELETE") request.body = body.is_null() ? "{}" : body.dump();
  if (auth) request.headers.push_back("Authorization: Bearer " + token_);
  if (!idempotencyKey.empty()) request.headers.push_back("Idempotency-Key: " + idempotencyKey);
  ++inFlight_;
  // The token is copied now because token_ may have changed by the time the answer is handled;
  // Noticed compares the two.
  const std::string sent = auth ? token_ : std::string();
  const std::string what = method + " " + path;
  http_.Send(std::move(request), [this, sent, what, onMain, done](HttpResponse r) {
    ServerAnswer answer;
    answer.status = r.status;
    answer.body = ParseAnswerBody(r.body);
    // The session watches every answer on the main thread (sign-out on 401, offline on none).
    Post([this, sent, what, answer] { Noticed(answer, sent, what); });
    if (onMain) {
      Post([done, answer] {
        if (done) done(answer);
      });
    } else if (done) {
      done(answer);
    }
    // Counted down only after the answer is queued, so Busy does not turn false between the two.
    --inFlight_;
  });
}

void ServerSession::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(fn));
}

size_t ServerSession::DeliverAnswers() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list and running it unlocked lets a callback send or post again without a
    // deadlock. What it posts waits for the next drain.
    ready.swap(answers_);
  }
  for (auto& fn : ready)
    if (fn) fn();
  return ready.size();
}

size_t ServerSession::PendingAnswers() const {
  std::lock_guard lock(mutex_);
  return answers_.size();
}

void ServerSession::Noticed(const ServerAnswer& a, const std::string& sentToken,
                            const std::string& what) {
  // A success with an empty body also lands here, since it parses to null: a route must answer
  // with a JSON object to count as up.
  if (a.status == 0 || a.status >= 500 || !a.body.is_object()) {
    // None, a server error or a body that is no JSON object (a proxy's page): offline for now,
    // the token kept for when the server answers again.
    Down(what + ": " + DescribeAnswer(a));
  } else if (a.status == 401 && !sentToken.empty()) {
    // Only a token the server refuses is forgotten; a network failure keeps it for later. A
    // refusal of a token since replaced by a new sign-in leaves the new one alone.
    if (token_ == sentToken) DropToken();
  } else {
    // Refusals such as a 409, or a 401 to a sign-in, count as the server being up. Setting online_
    // does not sign anyone in by itself, as IsSignedIn also needs a token.
    if (down_ && log_) log_("Online: the server answers again");
    down_ = false;
    online_ = true;
  }
}

void ServerSession::Down(const std::string& why) {
  // Logged only on the change to down, so a long outage does not repeat the line for every
  // request.
  if (!down_ && log_) log_("Online: playing offline, the server misbehaves: " + why);
  down_ = true;
  online_ = false;
}

void ServerSession::Resume(std::function<void(bool)> done) {
  if (token_.empty()) {
    Post([done] {
      if (done) done(false);
    });
    return;
  }
  // Noticed has already run when this callback does: a refused token is gone by then, and
  // IsSignedIn gives false.
  Call("GET", "/v1/me", nullptr, true, [this, done](ServerAnswer a) {
    if (auto me = ReadMe(a); me.ok()) {
      name_ = *me.value;
      online_ = true;
    } else if (a.ok()) {
      Down("GET /v1/me: " + me.error);
    }
    if (done) done(IsSignedIn());
  });
}

void ServerSession::Register(const std::string& name, const std::string& password,
                             std::function<void(std::string)> done) {
  Authenticate("/v1/accounts", name, password, std::move(done));
}

void ServerSession::SignIn(const std::string& name, const std::string& password,
                           std::function<void(std::string)> done) {
  Authenticate("/v1/sessions", name, password, std::move(done));
}

void ServerSession::Authenticate(const char* path, const std::string& name,
                                 const std::string& password,
                                 std::function<void(std::string)> done) {
  json body{{"name", name}, {"password", password}};
  // Looked up under the name as typed, which is also how it is stored below; the server's spelling
  // goes only into name_.
  if (auto key = StringField(deviceKeys_, name)) body["deviceKey"] = *key;
  // Sent without the token, so a 401 for a wrong password does not drop a token that is still
  // held.
  Call("POST", path, std::move(body), false, [this, done, name](ServerAnswer a) {
    std::string error;
    auto signedIn = ReadSignIn(a);
    if (a.status == 0) {
      error = "offline";
    } else if (signedIn.ok()) {
      token_ = signedIn.value->token;
      name_ = signedIn.value->name;
      online_ = true;
      StoreToken();
      if (!signedIn.value->deviceKey.empty() &&
          StringField(deviceKeys_, name) != signedIn.value->deviceKey) {
        deviceKeys_[name] = signedIn.value->deviceKey;
        StoreDeviceKeys();
      }
    } else {
      // A 200 without a usable token or a 500 is "offline"; a 409 naming "name_taken" passes that
      // code on.
      error = a.ok() || a.status >= 500 ? "offline" : ErrorCode(a);
      if (log_) log_("Online: the sign-in failed: " + signedIn.error);
    }
    if (done) done(error);
  });
}

void ServerSession::SignOut() {
  if (token_.empty()) return;
  // Must come before DropToken, because Send copies the token into the request's header. The local
  // sign-out does not wait for the answer.
  Call("DELETE", "/v1/sessions/current", nullptr, true, nullptr);
  DropToken();
}

std::string ServerSession::LeaderboardUrl(const std::string& board) const {
  return baseUrl_ + "/leaderboard" + (board.empty() ? "" : "?board=" + board);
}

json ServerSession::ReadKept(const std::filesystem::path& file) const {
  std::ifstream in(file);
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  json saved = json::parse(text.str(), nullptr, false);
  // What is kept belongs to the server that gave it.
  if (StringField(saved, "server") != baseUrl_) return nullptr;
  return saved;
}

void ServerSession::LoadToken() {
  const json saved = ReadKept(dataDir_ / kTokenFile);
  if (saved.is_null()) return;
  token_ = StringField(saved, "token").value_or("");
  name_ = StringField(saved, "name").value_or("");
  // The same length that ReadSignIn demands; anything else counts as having no token.
  if (token_.size() != 64) token_.clear();
}

void ServerSession::LoadDeviceKeys() {
  const json saved = ReadKept(dataDir_ / kDeviceKeyFile);
  const auto keys = saved.is_object() ? saved.find("keys") : saved.end();
  if (keys == saved.end() || !keys->is_object()) return;
  // Entries are checked one by one, so a bad one is skipped and the rest still load.
  for (const auto& [name, key] : keys->items())
    if (key.is_string() && key.get_ref<const std::string&>().size() == 64) deviceKeys_[name] = key;
}

void ServerSession::StoreDeviceKeys() {
  WritePrivately(dataDir_ / kDeviceKeyFile,
                 json{{"server", baseUrl_}, {"keys", deviceKeys_}}.dump());
}

void ServerSession::StoreToken() {
  WritePrivately(dataDir_ / kTokenFile,
                 json{{"server", baseUrl_}, {"name", name_}, {"token", token_}}.dump());
}

void ServerSession::WritePrivately(const std::filesystem::path& final, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(final.parent_path(), ec);
  const std::filesystem::path temp = final.string() + ".new";
  // Created owner-only from the start, then put in place whole.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The mode given to open applies only to a file it creates, so fchmod sets it again for a ".new"
  // file left from before.
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::fsync(fd);
  ::close(fd);
  // The text is synced before the rename, and the temporary file lies in the same folder, so the
  // old file is replaced in one step. After a short write the old file stays as it was.
  if (written) {
    std::filesystem::rename(temp, final, ec);
  } else {
    std::filesystem::remove(temp, ec);
  }
}

// Forgets the token in memory and on disk, so the next start does not load it. Device keys stay
// for the next sign-in.
void ServerSession::DropToken() {
  token_.clear();
  online_ = false;
  std::error_code ec;
  std::filesystem::remove(dataDir_ / kTokenFile, ec);
}

}  // namespace mk
