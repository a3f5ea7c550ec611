// SceneLobbyUI: the postbox. The gift list is asked for when the lobby opens; the rows show
// what waits, the badge on the postbox button says that something does, and "Sprite Postbox
// Open" takes it all through the online services' receipt.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/kept_requests.h"
#include "lobby/lobby_rows.h"
#include "lobby/postbox_texts.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/localization_helper.h"
#include "records/file_manager.h"
#include "records/online_account.h"
#include "records/qm_online.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/record_rules.h"

namespace mk {
namespace {

constexpr size_t kShortestGiftList = 5;  // a list of 4 characters or fewer is ignored
constexpr size_t kShortestReceipt = 5;
constexpr int32_t kGiftGold = 1, kGiftRuby = 2;
constexpr double kPostboxToastSeconds = 2;

SceneLobbyUI* Lobby(const ObjectRef& self) {
  SceneObject* o = self.get();
  return o ? o->GetComponent<SceneLobbyUI>() : nullptr;
}

size_t LiveRows(const SceneObject& grid) {
  size_t n = 0;
  for (size_t i = 0; i < grid.childCount(); ++i)
    if (!grid.child(i).pendingDestroy()) ++n;
  return n;
}

}  // namespace

void SceneLobbyUI::AddPostboxItem(int32_t itemType, int32_t itemAmount) {
  SceneObject& row = scene().Instantiate(*goPostboxItem, &uiGridPostbox->object());
  row.SetActive(true);
  if (auto* item = row.GetComponent<PostboxItem>()) item->SetItemDetails(itemType, itemAmount);
  lstPostboxItems.push_back(row.ref());
}

void SceneLobbyUI::RefreshPostboxItems() {
  uiGridPostbox->Reposition();
  uiScrollViewPostbox->contentSize = {
      uiScrollViewPostbox->size.x,
      static_cast<float>(LiveRows(uiGridPostbox->object())) * uiGridPostbox->cellHeight};
  uiScrollViewPostbox->ResetPosition();
}

void SceneLobbyUI::ClearPostboxItem() {
  SceneObject& grid = uiGridPostbox->object();
  for (size_t i = 0; i < grid.childCount(); ++i) grid.child(i).Destroy();
}

void SceneLobbyUI::TogglePostboxNButton(bool flag) { goPostboxNButton->SetActive(flag); }

void SceneLobbyUI::TogglePostboxEmpty(bool flag) { goPostboxEmpty->SetActive(flag); }

void SceneLobbyUI::ProcessPostboxLoadUI(std::string_view jsonString) {
  if (jsonString.size() < kShortestGiftList) return;
  for (const GiftEntry& e : ParseGiftEntries(jsonString)) {
    if (e.code == "GOLD") {
      AddPostboxItem(kGiftGold, e.amount);
    } else if (e.code == "RBY") {
      AddPostboxItem(kGiftRuby, e.amount);
    }
  }
  RefreshPostboxItems();
}

void SceneLobbyUI::ProcessPostboxReceive(std::string_view jsonString) {
  PayPostboxReceipt(world(), jsonString);
}

void SceneLobbyUI::PayPostboxReceipt(World& world, std::string_view jsonString) {
  if (jsonString.size() < kShortestReceipt) return;
  // A receipt is a gift: it counts for no quest.
  RecordRules& rules = world.Get<RecordRules>();
  for (const GiftEntry& e : ParseGiftEntries(jsonString)) {
    if (e.code == "RBY") {
      rules.GrantRuby(e.amount);
    } else if (e.code == "GOLD") {
      rules.GrantGold(e.amount);
    }
  }
}

void SceneLobbyUI::ShowPostboxState() {
  const bool waiting = LiveRows(uiGridPostbox->object()) > 0;
  TogglePostboxNButton(waiting);
  TogglePostboxEmpty(!waiting);
  // Without a server the postbox is not empty: it cannot be seen.
  goPostboxEmpty->GetComponent<Label>()->SetText(
      Text(postboxUnreachable_ ? "SceneLobbyUI_PostboxOffline" : "SceneLobby_lblPostboxEmpty"));
}

void SceneLobbyUI::RequestGiftList() {
  const ObjectRef self = object().ref();
  world().Get<QmOnline>().services().RequestGiftList([self](OnlineAnswer<std::string> a) {
    SceneLobbyUI* ui = Lobby(self);
    if (!ui) return;
    // With no server set at all the postbox is simply empty.
    ui->postboxUnreachable_ = !a.ok() && ui->world().Get<QmAccount>().account != nullptr;
    if (a.ok()) {
      // What a refresh finds replaces what was on show.
      ui->ClearPostboxItem();
      ui->ProcessPostboxLoadUI(a.value);
    } else {
      ui->world().log().Warning("the gift list could not be fetched: " +
                                (a.error.empty() ? std::string("no server answers") : a.error));
    }
    ui->ShowPostboxState();
  });
}

void SceneLobbyUI::RefreshPostbox() {
  postboxUnreachable_ = false;
  RequestGiftList();
}

std::string SceneLobbyUI::ReceivedText(World& world, std::string_view receipt) {
  std::string items;
  for (const GiftEntry& e : ParseGiftEntries(receipt)) {
    const char* label = e.code == "GOLD"  ? "PostboxItem_GOLD"
                        : e.code == "RBY" ? "PostboxItem_BLUE RUBY"
                                          : nullptr;
    if (!label) continue;
    if (!items.empty()) items += ", ";
    items += Format("{0:N0} {1}", static_cast<int64_t>(e.amount),
                    LocalizationHelper::Localize(world, label));
  }
  return items;
}

void SceneLobbyUI::ShowPostboxReceipt(const OnlineAnswer<std::string>& a,
                                      const std::optional<std::string>& paid, bool shown) {
  if (paid) {
    const std::string items = ReceivedText(world(), *paid);
    if (!items.empty())
      TogglePanelToast(true, Format(Text("SceneLobbyUI_PostboxReceived"), items),
                       kPostboxToastSeconds);
    return;
  }
  if (a.ok()) return;  // an answer that another one already paid
  if (a.status == OnlineStatus::Failed)
    world().log().Warning("the gifts could not be received: " + a.error);
  // Nothing was taken: when gifts were shown, say so and show again what still waits; an
  // empty postbox closes as it would with nothing to receive.
  if (!shown) return;
  ShowToast("SceneLobbyUI_PostboxNotReceived", kPostboxToastSeconds);
  RequestGiftList();
}

void SceneLobbyUI::ReceivePostbox() {
  // Whether gifts were on show: only then can a failed receipt have kept something from the player.
  const bool shown = LiveRows(uiGridPostbox->object()) > 0;
  ClearPostboxItem();
  TogglePanelPostboxDO();
  ShowPostboxState();
  const ObjectRef self = object().ref();
  // The gifts taken from the postbox are paid even with the lobby gone.
  world().Get<KeptRequests>().ReceiveGifts(
      [self, shown](const OnlineAnswer<std::string>& a, std::optional<std::string> paid) {
        if (SceneLobbyUI* ui = Lobby(self)) ui->ShowPostboxReceipt(a, paid, shown);
      });
}

void SceneLobbyUI::ResumeKeptRequests() {
  const ObjectRef self = object().ref();
  world().Get<KeptRequests>().Resume(
      [self](const OnlineAnswer<std::string>& a, std::optional<std::string> paid) {
        if (SceneLobbyUI* ui = Lobby(self)) ui->ShowPostboxReceipt(a, paid, false);
      },
      [self](const OnlineAnswer<std::string>& a, std::optional<std::string> paid) {
        if (SceneLobbyUI* ui = Lobby(self)) ui->ShowCouponVerdict(a, paid);
      });
}

void SceneLobbyUI::SaveRewards(World& world) {
  FileManager::SaveBatch batch(world);
  world.Get<QmkCommon>().Save();
  world.Get<QmPlayerPrefs>().SavePrefs();
}

}  // namespace mk
