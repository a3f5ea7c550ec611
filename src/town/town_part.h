#pragma once
// The town's services: artisan, potion, wheel, synthesis, exchange, hunter, Murkhold floors,
// assassin, Armendis, research, donation, skins, special masks and the world boss.
//
// One class, the facade the field triggers and the HUD call, spread over one file per family of
// NPCs: town_part_shops.cpp (artisan, potion, wheel, synthesis, exchange), town_part_study.cpp
// (research, donation, skins, special masks) and town_part_dungeons.cpp (hunter, Murkhold floors,
// assassin, Armendis, world boss). Each family binds its own panels and declares its tap table.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "stage/play/play_part.h"
#include "town/study_widgets.h"

namespace mk {

class TownPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_town.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  // ---- Shops (town_part_shops.cpp) ----
  void TogglePanelNPCPotion(bool flag);
  void TogglePanelNPCWheel(bool flag);
  void TogglePanelNPCArtisan(bool flag);
  void TogglePanelNPCExchange(bool flag);
  void TogglePanelNPCSynthesis(bool flag);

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
