#pragma once
// The lobby's panels and what they show: the character panel with the four characters' levels,
// the settings, quit, cloud, loading, name and toast panels, the postbox, the coupons and the
// rankings (scene_lobby_ui_postbox.cpp, scene_lobby_ui_coupon.cpp, scene_lobby_ui_rank.cpp).
// Widgets are bound once when the scene starts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "records/online_services.h"

namespace mk {

class Binder;
class DtMove;
class Grid;
class Label;
class PostboxItem;
class RankBossItem;
class RankItem;
class ScrollView;
class Panel;
class SceneObject;
class Sprite;
class Toggle;
class Tw_Alpha;
class World;

class SceneLobbyUI : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_lobby.json";
  static constexpr int kCharacters = 4;
  // Widget names of the characters' parts end with these.
  static constexpr std::array<std::string_view, kCharacters> kCharacterNames = {"CatLady", "Knight",
                                                                                "Wizard", "Noble"};
  static constexpr std::array<int32_t, kCharacters> kStatTypes = {1, 0, 2, 2};
  static constexpr std::array<std::string_view, kCharacters> kTypeSprites = {
      "type_dexterity", "type_strength", "type_intelligence", "type_intelligence"};

  bool IsPanelOn = false;
  int32_t keyInputTypes = 0;  // 1 while the coupon entry uses the keyboard, 0 for the name

  // ---- widgets ----
  Label* lblVersion = nullptr;
  std::array<Toggle*, kCharacters> togCharSelect{};
  std::array<Label*, kCharacters> lblCharLv{};
  std::array<Label*, kCharacters> lblCharXP{};
  std::array<Sprite*, kCharacters> sprCharXP{};
  std::array<SceneObject*, kCharacters> sprCharIllust{};
  Sprite* sprCharType = nullptr;
  Label* lblCharStory = nullptr;
  Label* lblCharType = nullptr;
  Label* lblCharNameNow = nullptr;
  Label* lblToast = nullptr;
  Toggle* togSoundOn = nullptr;
  Toggle* togSoundOff = nullptr;
  Toggle* togBGMOn = nullptr;
  Toggle* togBGMOff = nullptr;
  Toggle* togJoystickOn = nullptr;
  Toggle* togJoystickOff = nullptr;
  // The cloud panel's texts.
  Label* LastSave = nullptr;
  Label* FirstCloudDecs = nullptr;
  Label* ButtonOK = nullptr;
  Label* ButtonNo = nullptr;
  Label* SecondCloudUpper = nullptr;
  Label* SecondCloudDecs = nullptr;
  Label* SecondCloudCancel = nullptr;
  Label* SecondCloudOK = nullptr;
  SceneObject* panelCharacter = nullptr;
  SceneObject* panelSetting = nullptr;
  SceneObject* panelQuit = nullptr;
  SceneObject* panelLoading = nullptr;
  SceneObject* panelCharName = nullptr;
  SceneObject* panelRank = nullptr;
  SceneObject* panelPostbox = nullptr;
  SceneObject* panelCoupon = nullptr;
  SceneObject* panelCloud = nullptr;
  SceneObject* panelCover = nullptr;
  SceneObject* panelForceUpdate = nullptr;
  SceneObject* panelToast = nullptr;
  SceneObject* goShadow = nullptr;
  SceneObject* goNobleLock = nullptr;         // over the noble until a character has awakened
  const SceneObject* goCoolFXGold = nullptr;  // template, spawned through the pool

  // The coupon panel.
  Label* lblCodeEntered = nullptr;
  // The postbox.
  Grid* uiGridPostbox = nullptr;
  ScrollView* uiScrollViewPostbox = nullptr;
  const SceneObject* goPostboxItem = nullptr;  // row template
  SceneObject* goPostboxNButton = nullptr;     // the badge on the lobby's postbox button
  SceneObject* goPostboxEmpty = nullptr;
  // Rows added; ClearPostboxItem destroys the rows but keeps the entries (a destroyed row's
  // entry is empty), so the list still tells that the gifts were loaded.
  std::vector<ObjectRef> lstPostboxItems;
  // The rankings.
  Grid* uiGridRank = nullptr;
  ScrollView* uiScrollViewRank = nullptr;
  const SceneObject* goRankItem = nullptr;
  Grid* uiGridRankBoss = nullptr;
  ScrollView* uiScrollViewRankBoss = nullptr;
  const SceneObject* goRankBossItem = nullptr;
  std::vector<RankItem*> lstRankItems;
  std::vector<RankBossItem*> lstRankBossItems;
  Sprite* sprMyRankCharFace = nullptr;
  Sprite* sprMyRankCharFace2 = nullptr;
  Label* lblMyRankIdx = nullptr;
  Label* lblMyRankIdx2 = nullptr;
  Label* lblMyRankNickname = nullptr;
  Label* lblMyRankNickname2 = nullptr;
  Label* lblMyRankLv = nullptr;
  Label* lblMyRankTier = nullptr;
  Label* lblMyRankTime = nullptr;
  // Instead of a blank list: waiting, no source connected, failed, nobody yet.
  Label* lblRankLevelStatus = nullptr;
  Label* lblRankBossStatus = nullptr;

  void Start() override;
  // The name entry's result, once the player has finished typing.
  void Update(float dt) override;
  void OnDestroy() override;

  // ---- panels ----
  void TogglePanelCharSelect(bool flag);
  void TogglePanelCharacterDO();
  void TogglePanelSetting(bool flag);
  void TogglePanelQuit(bool flag);
  void TogglePanelLoading(bool flag);
  void TogglePanelCharName(bool flag);
  void TogglePanelRank(bool flag);
  void TogglePanelPostbox(bool flag);
  void TogglePanelPostboxDO();
  void TogglePanelCoupon(bool flag);
  void TogglePanelCouponDO();
  void TogglePanelCover(bool flag);
  void TogglePanelForceUpdate(bool flag);
  void TogglePanelCloud(bool flag);
  void TogglePanelShadow(bool flag, int depthOfMaster);
  // Shows `localizatedmsg` (already localized) for `delay` real seconds; a newer toast replaces
  // an older one and keeps its own time.
  void TogglePanelToast(bool flag, std::string_view localizatedmsg, double delay);
  // A toast of a localization key.
  void ShowToast(std::string_view key, double delay);
  // Closes every modal panel.
  void HideAllPanels();

  // ---- characters ----
  void CharacterSelect(int32_t idx, bool coolFX);
  void LoadLastCharInfo();
  void ApplyCharIllust(int32_t idx);
  static std::string CharLevelText(int32_t level);
  static std::string CharXPText(float xp);

  // ---- name entry ----
  void ShowTouchScreenKeyboard();
  // True when the name entered keeps the name rules (else the toast says why).
  bool DoCharNameOK();
  const std::string& EnteredCharName() const;

  // ---- cloud ----
  void OpenCloudPanel();
  void SetLocalizeCloudPanel();

  // ---- coupons ----
  // The local coupon word of this build (a build setting).
  static std::string_view LocalCouponWord();
  void CouponKeyInput(std::string_view letter, bool isBackspace);
  void CouponEnter();
  // A verdict of the online services on a coupon (JSON text).
  void ProcessResult(std::string_view jsonString);
  // What a verdict pays, paid into the account and kept; the message to show. nullopt (and
  // nothing paid) when the text is no verdict. Needs no lobby: a verdict that arrives after
  // the lobby has gone still pays.
  static std::optional<std::string> PayCouponResult(World& world, std::string_view jsonString);
  // The message of a verdict (nullopt: none could be read), as ProcessResult shows it.
  void ShowCouponMessage(const std::optional<std::string>& message);
  // A kept coupon request's answer, and the message when it paid.
  void ShowCouponVerdict(const OnlineAnswer<std::string>& a,
                         const std::optional<std::string>& paid);

  // ---- postbox ----
  void AddPostboxItem(int32_t itemType, int32_t itemAmount);
  void RefreshPostboxItems();
  void ClearPostboxItem();
  bool CheckIfPostboxIsAlreadyAdded() const { return !lstPostboxItems.empty(); }
  void TogglePostboxNButton(bool flag);
  void TogglePostboxEmpty(bool flag);
  // The gift list and the gifts received, as the online services hand them in.
  void ProcessPostboxLoadUI(std::string_view jsonString);
  void ProcessPostboxReceive(std::string_view jsonString);
  // The same on the account alone, for a receipt that arrives after the lobby has gone.
  static void PayPostboxReceipt(World& world, std::string_view jsonString);
  // "Sprite Postbox Open": the rows go, the panel closes, the gifts are asked for.
  void ReceivePostbox();
  // "Sprite Postbox Refresh": the gift list is asked for again.
  void RefreshPostbox();
  // A receipt's answer: what it paid is said; a failure after gifts were `shown` too.
  void ShowPostboxReceipt(const OnlineAnswer<std::string>& a,
                          const std::optional<std::string>& paid, bool shown);
  // "500 Gold, 20 Rubies" for a receipt's text.
  static std::string ReceivedText(World& world, std::string_view receipt);
  // Receipts and coupons whose answers never paid are asked for again.
  void ResumeKeptRequests();
  // Keeps the account and the preferences after a reward, so a crash cannot lose it.
  static void SaveRewards(World& world);

  // ---- rankings ----
  void AddRankItem(int32_t Rank, std::string_view charIdx, int64_t charLv,
                   std::string_view Nickname, std::string_view sign);
  void AddRankItemBoss(int32_t Rank, std::string_view charIdx, int64_t Lv,
                       std::string_view Nickname, std::string_view rankTier,
                       std::string_view rankTime);
  void UpdateRankItemBoss(size_t idx, int32_t Rank, std::string_view charIdx, int64_t Lv,
                          std::string_view Nickname, std::string_view rankTier,
                          std::string_view rankTime);
  void ClearRankItem();
  void ClearRankBossItem();
  void RefreshRankItems();
  void RefreshRankItemsBoss();
  void LoadCharRank();

 private:
  void BindOnlineWidgets(Binder& bind);
  // Asks the online services; the answers come back through these, guarded by the lobby's ref.
  void RequestGiftList();
  void RequestRankings();
  void ShowPostboxState();
  // A long code is drawn smaller, so that it stays inside its frame.
  void FitCouponCode();
  // Says once in the lobby when the server goes down (the game then plays offline).
  void WatchServer();
  void BindWidgets();
  std::string Text(std::string_view key);

  std::array<DtMove*, 3> slides_{};  // character, postbox, coupon
  Tw_Alpha* shadowFade_ = nullptr;
  Panel* shadowPanel_ = nullptr;
  TimerHandle toastTimer_;
  bool namePending_ = false;
  bool couponPending_ = false;       // the system keyboard is typing a coupon
  bool postboxUnreachable_ = false;  // the last gift list had no answer
  std::string nameBefore_;
  int codeFontSize_ = 0;  // the code's size in the layout
};

}  // namespace mk
