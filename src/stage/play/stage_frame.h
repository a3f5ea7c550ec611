#pragma once
// The stage frame: the start-up sequence and periodic upkeep of a stage, the HUD counters, the
// toast, cover, loading and back panels, the dimming shadow, the guide, recovery and review panels,
// the HUD show/hide buttons and the joystick switch.
#include <cstdint>
#include <string>

#include "stage/play/play_part.h"

namespace mk {

class Label;
class SceneObject;

class StageFrame : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_hud.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnPress(std::string_view name) override;
  bool OnClick(std::string_view name) override;

  // The start-up sequence; its repeating timers call the field's tick and CheckEvery30Sec.
  void StartUp();

  void InitStats();
  void SetCharacter_StartPosition();
  void ApplyZone(int32_t zoneLv);
  void LoadCharProfileStat();
  void LoadCharacterSprites();
  void LoadMonsterSprites();
  void UpdateQuestBar();
  void ToggleHUDButtons(bool flag);
  void CheckEvery30Sec();

  void AddGold(int64_t amount);
  void AddRuby(int32_t amount);
  void AddMask(int32_t amount);
  void AddKey(int32_t amount);
  void AddBone(int32_t amount);
  void AddSpecialMask(int32_t amount, int32_t maskIdx);
  void AddMaterial(int32_t amount, int32_t idx);
  void AddGearTicket(int32_t amount, int32_t idx);
  void AddPotion(int32_t amount);

  void TogglePanelToast(bool flag, const std::string& localizedMessage, float second);
  void HideCover();
  void TogglePanelCover(bool flag);
  void TogglePanelLoading(bool flag);
  void TogglePanelBack(bool flag);
  void TogglePanelRecovery(bool flag);
  void TogglePanelGuide(bool flag);
  void TogglePanelGuideDO();
  void TogglePanelAskReview(bool flag);
  // Sets IsPanelOn; shows the dimming panel one depth below the panel that asked.
  void TogglePanelShadow(bool flag, int32_t depthOfMaster);
  // Fades the shadow out (the DO variants of the panels).
  void FadeShadowOut();
  void SetLastSave(const std::string& dateKor, const std::string& dateEng);
  void SaveData();
  // QmkSlot.Save, SaveToCloud, QmkCommon.Save, SaveToCloud.
  void SaveAll();
  void CoolFXGold(bool defaultPosNOnce);
  void EnableBloodSplatter(bool flag);
  void EnableWarning(bool flag);
  void EnableJoystick(bool flag);
  // Badge types: QmConst::NBUTTON_TYPE.
  void SwitchNButton(int32_t type, bool flag);
  void SwitchStageProgressChecker(int32_t idx, bool flag);
  void ToggleSetEffects(bool flag);
  void CheckEventLetter();
  // The HUD's HP and MP bars and labels from the slot record (the battle panel mirrors them).
  void UpdateHudBars();

 private:
  SceneObject* panelBack_ = nullptr;
  Label* lblStageName_ = nullptr;
};

}  // namespace mk
