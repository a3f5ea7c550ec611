#pragma once
// The game's hold on its server: the address, the sign-in token and the requests. The token is
// kept in the data folder, readable by its owner only; the password never is. Every answer
// meant for the game runs on the main thread when DeliverAnswers drains them (once a frame).
// No answer, a time-out or an answer that cannot be read means offline: the game goes on from
// local storage, keeps the token and uses the server again as soon as it answers soundly.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/http_client.h"
#include "online/server_answers.h"

namespace mk {

class ServerSession : public std::enable_shared_from_this<ServerSession> {
 public:
  using Done = std::function<void(ServerAnswer)>;
  static constexpr const char* kTokenFile = "online_session.json";
  // This device's key for each name it signed in with, kept across sign-outs.
  static constexpr const char* kDeviceKeyFile = "online_device_keys.json";

  // `baseUrl` as the player set it; see IsUsableAddress.
  ServerSession(std::string baseUrl, std::filesystem::path dataDir, HttpClientOptions http = {});

  // https anywhere; plain http only to this machine (the token must not cross a network in clear).
  static bool IsUsableAddress(const std::string& url);
  // The address without a trailing slash.
  static std::string Normalize(std::string url);

  const std::string& baseUrl() const { return baseUrl_; }
  bool HasToken() const { return !token_.empty(); }
  // Signed in: a token the server accepted, and the server answered since.
  bool IsSignedIn() const { return HasToken() && online_; }
  // The last answer was none, a server error or one the game could not read.
  bool ServerDown() const { return down_; }
  // Where the session's diagnostics go (main thread); none: nowhere.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  const std::string& userName() const { return name_; }

  // Main thread. `auth` adds the token; requests that need it and have none fail at once.
  void Call(const std::string& method, const std::string& path, const nlohmann::json& body,
            bool auth, Done done);
  // Like Call, but `done` runs on the worker thread (for answers queued elsewhere).
  // `idempotencyKey`, when given, lets the server answer a retry as it answered the first.
  void CallOnWorker(const std::string& method, const std::string& path, const nlohmann::json& body,
                    bool auth, Done done, const std::string& idempotencyKey = {});
  // An answer came that could not be read (the server misbehaves): offline until a sound one.
  // Down on the main thread, NoteUnreadable from any (it takes effect at the next drain).
  void Down(const std::string& why);
  void NoteUnreadable(const std::string& what);

  // Checks the kept token with the server; done(true) when it is good.
  void Resume(std::function<void(bool)> done);
  // done(empty) on success, else an error code ("name_taken", "bad_credentials", "offline"...).
  void Register(const std::string& name, const std::string& password,
                std::function<void(std::string)> done);
  void SignIn(const std::string& name, const std::string& password,
              std::function<void(std::string)> done);
  void SignOut();

  std::string LeaderboardUrl(const std::string& board) const;

  // Runs `fn` on the main thread at the next drain.
  void Later(std::function<void()> fn) { Post(std::move(fn)); }

  size_t DeliverAnswers();
  size_t PendingAnswers() const;
  // Anything still on its way (queued on the worker or waiting to be delivered).
  bool Busy() const { return inFlight_ > 0 || PendingAnswers() > 0; }

 private:
  void Send(const std::string& method, const std::string& path, const nlohmann::json& body,
            bool auth, bool onMain, Done done, const std::string& idempotencyKey);
  void Post(std::function<void()> fn);
  // A 401 to a request that carried a token means that token is dead; to a sign-in it does not.
  void Noticed(const ServerAnswer& a, const std::string& sentToken, const std::string& what);
  void Authenticate(const char* path, const std::string& name, const std::string& password,
                    std::function<void(std::string)> done);
  void LoadToken();
  void StoreToken();
  void LoadDeviceKeys();
  // A kept file's contents when it was written for this server; null otherwise.
  nlohmann::json ReadKept(const std::filesystem::path& file) const;
  void StoreDeviceKeys();
  // Owner-only, written whole beside its place and then moved there.
  static void WritePrivately(const std::filesystem::path& file, const std::string& text);
  void DropToken();

  std::string baseUrl_;
  std::filesystem::path dataDir_;
  std::string token_;
  std::string name_;
  nlohmann::json deviceKeys_ = nlohmann::json::object();  // name -> key, for baseUrl_
  bool online_ = false;
  bool down_ = false;
  std::function<void(const std::string&)> log_;
  std::atomic<int> inFlight_{0};
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> answers_;
  HttpClient http_;
};

}  // namespace mk
