// SceneLobbyUI: the postbox. The gift list is asked for when the lobby opens; the rows show
// what waits, the badge on the postbox button says that something does, and "Sprite Postbox
// Open" takes it all through the online services' receipt.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/lobby_rows.h"
#include "lobby/postbox_texts.h"
#include "lobby/scene_lobby_ui.h"
#include "records/file_manager.h"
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
}

void SceneLobbyUI::RequestGiftList() {
  const ObjectRef self = object().ref();
  world().Get<QmOnline>().services().RequestGiftList([self](OnlineAnswer<std::string> a) {
    SceneLobbyUI* ui = Lobby(self);
    if (!ui) return;
    if (a.ok()) {
      ui->ProcessPostboxLoadUI(a.value);
    } else if (a.status == OnlineStatus::Failed) {
      ui->world().log().Warning("the gift list could not be fetched: " + a.error);
    }
    ui->ShowPostboxState();
  });
}

void SceneLobbyUI::ReceivePostbox() {
  // Whether gifts were on show: only then can a failed receipt have kept something from the player.
  const bool shown = LiveRows(uiGridPostbox->object()) > 0;
  ClearPostboxItem();
  TogglePanelPostboxDO();
  ShowPostboxState();
  const ObjectRef self = object().ref();
  World& w = world();
  w.Get<QmOnline>().services().ReceiveGifts([self, &w, shown](OnlineAnswer<std::string> a) {
    SceneLobbyUI* ui = Lobby(self);
    if (a.ok() && !ui) {
      // The gifts were taken from the postbox: they are paid even with the lobby gone.
      PayPostboxReceipt(w, a.value);
      SaveRewards(w);
      return;
    }
    if (!ui) return;
    if (!a.ok()) {
      if (a.status == OnlineStatus::Failed)
        ui->world().log().Warning("the gifts could not be received: " + a.error);
      // Nothing was taken: when gifts were shown, say so and show again what still waits; an
      // empty postbox closes as it would with nothing to receive.
      if (!shown) return;
      ui->ShowToast("SceneLobbyUI_PostboxNotReceived", kPostboxToastSeconds);
      ui->RequestGiftList();
      return;
    }
    ui->ProcessPostboxReceive(a.value);
    SaveRewards(w);
  });
}

void SceneLobbyUI::SaveRewards(World& world) {
  FileManager::SaveBatch batch(world);
  world.Get<QmkCommon>().Save();
  world.Get<QmPlayerPrefs>().SavePrefs();
}

}  // namespace mk
