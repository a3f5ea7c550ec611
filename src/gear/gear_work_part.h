#pragma once
// Improving equipped gear: upgrade, level-up, attribute change with locks, set effects, hell-up;
// and the refresh of the character's stats from the gear worn.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/qm_const.h"
#include "records/sound_tags_fwd.h"
#include "stage/play/play_part.h"

namespace mk {

class Button;
class Dt_Popup_Punch_EquipUpg;
class FillBar;
class Label;
class SceneObject;
class Sprite;
struct EquipInInven;

class GearWorkPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_gear_work.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  // The change panel's locked options.
  std::array<bool, 5> boolEQChangeLock{};

  // Recomputes the equipment totals of the slot and redraws the character's level, experience,
  // HP and MP on the HUD (without lowering HP or MP to their maxima).
  void UpdateCharacterStats();

  void TogglePanelEquipUpgrade(bool flag);
  void UpgradeGearUI();
  void UpgradeGearCommit();
  // The end of the upgrade animation: rolls the outcome for the item that was paid for.
  void UpgradeGearResult();
  void TogglePanelEquipLevelUp(bool flag);
  void LevelUpGearUI();
  void LevelUpGearCommit();
  void TogglePanelEquipChange(bool flag);
  void ResetEQChangeLock();
  void ToggleEQChangeLock(int32_t attrIdx);
  void UpdateEQChangeLock();
  void ChangeGearUI();
  void EquipChangeOK();
  void EquipChangeOKRuby();
  void TogglePanelSetFX(bool flag);
  void ShowSetFX(int32_t setIdx);
  // The equipped-detail panel's set view for an item: every tier locked and the decoration hidden,
  // then, for a set piece, the progress of its set with the decoration shown.
  void ShowSetProgress(std::string_view equipCode);
  // Every tier locked and the decoration hidden (a storage item shows no set progress).
  void HideSetProgress();
  void TogglePanelEquipHellUp(bool flag);
  void CheckHellUpUI();
  void HellUpFirst();
  void HellUpSecond();

  // The cost of the attempt the open panel shows (upgrade or change).
  int32_t material1Type = 0;
  int32_t material1Qty = 0;
  int32_t material2Type = 0;
  int32_t material2Qty = 0;
  // Recipe number of the weapon in the hell-up panel (1..10), 0 for none.
  int32_t hellNo = 0;

  // The key of the last message this part showed (scripted checks read it).
  const std::string& lastToastKey() const { return lastToastKey_; }
  bool upgradeRunning() const { return upgradeIdx_ >= 0; }

 private:
  std::span<const Tap<GearWorkPart>> Taps();
  // The gear on the bench is in the shared storage.
  bool InStorage() const;
  struct BarRef {
    Sprite* sprite = nullptr;
    FillBar* bar = nullptr;
    void Set(float value) const;
  };

  // Sets a picture by name and shows it only when it has one.
  static void ShowSprite(Sprite& s, std::string_view name);
  EquipInInven* Selected() const;
  EquipInInven* EquippedAt(int32_t idx) const;
  int32_t MaterialCount(int32_t kind) const;
  void Sfx(SFX_TAG tag);
  void Voice(VOICE_TAG tag);
  void Toast(std::string_view key, float seconds);
  void Refuse(VOICE_TAG voice, std::string_view key, float seconds);
  void DrawItem(Sprite* frame, Sprite* icon, const EquipInInven& e) const;
  void SpawnUpgradeBurst();
  void HellUp(int32_t recipe);
  void Reroll(EquipInInven& e);
  // A change refused: the voice, the toast, and the change panel closes.
  void RefuseChange(VOICE_TAG voice, std::string_view key);
  // A paid change: the new attributes and everything that shows them.
  void CommitChange(EquipInInven& e);
  std::string ChangeOptionText(const EquipInInven& e) const;

  void BindUpgrade(ScenePlayLang& lang);
  void BindLevelUp(ScenePlayLang& lang);
  void BindChange(ScenePlayLang& lang);
  void BindHellUp(ScenePlayLang& lang);
  void BindSetFX(ScenePlayLang& lang);
  void BindShared();

  SceneObject* rootGearWork_ = nullptr;

  // ---- upgrade panel ----
  SceneObject* panelEquipUpgrade = nullptr;
  Sprite* sprGearUpgradeCurrentFrame = nullptr;
  Sprite* sprGearUpgradeCurrent = nullptr;
  std::array<Label*, 9> lblGearUpgrade{};
  std::array<Sprite*, 2> sprGearUpgradeMaterial{};
  std::array<Label*, 2> lblGearUpgradeOwned{};
  Button* btnGearUpgradeConfirm = nullptr;
  SceneObject* goGearUpgradeFX = nullptr;
  SceneObject* goGearUpgradeCoolFX = nullptr;
  Dt_Popup_Punch_EquipUpg* upgradeFx_ = nullptr;
  int32_t upgradeIdx_ = -1;  // the equipped place of the attempt under way

  // ---- level-up panel ----
  SceneObject* panelEquipLevelUp = nullptr;
  Sprite* sprGearLevelUpCurrentFrame = nullptr;
  Sprite* sprGearLevelUpCurrent = nullptr;
  std::array<Label*, 6> lblGearLevelUp{};
  Label* lblGearLevelUpLimit = nullptr;

  // ---- change panel ----
  SceneObject* panelEquipChange = nullptr;
  Sprite* sprGearChangeCurrentFrame = nullptr;
  Sprite* sprGearChangeCurrent = nullptr;
  Label* lblGearChangeName = nullptr;
  Label* lblGearChangeOption = nullptr;
  Label* lblGearChangeMaterial1 = nullptr;
  Label* lblGearChangeMaterial2 = nullptr;
  std::array<Sprite*, 2> sprGearChangeMaterial{};
  std::array<Label*, 2> lblGearChangeOwned{};
  Label* lblGearChangePrice = nullptr;
  std::array<SceneObject*, 5> goEQChangeLock{};
  std::array<Sprite*, 5> sprEQChangeLock{};

  // ---- hell-up panel (column 0 is recipe 1) ----
  SceneObject* panelHellUp = nullptr;
  std::array<Sprite*, 2> sprHellUpWeapon{};
  std::array<Label*, 2> lblHellUpName{};
  std::array<Label*, 2> lblHellUpType{};
  std::array<Sprite*, 2> sprHellUpMaterialMask{};
  std::array<Sprite*, 2> sprHellUpMaterialTotem{};
  std::array<Label*, 2> lblHellUpMaterialTotem{};
  std::array<Label*, 2> lblHellUpGold{};
  std::array<Button*, 2> btnHellUpConfirm{};

  // ---- set effects ----
  SceneObject* panelSetFX = nullptr;

  // ---- widgets of the HUD, the battle panel and the equipped-detail panel, when the stage has
  // them ----
  Label* lblCharLv = nullptr;
  Label* lblBattleCharLv = nullptr;
  Label* lblCharXP = nullptr;
  BarRef sprCharXp;
  std::array<BarRef, 2> hpBars{};
  std::array<BarRef, 2> mpBars{};
  std::array<Label*, 2> hpLabels{};
  std::array<Label*, 2> mpLabels{};
  Sprite* sprInvenLGearFrame = nullptr;
  Sprite* sprInvenLGearIcon = nullptr;
  Label* lblInvenLGearName = nullptr;
  Label* lblInvenLGearTypeValue = nullptr;
  Label* lblInvenLGearCurrentUpgLv = nullptr;
  Label* lblInvenLGearCurrentLevelUp = nullptr;
  Label* lblInvenLGearInfoAttrList = nullptr;
  Label* lblInvenLGearInfoSumEffect = nullptr;
  Label* lblInvenLGearInfoCore = nullptr;
  Button* btnInvenLGearHellUp = nullptr;
  Button* btnInvenLGearChange = nullptr;
  std::array<Sprite*, 3> sprInvenLGearSetFX{};

  std::string lastToastKey_;
};

}  // namespace mk
