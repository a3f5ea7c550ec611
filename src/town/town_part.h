#pragma once
// The town's services: artisan, potion, wheel, synthesis, exchange, hunter, Murkhold floors,
// assassin, Armendis, research, donation, skins, special masks and the world boss.
//
// One class, the facade the field triggers and the HUD call, spread over one file per family of
// NPCs: town_part_shops.cpp (artisan, potion, wheel, synthesis, exchange), town_part_study.cpp
// (research, donation, skins, special masks) and town_part_dungeons.cpp (hunter, Murkhold floors,
// assassin, Armendis, world boss). Each family binds its own panels and declares its tap table.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scheduler.h"
#include "records/qm_const.h"
#include "stage/play/play_part.h"
#include "town/study_widgets.h"

namespace mk {

class Button;
class DtMove;
class Label;
class SceneObject;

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

  // ---- Dungeons (town_part_dungeons.cpp) ----
  void TogglePanelNPCHunter(bool flag, int32_t idx);
  void TogglePanelNPCAssassin(bool flag, const std::string& msg);
  void TogglePanelNPCMurkhold(bool flag);
  void TogglePanelWorldBoss(bool flag);
  void TogglePanelArmendis(bool flag);
  // The world-boss panel's floor, rank and record after a world-boss victory.
  void UpdateWorldBossUI();
  // The hunter's current boss-hunt quest number (the quest bar shows it).
  int32_t CurrentHuntQuest();
  // The world-boss fight is on (battles and the result panel behave differently).
  bool IsWorldBossFight();

 private:
  void BindShops(ScenePlayLang& lang);
  std::span<const Tap<TownPart>> ShopTaps();

  // ---- Shops ----
  // The shared open and close of the five shop panels.
  void ToggleShopPanel(SceneObject* panel, bool flag);
  void SlideShopPanelOut(SceneObject* panel);
  void ShopRefuse(QmConst::VOICE_TAG voice, std::string_view key);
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
};

}  // namespace mk
