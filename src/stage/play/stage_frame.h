#pragma once
// The stage frame: the start-up sequence and periodic upkeep of a stage, the HUD counters, the
// toast, cover, loading and back panels, the dimming shadow, the guide, recovery and review panels,
// the HUD show/hide buttons and the joystick switch.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/math.h"
#include "records/qm_social.h"
#include "records/record_rules.h"
#include "stage/play/play_part.h"

namespace mk {

class Button;
class Joystick;
class Label;
class Panel;
class Picture;
class SceneObject;
class Sprite;
class Tw_Alpha;

class StageFrame : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_hud.json";
  // Effects are placed in scene units around the centre of the screen; one unit is half the
  // height of the design frame.
  static constexpr float kDesignUnitsPerSceneUnit = 540;
  // A cloud restore that has not reached its end by then gives up and lifts the cover.
  static constexpr double kRestoreTimeoutSeconds = 15;

  using PlayPart::PlayPart;
  ~StageFrame() override;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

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

  void TogglePanelToast(bool flag, const std::string& localizedMessage, float second);
  void TogglePanelCover(bool flag);
  void TogglePanelLoading(bool flag);
  void TogglePanelBack(bool flag);
  // The back key's answer: taps the close button of the top-most open panel (one nobody has
  // dimmed over), else opens or closes the back panel.
  void OnBackKey();
  // The top-most tappable close button not under a full-frame dim; nullptr when there is none.
  SceneObject* TopCloseButton();
  void TogglePanelRecovery(bool flag);
  void TogglePanelGuide(bool flag);
  void TogglePanelGuideDO();
  void TogglePanelAskReview(bool flag);
  // Sets IsPanelOn; shows the dimming panel one depth below the panel that asked.
  void TogglePanelShadow(bool flag, int32_t depthOfMaster);
  // Fades the shadow out (the DO variants of the panels).
  void FadeShadowOut();
  void SaveData();
  // QmkSlot.Save, SaveToCloud, QmkCommon.Save, SaveToCloud.
  void SaveAll();
  // "Sprite CloudSave": saved here and to the cloud; the panel closes and says how it went.
  void CloudSave();
  void CoolFXGold(bool defaultPosNOnce);
  void EnableBloodSplatter(bool flag);
  void EnableWarning(bool flag);
  void EnableJoystick(bool flag);
  // Badge types: QmConst::NBUTTON_TYPE.
  void SwitchNButton(int32_t type, bool flag);
  void ToggleSetEffects(bool flag);
  void CheckEventLetter();
  // The HUD's HP and MP bars and labels from the slot record (the battle panel mirrors them).
  void UpdateHudBars();

  // The stage labels of the start-up (game mode and stage name).
  void UpdateStageLabels();
  // The look index of the character-look rule (curse, skin, awakening, character).
  int32_t CharacterLookIndex() const;
  // Where the start-up put the character (none: it stays where the scene placed it).
  const std::optional<Vec3>& startPoint() const { return startPoint_; }

 private:
  void ShowRecordChange(const RecordChange& change);
  RecordRules::Listening listening_;
  std::span<const Tap<StageFrame>> Taps();
  void BindHud(const class Binder& bind, ScenePlayLang& lang);
  void BindPanels(const class Binder& bind, ScenePlayLang& lang);
  void FindSceneObjects();
  void CloudRestore();
  void EndRestore(bool reachedEnd);
  void SpawnEffect(SceneObject* original, Vec3 sceneUnits);
  // A copy of `original` on the field behind the character (sized in map units): it lights the
  // character up without hiding it, the HUD or any panel.
  void SpawnEffectBehindCharacter(SceneObject* original, Vec2 size);
  void SetCounter(Label* label, int64_t value);

  // HUD.
  Label* lblGold = nullptr;
  Label* lblRuby = nullptr;
  Label* lblMask = nullptr;
  Label* lblKey = nullptr;
  Label* lblBone = nullptr;
  Label* lblCombo = nullptr;
  Label* lblStageGameMode = nullptr;
  Label* lblStageName = nullptr;
  Label* lblQuestBar = nullptr;
  Label* lblCharName = nullptr;
  Label* lblCharOccupation = nullptr;
  Label* lblCharHP = nullptr;
  Label* lblCharMP = nullptr;
  Label* lblSkinsTime = nullptr;
  Sprite* sprCharHP = nullptr;
  Sprite* sprCharMP = nullptr;
  Sprite* sprCharFace = nullptr;
  Sprite* sprSkins = nullptr;
  Picture* ui2dCharacter = nullptr;
  SceneObject* goSkins = nullptr;
  SceneObject* goSpecialBuffXP = nullptr;
  SceneObject* goBloodSplatter = nullptr;
  SceneObject* goWarning = nullptr;
  SceneObject* goJoystick = nullptr;
  Joystick* movement_ = nullptr;
  std::array<SceneObject*, 7> goEventLetter{};
  std::array<SceneObject*, 4> goNButton{};
  // Shown with the HUD switch: hide, quest, item, research, inventory, skill, skins.
  std::array<SceneObject*, 7> hudButtons_{};
  SceneObject* goBtnShow = nullptr;
  SceneObject* goHealFX = nullptr;
  SceneObject* goCoolFXGold = nullptr;
  SceneObject* fxLayer_ = nullptr;

  // System panels.
  SceneObject* goToast = nullptr;
  Label* lblToast = nullptr;
  SceneObject* panelCover = nullptr;
  SceneObject* panelLoading = nullptr;
  SceneObject* panelBack = nullptr;
  SceneObject* btnCloudSave_ = nullptr;
  SceneObject* btnCloudRestore_ = nullptr;
  SceneObject* btnCloudLink_ = nullptr;
  Button* btnBackToTown = nullptr;
  Label* lblLastSave = nullptr;
  // Signed out, the back panel closes up the cloud row: the widgets above it move down, those
  // below move up and the frame shrinks, each from its laid-out place.
  struct BackPlace {
    SceneObject* object = nullptr;
    Vec3 at;
  };
  std::array<BackPlace, 4> backAbove_{};
  std::array<BackPlace, 2> backBelow_{};
  Sprite* sprBackFrame_ = nullptr;
  Vec2 backFrameSize_;
  float backCloudGap_ = 0;
  void LayOutPanelBack(bool cloudRow);
  SceneObject* panelRecovery = nullptr;
  SceneObject* panelGuide = nullptr;
  class DtMove* guideSlide_ = nullptr;
  SceneObject* panelAskReview = nullptr;
  Panel* panelShadow = nullptr;
  Tw_Alpha* goShadow = nullptr;

  // Widgets of other layouts that the frame switches (absent ones are skipped).
  std::array<SceneObject*, 5> goStageProg{};
  SceneObject* goSetEffects = nullptr;
  Label* lblNPCPotionAmount_ = nullptr;
  Label* lblBattlePotion_ = nullptr;

  std::optional<Vec3> startPoint_;
  std::optional<QmSocial::LoadEndedToken> restoreToken_;
  bool restoreHookSet_ = false;
  uint64_t restoreRun_ = 0;
};

}  // namespace mk
