#pragma once
// The player's account on the game's server, as the lobby's sign-in panel sees it. With no
// server set there is none (World's QmAccount holds nullptr) and the panel stays hidden.
#include <functional>
#include <memory>
#include <string>

namespace mk {

class OnlineAccount {
 public:
  virtual ~OnlineAccount() = default;
  virtual bool IsSignedIn() const = 0;
  // A sign-in is kept for when the server answers again (signed in, or the server is down).
  virtual bool KeepsSignIn() const { return IsSignedIn(); }
  // The server gave no answer, an error or one the game could not read: the game is offline.
  virtual bool ServerDown() const { return false; }
  virtual std::string UserName() const = 0;
  // `done` runs on the main thread with "" on success, else an error code: "name_taken",
  // "bad_name", "bad_password", "bad_credentials", "banned", "rate_limited", "offline".
  virtual void Register(const std::string& name, const std::string& password,
                        std::function<void(std::string)> done) = 0;
  virtual void SignIn(const std::string& name, const std::string& password,
                      std::function<void(std::string)> done) = 0;
  virtual void SignOut() = 0;
  // Requests still on their way (scripted runs wait for them).
  virtual bool Busy() const { return false; }
};

// The World's hold on the account service, if any.
struct QmAccount {
  std::shared_ptr<OnlineAccount> account;
};

}  // namespace mk
