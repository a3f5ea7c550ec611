// SceneLobbyUI: the coupon panel. A code is typed on the letter pad or with the system
// keyboard; a local coupon is redeemed on the device once per installation, any other code is
// checked by the online services, whose verdict comes back to ProcessResult.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/input/text_entry.h"
#include "engine/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/char_name.h"
#include "lobby/kept_requests.h"
#include "lobby/postbox_texts.h"
#include "lobby/scene_lobby_ui.h"
#include "records/qm_const.h"
#include "records/qm_online.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/sound_players.h"

#ifndef MURKHOLD_LOCAL_COUPON
#error "MURKHOLD_LOCAL_COUPON (the local coupon word) is a build setting"
#endif

namespace mk {
namespace {

constexpr double kCouponToastSeconds = 2;
constexpr size_t kShortestCode = 5;
// The local coupon can be redeemed while the marker is at most this; redeeming sets it past.
constexpr int32_t kLocalCouponOpen = 54, kLocalCouponUsed = 60;

constexpr size_t kRareTicket = 2, kLegendaryTicket = 3, kAncientTicket = 4, kArtifactTicket = 5;

// A short ticket list grows to hold every kind, whichever kind is given.
void AddTickets(World& world, size_t kind, int32_t n) {
  QmkCommon& common = world.Get<QmkCommon>();
  if (common.GEAR_TICKET.size() <= kind) common.GEAR_TICKET.resize(kArtifactTicket + 1, 0);
  world.Get<RecordRules>().GrantGearTicket(n, static_cast<int32_t>(kind));
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string_view SceneLobbyUI::LocalCouponWord() { return MURKHOLD_LOCAL_COUPON; }

std::string FilterCouponCode(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return Upper(out);
}

void SceneLobbyUI::FitCouponCode() {
  // The frame holds this many of the widest capitals at the layout's size; longer codes shrink
  // to fit, down to a third of it.
  constexpr size_t kFits = 13;
  const size_t n = std::max(lblCodeEntered->text.size(), kFits);
  const size_t size = static_cast<size_t>(codeFontSize_) * kFits / n;
  lblCodeEntered->fontSize =
      static_cast<int>(std::max(size, static_cast<size_t>(codeFontSize_) / 3));
}

void SceneLobbyUI::CouponKeyInput(std::string_view letter, bool isBackspace) {
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::BUTTON_HAMMER);
  std::string code = lblCodeEntered->text;
  if (isBackspace) {
    if (!code.empty()) code.pop_back();  // codes are ASCII: one byte, one character
  } else {
    code += letter;
  }
  lblCodeEntered->SetText(std::move(code));
  FitCouponCode();
}

void SceneLobbyUI::CouponEnter() {
  const std::string code = lblCodeEntered->text;
  if (code.size() < kShortestCode) {
    ShowToast("SceneCoupon_InvalidCouponCode", kCouponToastSeconds);
    lblCodeEntered->SetText("");
    FitCouponCode();
    return;
  }
  keyInputTypes = 0;
  const bool local = Upper(code).find(LocalCouponWord()) != std::string::npos;
  QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
  if (local && prefs.K0PN <= kLocalCouponOpen) {
    prefs.K0PN = kLocalCouponUsed;
    RecordRules& rules = world().Get<RecordRules>();
    const char* message = nullptr;
    switch (world().random().RandInt(0, 4)) {
      case 0:
        rules.GrantRuby(300);
        message = "SceneLobbyUI_You got 300 Rubies";
        break;
      case 1:
        rules.GrantGold(70000000);
        message = "SceneLobbyUI_You got 70M Gold";
        break;
      case 2:
        AddTickets(world(), kArtifactTicket, 2);
        message = "SceneLobbyUI_You got Gear Tickets";
        break;
      default:
        AddTickets(world(), kAncientTicket, 3);
        message = "SceneLobbyUI_You got Gear Tickets";
        break;
    }
    SaveRewards(world());
    ShowToast(message, kCouponToastSeconds);
    TogglePanelCouponDO();
  } else if (!local) {
    // The device does not know this code: the online services check it. What it pays is paid
    // even with the lobby gone.
    const ObjectRef self = object().ref();
    world().Get<KeptRequests>().RedeemCoupon(
        code, [self](const OnlineAnswer<std::string>& a, std::optional<std::string> paid) {
          SceneObject* o = self.get();
          if (SceneLobbyUI* ui = o ? o->GetComponent<SceneLobbyUI>() : nullptr)
            ui->ShowCouponVerdict(a, paid);
        });
  }
  lblCodeEntered->SetText("");
  FitCouponCode();
}

void SceneLobbyUI::ProcessResult(std::string_view jsonString) {
  ShowCouponMessage(PayCouponResult(world(), jsonString));
}

void SceneLobbyUI::ShowCouponMessage(const std::optional<std::string>& message) {
  if (!message) {
    ShowToast("SceneCoupon_NotChecked", kCouponToastSeconds);
    return;
  }
  TogglePanelToast(true, *message, kCouponToastSeconds);
  TogglePanelCouponDO();
}

void SceneLobbyUI::ShowCouponVerdict(const OnlineAnswer<std::string>& a,
                                     const std::optional<std::string>& paid) {
  if (a.ok()) {
    // An answer that another one already paid shows nothing more.
    if (paid) ShowCouponMessage(paid);
    return;
  }
  if (a.status == OnlineStatus::NotConnected && a.error.empty()) {
    // No service to ask: as with any code the device does not know, nothing is shown.
    world().log().Info("a coupon was not checked: no online service is connected");
    return;
  }
  world().log().Warning("a coupon could not be checked: " +
                        (a.error.empty() ? std::string("no server answers") : a.error));
  ShowToast("SceneCoupon_NotChecked", kCouponToastSeconds);
}

std::optional<std::string> SceneLobbyUI::PayCouponResult(World& world,
                                                         std::string_view jsonString) {
  const auto verdict = ParseCouponResult(jsonString);
  if (!verdict) {
    world.log().Warning("a coupon verdict that is no JSON object was ignored");
    return std::nullopt;
  }
  if (!verdict->success) return verdict->errorMsg;
  struct Reward {
    std::string_view code, name;
    int ticket;  // -1: rubies
  };
  static constexpr Reward kRewards[] = {{"RBY", "루비", -1},
                                        {"RAR", "희귀 장비", kRareTicket},
                                        {"LEG", "전설 장비", kLegendaryTicket},
                                        {"ANC", "고대 장비", kAncientTicket},
                                        {"ART", "유물 장비", kArtifactTicket}};
  std::string message;
  for (const CouponItem& item : verdict->items) {
    for (const Reward& r : kRewards) {
      if (item.code != r.code) continue;
      if (r.ticket < 0) {
        world.Get<RecordRules>().GrantRuby(item.count);
      } else {
        AddTickets(world, static_cast<size_t>(r.ticket), item.count);
      }
      // The count as the server wrote it ("007" stays "007").
      message += std::string(r.name) + " " + item.countText + "개  ";
      break;
    }
  }
  SaveRewards(world);
  return message;
}

}  // namespace mk
