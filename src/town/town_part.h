#pragma once
// The town's services: artisan, potion, wheel, synthesis, exchange, hunter, Murkhold floors,
// assassin, Armendis, research, donation, skins, special masks and the world boss.
//
// One class, the facade the field triggers and the HUD call, spread over one file per family of
// NPCs: town_part_shops.cpp (artisan, potion, wheel, synthesis, exchange), town_part_study.cpp
// (research, donation, skins, special masks) and town_part_dungeons.cpp (hunter, Murkhold floors,
// assassin, Armendis, with the world boss in town_part_world_boss.cpp). Each family binds its own
// panels and declares its tap table.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scheduler.h"
#include "records/qm_const.h"
#include "records/sound_tags_fwd.h"
#include "stage/play/play_part.h"
#include "town/study_widgets.h"

namespace mk {

class Binder;
class Button;
class DtMove;
class Label;
class SceneObject;
class Sequence;
class Sprite;
class Toggle;

class TownPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_town.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  // ---- Shops (town_part_shops.cpp) ----
  // Every panel opens locking the radar and the joystick over the shadow; the DO variants slide
  // the panel out and fade the shadow.
  void TogglePanelNPCPotion(bool flag);
  void TogglePanelNPCWheel(bool flag);
  void TogglePanelNPCArtisan(bool flag);
  void TogglePanelNPCExchange(bool flag);
  void TogglePanelNPCSynthesis(bool flag);
  void TogglePanelNPCPotionDO();
  void TogglePanelNPCWheelDO();
  void TogglePanelNPCArtisanDO();
  void TogglePanelNPCExchangeDO();
  void TogglePanelNPCSynthesisDO();

  // The artisan's level decides up to which grade gear may be salvaged.
  void LoadNPCArtisanUI();
  void NPCArtisanUpgrade();
  // Potions for gold, and a bigger pouch from level 4 x capacity - 8.
  void LoadNPCPotionUI();
  void NPCPotionPurchase();
  void NPCPotionMaxPurchase();
  // The wheel: a gear item of at least grade `min` for a ticket of that kind or for rubies, after
  // the running light (about 5 s of game time, the buttons disabled meanwhile).
  void NPCWheelLoad();
  void NPCWheelCommit(int32_t min, bool useTicket);
  void NPCWheelCommitRuby(int32_t min, int32_t isFirst);
  void ToggleVerticalCellAt(int32_t idx);
  bool wheelRunning() const { return wheelRunning_; }
  // Materials ten to one up the chain of kinds, one to five down; idx is the lower kind (0..4).
  void MaterialChange(int32_t idx);
  void MaterialChangeReverse(int32_t idx);
  void MaterialChangeTen(int32_t idx);
  void MaterialChangeReverseTen(int32_t idx);
  void MatBuy();
  // One ruby for the gold of the character's level.
  void ExchangeCommit();

  // ---- Study (town_part_study.cpp) ----
  void TogglePanelResearch(bool flag);
  // Also recomputes the equipped-gear totals, so that research reaches the character's stats.
  void TogglePanelResearchDO();
  void LoadResearchData();
  void ResearchUpgrade(int32_t idx, bool IsGold);
  void TogglePanelDonation(bool flag);
  void TogglePanelDonationDO();
  void GoldDonation(float percent);
  void TogglePanelSkins(bool flag);
  void TogglePanelSkinsDO();
  // Rents skin idx + 1 for three hours of wall-clock time.
  void SkinsApplyIdx(int32_t idx);
  void TogglePanelSpecialMask(bool flag);
  void TogglePanelSpecialMaskDO();
  // The key of the last message the study family showed (scripted checks read it).
  const std::string& lastStudyToastKey() const { return studyToastKey_; }

  // ---- Dungeons (town_part_dungeons.cpp, town_part_world_boss.cpp) ----
  // Hunter purposes: 0 talk, 1 all five bosses beaten (the reward), 2 a hunting-stage boss with
  // fewer than five beaten, 3 the fifth, 4 a Murkhold floor, 5 the hidden stage, 6 the third devil.
  void TogglePanelNPCHunter(bool flag, int32_t idx);
  void TogglePanelNPCHunterDO();
  void NPCHunterReward();
  // The number of hunting-stage bosses beaten since the last reward (the quest bar shows it).
  int32_t GetBossHuntQuest();
  void TogglePanelNPCAssassin(bool flag, const std::string& msg);
  void TogglePanelNPCAssassinDO();
  void NPCAssassinEnter();
  void TogglePanelNPCMurkhold(bool flag);
  void TogglePanelNPCMurkholdDO();
  void NPCMurkholdPadLockLoad();
  void NPCMurkholdSelect(int32_t stageIdx);
  void NPCMurkholdOK(bool isTicket);
  std::string NPCMurkholdTimeRecordFormat(int32_t time);
  void TogglePanelArmendis(bool flag);
  void TogglePanelArmendisDO();
  void ArmendisEnter();
  void TogglePanelWorldBoss(bool flag);
  void TogglePanelWorldBossDO();
  void WorldBossTry(bool isRuby);
  // The world-boss panel's floor and price labels.
  void UpdateWorldBossUI();
  // Boss name and class labels of a world-boss room kind (0..4); starts world-boss mode.
  void ApplyCurrentBossWorld(int32_t bossIdxWorld);
  int32_t CurrentHuntQuest();
  // A world-boss fight has been started in this scene (battles and the result panel behave
  // differently); only TogglePanelWorldBossDO ends it.
  bool IsWorldBossFight();

  // The gold price of a world-boss fight for an account holding `gold`.
  static int64_t WorldBossGoldPrice(int64_t gold);
  static constexpr int32_t kWorldBossRubyPrice = 10;
  static constexpr int32_t kWorldBossMinLv = 150;
  static constexpr int32_t kWorldBossLastTier = 394;
  static constexpr int32_t kMurkholdFloors = 50;
  static constexpr int32_t kMurkholdRubyPrice = 10;
  static constexpr int64_t kAssassinFee = 45'000'000;
  static constexpr int32_t kAssassinMinLv = 120;
  static constexpr int32_t kArmendisMinLv = 200;

 private:
  void BindShops(ScenePlayLang& lang);
  std::span<const Tap<TownPart>> ShopTaps();

  // ---- Shops ----
  // The shared open and close of the five shop panels.
  void ToggleShopPanel(SceneObject* panel, bool flag);
  void SlideShopPanelOut(SceneObject* panel);
  void ShopRefuse(VOICE_TAG voice, std::string_view key);
  void ShopToast(const std::string& localized);
  void LoadNPCSynthesisUI();
  // Takes `take` of kind `from` for `give` of kind `to` when at least `take` are there.
  void ConvertMaterial(int32_t from, int32_t take, int32_t to, int32_t give);
  Sequence HustleOnCells(int32_t finalIdx, bool useTicket);

  SceneObject* panelNPCArtisan = nullptr;
  Label* lblNPCArtisanClass = nullptr;
  Label* lblNPCArtisanPrice = nullptr;
  Label* lblNPCArtisanUpgradeLimit = nullptr;
  Button* btnNPCArtisanUpgrade = nullptr;

  SceneObject* panelNPCPotion = nullptr;
  Label* lblNPCPotionAmount = nullptr;
  Label* lblNPCPotionPrice = nullptr;
  Label* lblNPCPotionMaxPrice = nullptr;
  Button* btnNPCPotionMax = nullptr;
  Label* lblBattlePotion = nullptr;  // the battle panel's, when the stage has one

  SceneObject* panelNPCWheel = nullptr;
  std::array<Label*, 6> lblNPCWheelTicket{};
  std::array<Button*, 6> btnWheelClass{};
  std::array<SceneObject*, 6> goCellHighlight{};
  std::array<Label*, 6> lblNPCWheelCell{};
  std::array<Label*, 2> lblNPCWheelRubyMin{};
  Button* btnNPCWheelQuit = nullptr;
  Button* btnNPCWheelRuby1 = nullptr;
  Button* btnNPCWheelRuby2 = nullptr;
  bool wheelRunning_ = false;

  SceneObject* panelNPCSynthesis = nullptr;
  std::array<Label*, 6> lblNPCChangeMaterial{};

  SceneObject* panelNPCExchange = nullptr;
  Label* lblNPCExchangeGoldAmount = nullptr;

  void BindStudy(ScenePlayLang& lang);
  std::span<const Tap<TownPart>> StudyTaps();
  // Shows a toast and remembers its key.
  void StudyToast(std::string_view key, std::string text, float seconds);
  // A refusal: the voice line (when given) and the toast of a key.
  void StudyRefuse(int32_t voice, std::string_view key, float seconds);
  void RedrawSpecialMasks();
  StudyWidgets study_;
  std::string studyToastKey_;

  void BindDungeons(ScenePlayLang& lang);
  std::span<const Tap<TownPart>> DungeonTaps();
  void BindWorldBoss(const Binder& bind, ScenePlayLang& lang);
  // Panel pattern of the dungeon keepers: radar lock, joystick, the panel and its shadow.
  void ToggleDungeonPanel(SceneObject* panel, bool flag);
  void SlideDungeonPanelOut(DtMove* motion, SceneObject* panel);
  void DungeonToast(std::string_view key, float seconds);
  // The battle panel is up (a fight or its result): the world-boss panel under it takes no taps.
  bool FightOnTop() const;
  Sequence TicketEffect();

  // Hunter.
  SceneObject* panelNPCHunter = nullptr;
  Label* lblNPCHunterNote = nullptr;
  std::array<SceneObject*, 3> goNPCHunterButton{};  // OK, Town, Reward
  DtMove* moveNPCHunter_ = nullptr;
  // Murkhold floors.
  SceneObject* panelNPCMurkhold = nullptr;
  Label* lblNPCMurkholdTicket = nullptr;
  Label* lblNPCMurkholdStage = nullptr;
  Label* lblNPCMurkholdTimeRecord = nullptr;
  Button* btnNPCMurkholdEnterTicket = nullptr;
  Button* btnNPCMurkholdEnterRuby = nullptr;
  std::array<SceneObject*, kMurkholdFloors> sprNPCMurkholdLock{};
  std::array<Toggle*, kMurkholdFloors> togDDTier{};
  DtMove* moveNPCMurkhold_ = nullptr;
  // Assassin.
  SceneObject* panelAssassin = nullptr;
  Label* lblNPCAssassinNote = nullptr;
  DtMove* moveAssassin_ = nullptr;
  // Armendis.
  SceneObject* panelArmendis = nullptr;
  DtMove* moveArmendis_ = nullptr;
  // World boss (its battle labels live in the battle's layout).
  SceneObject* panelWorldBoss = nullptr;
  Label* lblWorldBossCurrentFloor = nullptr;
  Label* lblWorldBossTryGold = nullptr;
  // The current room: its card lit among the five kinds, and its boss large.
  std::array<SceneObject*, 5> sprWorldBossRoom{};
  Sprite* sprWorldBossRoomBoss = nullptr;
  Label* lblBossName_ = nullptr;
  Label* lblBattleClass_ = nullptr;
  DtMove* moveWorldBoss_ = nullptr;
  bool IsWorldBoss = false;
};

}  // namespace mk
