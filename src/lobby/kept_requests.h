#pragma once
// Gift receipts and server coupons that must pay exactly once. Each request carries a key made
// here and kept in the preferences (flushed before the request goes out) until what its answer
// pays has been saved: the key is dropped in the same flush that keeps the paid records. An
// answer lost on the way, or a game that ended before it paid, is asked for again with the
// same key at the next lobby entry, and the server answers as it did the first time.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "records/online_services.h"

namespace mk {

class World;

class KeptRequests {
 public:
  // The answer as the services gave it, and when it paid, what it paid (the postbox text or
  // the coupon's message).
  using Shown = std::function<void(const OnlineAnswer<std::string>&, std::optional<std::string>)>;

  explicit KeptRequests(World& world) : world_(world) {}

  // Takes every waiting gift (a receipt whose answer has not yet paid is asked for again).
  void ReceiveGifts(Shown shown);
  // Checks a coupon the device does not know.
  void RedeemCoupon(const std::string& code, Shown shown);
  // Asks again for every kept request not already on its way; what they pay is paid and saved.
  void Resume(Shown receiptShown, Shown couponShown);

  static constexpr const char* kReceiptKey = "OnlineKept_Receipt";
  static constexpr const char* kCouponPrefix = "OnlineKept_Coupon_";

 private:
  void SendReceipt(const std::string& key, Shown shown);
  void SendCoupon(const std::string& code, const std::string& key, Shown shown);
  // The kept key under `pref`, a new one made and flushed when there is none. Empty when it
  // could not be kept: the request then goes out without one, as an older game's would.
  std::string KeyFor(const std::string& pref);

  World& world_;
  std::set<std::string> inFlight_;  // preference names of the requests on their way
};

}  // namespace mk
