// SceneLobbyUI: the rank panel. Opening it shows the player's own rows and asks the online
// services for the level list and the dungeon list; until they answer, and when they cannot,
// a line in each list says why it is empty.
#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/lobby_rows.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_online.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"

namespace mk {
namespace {

// Looked up when an answer arrives, not when the request is sent, because the lobby may be
// destroyed in between. Null means the object is gone or carries no SceneLobbyUI.
SceneLobbyUI* Lobby(const ObjectRef& self) {
  SceneObject* o = self.get();
  return o ? o->GetComponent<SceneLobbyUI>() : nullptr;
}

// The forward walk relies on Destroy leaving the row among the children for now; if it shrank the
// list at once, every second row would be skipped.
void DestroyRows(Grid& grid) {
  SceneObject& o = grid.object();
  for (size_t i = 0; i < o.childCount(); ++i) o.child(i).Destroy();
}

// The caller passes the row count because destroyed rows can still be among the grid's children.
// With 12 rows and a cell height of 80 the content becomes 960 high.
void Refresh(Grid& grid, ScrollView& view, size_t rows) {
  grid.Reposition();
  view.contentSize = {view.size.x, static_cast<float>(rows) * grid.cellHeight};
  view.ResetPosition();
}

// The status line of a list: the key's text, or hidden for an empty key.
void ShowStatus(World& w, Label& line, std::string_view key) {
  line.object().SetActive(!key.empty());
  // An empty key is never looked up; the old text is wiped as well as hidden.
  line.SetText(key.empty() ? std::string() : LocalizationHelper::Localize(w, key));
}

// The status is tested before the rows, so an empty list reads as "nobody yet" only when the
// request neither failed nor lacked a connection. With rows present the key is empty, which hides
// the line.
template <class Rows>
std::string_view StatusOf(const OnlineAnswer<Rows>& a) {
  if (a.status == OnlineStatus::NotConnected) return "SceneLobbyUI_RankNoSource";
  if (a.status == OnlineStatus::Failed) return "SceneLobbyUI_RankFailed";
  return a.value.empty() ? "SceneLobbyUI_RankNobody" : "";
}

}  // namespace

void SceneLobbyUI::AddRankItem(int32_t Rank, std::string_view charIdx, int64_t charLv,
                               std::string_view Nickname, std::string_view sign) {
  // The template must carry a RankItem: the pointer is used unchecked.
  SceneObject& row = scene().Instantiate(*goRankItem, &uiGridRank->object());
  row.SetActive(true);
  auto* item = row.GetComponent<RankItem>();
  item->SetItemDetails(Rank, charIdx, charLv, Nickname, sign);
  lstRankItems.push_back(item);
}

void SceneLobbyUI::AddRankItemBoss(int32_t Rank, std::string_view charIdx, int64_t /*Lv*/,
                                   std::string_view Nickname, std::string_view rankTier,
                                   std::string_view rankTime) {
  SceneObject& row = scene().Instantiate(*goRankBossItem, &uiGridRankBoss->object());
  auto* item = row.GetComponent<RankBossItem>();
  // The details are set before the row is activated, so a refused row is never switched on and
  // never enters the list, whose size sets the scroll height.
  if (!item->SetItemDetails(Rank, charIdx, Nickname, rankTier, rankTime)) {
    world().log().Warning("a dungeon rank row without a clear time in seconds was skipped");
    row.Destroy();
    return;
  }
  row.SetActive(true);
  lstRankBossItems.push_back(item);
}

void SceneLobbyUI::UpdateRankItemBoss(size_t idx, int32_t Rank, std::string_view charIdx,
                                      int64_t /*Lv*/, std::string_view Nickname,
                                      std::string_view rankTier, std::string_view rankTime) {
  // idx is a position in the list, not a rank. If the second of three rows was skipped, the third
  // sits at idx 1.
  if (idx >= lstRankBossItems.size()) return;
  lstRankBossItems[idx]->SetItemDetails(Rank, charIdx, Nickname, rankTier, rankTime);
}

void SceneLobbyUI::ClearRankItem() {
  DestroyRows(*uiGridRank);
  // The list holds raw pointers into the rows, so it has to be emptied together with them.
  lstRankItems.clear();
}

void SceneLobbyUI::ClearRankBossItem() {
  DestroyRows(*uiGridRankBoss);
  lstRankBossItems.clear();
}

void SceneLobbyUI::RefreshRankItems() {
  Refresh(*uiGridRank, *uiScrollViewRank, lstRankItems.size());
}

void SceneLobbyUI::RefreshRankItemsBoss() {
  Refresh(*uiGridRankBoss, *uiScrollViewRankBoss, lstRankBossItems.size());
}

// Fills the player's own rows from the local records alone, so they need no online answer.
void SceneLobbyUI::LoadCharRank() {
  const QmkCommon& common = world().Get<QmkCommon>();
  const int32_t idx = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX;
  // An index outside the face table gives an empty sprite name instead of a read past its end.
  const std::string face = idx >= 0 && idx < static_cast<int32_t>(QmConst::CharFace.size())
                               ? std::string(QmConst::CharFace[static_cast<size_t>(idx)])
                               : std::string();
  sprMyRankCharFace->spriteName = face;
  sprMyRankCharFace2->spriteName = face;
  lblMyRankIdx->SetText("");
  lblMyRankIdx2->SetText("");
  lblMyRankNickname->SetText(common.CHAR_NAME);
  lblMyRankNickname2->SetText(common.CHAR_NAME);
  lblMyRankLv->SetText(Format(Text("SceneLobbyUI_Lv"), common.RANK_LV));
  lblMyRankTier->SetText(Format(Text("SceneLobbyUI_Tier"), common.RANK_TIER));
  lblMyRankTime->SetText(Balance::TimeRecordFormat(world(), common.RANK_TIME));
}

void SceneLobbyUI::RequestRankings() {
  // Set before the requests go out, so that an answer delivered during the call is not overwritten
  // by the waiting text.
  ShowStatus(world(), *lblRankLevelStatus, "SceneLobbyUI_RankWaiting");
  ShowStatus(world(), *lblRankBossStatus, "SceneLobbyUI_RankWaiting");
  OnlineServices& online = world().Get<QmOnline>().services();
  const ObjectRef self = object().ref();
  // The two requests are independent: each answer touches only its own list and status line, so
  // one can fail while the other fills.
  online.RequestLevelRanking([self](OnlineAnswer<std::vector<RankLevelRow>> a) {
    SceneLobbyUI* ui = Lobby(self);
    // With the lobby gone the answer is simply dropped; unlike a gift receipt, it has nothing to
    // pay.
    if (!ui) return;
    if (a.status == OnlineStatus::Failed)
      ui->world().log().Warning("the level list could not be fetched: " + a.error);
    // Filled afresh: an answer to an earlier opening does not add its rows twice.
    ui->ClearRankItem();
    for (const RankLevelRow& r : a.value)
      ui->AddRankItem(r.rank, r.charIdx, r.charLv, r.nickname, r.sign);
    ui->RefreshRankItems();
    ShowStatus(ui->world(), *ui->lblRankLevelStatus, StatusOf(a));
  });
  online.RequestDungeonRanking([self](OnlineAnswer<std::vector<RankDungeonRow>> a) {
    SceneLobbyUI* ui = Lobby(self);
    if (!ui) return;
    if (a.status == OnlineStatus::Failed)
      ui->world().log().Warning("the dungeon list could not be fetched: " + a.error);
    ui->ClearRankBossItem();
    for (const RankDungeonRow& r : a.value)
      ui->AddRankItemBoss(r.rank, r.charIdx, r.lv, r.nickname, r.rankTier, r.rankTime);
    // Runs once all rows are in, because the content height comes from the final list size.
    ui->RefreshRankItemsBoss();
    ShowStatus(ui->world(), *ui->lblRankBossStatus, StatusOf(a));
  });
}

}  // namespace mk
