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
