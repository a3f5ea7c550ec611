#pragma once
// The town's services: artisan, potion, wheel, synthesis, exchange, hunter, Murkhold floors,
// assassin, Armendis, research, donation, skins, special masks and the world boss.
#include <cstdint>
#include <string>

#include "stage/play/play_part.h"

namespace mk {

class TownPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_town.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnPress(std::string_view name) override;
  bool OnClick(std::string_view name) override;

  void TogglePanelNPCHunter(bool flag, int32_t idx);
  void TogglePanelNPCExchange(bool flag);
  void TogglePanelNPCSynthesis(bool flag);
  void TogglePanelNPCAssassin(bool flag, const std::string& msg);
  void TogglePanelNPCMurkhold(bool flag);
  void TogglePanelWorldBoss(bool flag);
  // The world-boss panel's floor, rank and record after a world-boss victory.
  void UpdateWorldBossUI();
  void TogglePanelNPCPotion(bool flag);
  void TogglePanelNPCWheel(bool flag);
  void TogglePanelNPCArtisan(bool flag);
  void TogglePanelDonation(bool flag);
  void TogglePanelArmendis(bool flag);
  void TogglePanelResearch(bool flag);
  void TogglePanelSkins(bool flag);
  void TogglePanelSpecialMask(bool flag);
  // The hunter's current boss-hunt quest number (the quest bar shows it).
  int32_t CurrentHuntQuest();
  // The world-boss fight is on (battles and the result panel behave differently).
  bool IsWorldBossFight();
};

}  // namespace mk
