#pragma once
// Opening a web address outside the game (the store page). The front end hands it to the system;
// the base class, used headless, only records what it was asked to open.
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Only http and https addresses leave the game; anything else is refused (false).
  bool Open(std::string_view url);
  static bool IsWebAddress(std::string_view url);

  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  virtual bool Launch(const std::string& url) { return true; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace mk
