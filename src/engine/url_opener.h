#pragma once
// Opening an address in the system's browser or store application. The desktop front end installs
// `open`; without it (headless runs, tests) a request is only remembered in `opened`.
#include <functional>
#include <string>
#include <vector>

namespace mk {

struct UrlOpener {
  // Only http and https addresses leave the game; anything else is refused.
  static bool IsWebAddress(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
  }

  std::function<bool(const std::string&)> open;
  std::vector<std::string> opened;

  bool Open(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    opened.push_back(url);
    return open ? open(url) : true;
  }
};

}  // namespace mk
