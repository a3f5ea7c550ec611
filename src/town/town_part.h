#pragma once
// The town's services: artisan, potion, wheel, synthesis, exchange, hunter, Murkhold floors,
// assassin, Armendis, research, donation, skins, special masks and the world boss.
//
// One class, the facade the field triggers and the HUD call, spread over one file per family of
// NPCs: town_part_shops.cpp (artisan, potion, wheel, synthesis, exchange), town_part_study.cpp
// (research, donation, skins, special masks) and town_part_dungeons.cpp (hunter, Murkhold floors,
// assassin, Armendis, with the world boss in town_part_world_boss.cpp). Each family binds its own
// panels and owns its rows of the taps.
#include <array>
#include <cstdint>
#include <string>

#include "stage/play/play_part.h"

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
  bool OnPress(std::string_view name) override;
  bool OnClick(std::string_view name) override;

  // ---- Shops (town_part_shops.cpp) ----
  void TogglePanelNPCPotion(bool flag);
  void TogglePanelNPCWheel(bool flag);
  void TogglePanelNPCArtisan(bool flag);
  void TogglePanelNPCExchange(bool flag);
  void TogglePanelNPCSynthesis(bool flag);

  // ---- Study (town_part_study.cpp) ----
  void TogglePanelResearch(bool flag);
  void TogglePanelDonation(bool flag);
  void TogglePanelSkins(bool flag);
  void TogglePanelSpecialMask(bool flag);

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
  bool PressShops(std::string_view name);
  bool ClickShops(std::string_view name);

  void BindStudy(ScenePlayLang& lang);
  bool PressStudy(std::string_view name);
  bool ClickStudy(std::string_view name);

  void BindDungeons(ScenePlayLang& lang);
  bool PressDungeons(std::string_view name);
  bool ClickDungeons(std::string_view name);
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
