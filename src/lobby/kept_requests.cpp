/*
 * Sends gift receipts and coupon checks under a stored random key, and pays an answer while that
 * key is still stored. KeyFor finds or makes the key, SendReceipt and SendCoupon carry it out and
 * pay in their callbacks, and Resume sends again whatever keys are left over. The preferences
 * remember unpaid requests across runs, while inFlight_ lives in memory and tells a request still
 * under way from one whose answer was lost.
 */
#include "lobby/kept_requests.h"

#include <random>

#include "engine/world.h"
#include "lobby/scene_lobby_ui.h"
#include "records/qm_online.h"

namespace mk {
namespace {

std::string NewKey() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = device();
    // Eight digits per draw, lowest four bits first, so 0x0000001f becomes "f1000000"; the four
    // draws make a key of 32 digits.
    for (int j = 0; j < 8; ++j, bits >>= 4) key.push_back(kHex[bits & 15]);
  }
  return key;
}

}  // namespace

std::string KeptRequests::KeyFor(const std::string& pref) {
  Preferences& prefs = world_.prefs();
  std::string key = prefs.GetString(pref, "");
  if (!key.empty()) return key;
  try {
    key = NewKey();
  } catch (const std::exception& e) {
    world_.log().Warning(std::string("Online: no random source for a request's key: ") + e.what());
    return {};
  }
  prefs.SetString(pref, key);
  // The key must be on disk before it is used, or a restart could not repeat the request with it.
  // When the flush fails the key is taken out again, so that a later call does not mistake it for
  // a kept one.
  if (!prefs.Flush()) {
    prefs.DeleteKey(pref);
    world_.log().Warning("Online: a request's key could not be kept; it goes without one");
    return {};
  }
  return key;
}

void KeptRequests::ReceiveGifts(Shown shown) {
  if (!world_.Get<QmOnline>().IsConnected()) {
    // No request goes out, so there is nothing to keep.
    world_.Get<QmOnline>().services().ReceiveGifts(
        "", [shown](OnlineAnswer<std::string> a) { shown(a, std::nullopt); });
    return;
  }
  SendReceipt(KeyFor(kReceiptKey), std::move(shown));
}

void KeptRequests::RedeemCoupon(const std::string& code, Shown shown) {
  if (!world_.Get<QmOnline>().IsConnected()) {
    world_.Get<QmOnline>().services().VerifyCoupon(
        code, "", [shown](OnlineAnswer<std::string> a) { shown(a, std::nullopt); });
    return;
  }
  SendCoupon(code, KeyFor(kCouponPrefix + code), std::move(shown));
}

void KeptRequests::Resume(Shown receiptShown, Shown couponShown) {
  if (!world_.Get<QmOnline>().IsConnected()) return;
  Preferences& prefs = world_.prefs();
  const std::string receipt = prefs.GetString(kReceiptKey, "");
  if (!receipt.empty() && !inFlight_.count(kReceiptKey)) {
    world_.log().Info("Online: asking again for a receipt whose answer never paid");
    SendReceipt(receipt, receiptShown);
  }
  const std::string prefix = kCouponPrefix;
  for (const std::string& pref : prefs.Keys()) {
    // The search is tied to position 0, so a name that merely contains the prefix further on does
    // not match. What follows the prefix is the coupon code: "OnlineKept_Coupon_ABC" gives "ABC".
    if (pref.rfind(prefix, 0) != 0 || inFlight_.count(pref)) continue;
    const std::string key = prefs.GetString(pref, "");
    if (key.empty()) continue;
    world_.log().Info("Online: asking again for a coupon whose answer never paid");
    SendCoupon(pref.substr(prefix.size()), key, couponShown);
  }
}

void KeptRequests::SendReceipt(const std::string& key, Shown shown) {
  const std::string pref = kReceiptKey;
  // Marked before the call: if the answer came within it, a mark set afterwards would stay behind
  // and keep Resume from asking again.
  if (!key.empty()) inFlight_.insert(pref);
  World& w = world_;
  w.Get<QmOnline>().services().ReceiveGifts(
      key, [this, &w, pref, key, shown](OnlineAnswer<std::string> a) {
        // Cleared on failure too. A failed answer leaves the key stored, and the next Resume can
        // then send it again.
        inFlight_.erase(pref);
        std::optional<std::string> paid;
        // A second answer to one key (a retry that crossed the first) pays nothing.
        if (a.ok() && (key.empty() || w.prefs().GetString(pref, "") == key)) {
          SceneLobbyUI::PayPostboxReceipt(w, a.value);
          if (!key.empty()) w.prefs().DeleteKey(pref);
          SceneLobbyUI::SaveRewards(w);  // the key goes in the same flush as the gifts
          paid = a.value;
        }
        if (shown) shown(a, paid);
      });
}

void KeptRequests::SendCoupon(const std::string& code, const std::string& key, Shown shown) {
  const std::string pref = kCouponPrefix + code;
  if (!key.empty()) inFlight_.insert(pref);
  World& w = world_;
  w.Get<QmOnline>().services().VerifyCoupon(
      code, key, [this, &w, pref, key, shown](OnlineAnswer<std::string> a) {
        inFlight_.erase(pref);
        std::optional<std::string> paid;
        if (a.ok() && (key.empty() || w.prefs().GetString(pref, "") == key)) {
          // Dropped ahead of the payment, so that records flushed while paying would go to disk
          // together with the key's removal.
          if (!key.empty()) w.prefs().DeleteKey(pref);
          paid = SceneLobbyUI::PayCouponResult(w, a.value);
          // A refusal pays nothing and saves nothing: the key goes all the same, since asking
          // again would get the same answer.
          w.prefs().Flush();
        }
        if (shown) shown(a, paid);
      });
}

}  // namespace mk
