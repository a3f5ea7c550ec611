#pragma once
// The texts the online services hand the lobby: the postbox's gift entries and a coupon verdict.
// Both come from outside, so anything malformed is skipped, never trusted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

struct GiftEntry {
  std::string code;
  int32_t amount = 0;
};

// Entries "CODE_AMOUNT" separated by "!". Empty entries are skipped, and so are malformed ones:
// no "_", or an amount that is not a whole number from 0 to 2147483647. An entry whose code
// contains "NICK" carries no amount (0) and is kept whatever follows its "_".
std::vector<GiftEntry> ParseGiftEntries(std::string_view text);

struct CouponItem {
  std::string code;
  int32_t count = 0;
  std::string countText;  // as the server wrote it
};

struct CouponVerdict {
  bool success = false;           // "result" is "1"
  std::vector<CouponItem> items;  // on success; items without a code or a whole count are left out
  std::string errorMsg;           // on failure: "error_msg"
};

// nullopt when the text is not a JSON object.
std::optional<CouponVerdict> ParseCouponResult(std::string_view json);

}  // namespace mk
