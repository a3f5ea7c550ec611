#include "engine/input/url_opener.h"

namespace mk {

bool UrlOpener::IsWebAddress(std::string_view url) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
      // No blanks or control characters: the address goes to the system as it is.
      for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
      return true;
    }
  }
  return false;
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsWebAddress(url)) return false;
  std::string address(url);
  opened_.push_back(address);
  return Launch(address);
}

}  // namespace mk
