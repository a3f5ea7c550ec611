#pragma once
// The motions of panels and pop-ups, all value tweens in game time: the slide of each panel, the
// dimming shadow's fade, the pop-up scale and the punch and pulse motions.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/easing.h"
#include "engine/scene/math.h"
#include "engine/scene/tween.h"

namespace mk {

enum class SlideAxis { X, Y };

// A panel's slide: in to 0 on its axis whenever the panel becomes active, out to base_point on
// Shutdown(), after which the controller's hide operation runs. Every slide of kSlideKinds below is
// this behaviour with its own axis and hidden position; the controller binds the hide operation
// when it binds the panel.
class DtMove : public Cloneable<DtMove> {
 public:
  static constexpr double kSlideInSeconds = 1.0;
  static constexpr double kSlideOutSeconds = 0.5;

  DtMove() = default;
  // A copy takes the settings; the hide operation belongs to whoever bound the original.
  DtMove(const DtMove& o) : Cloneable<DtMove>(o), axis(o.axis), base_point(o.base_point) {}

  SlideAxis axis = SlideAxis::Y;
  float base_point = -1400;  // the hidden position on the axis
  // The controller's hide operation, e.g. [this] { TogglePanelQuest(false); }.
  std::function<void()> hideOperation;

  void OnEnable() override { SlideIn(); }
  // Slides in from wherever the panel stands. Also cancels a slide-out under way, so a panel opened
  // again while it is leaving stays open (its hide operation no longer runs).
  void SlideIn();
  // Slides out; the panel stays active until the slide ends and the hide operation runs.
  void Shutdown();
  // Runs the hide operation.
  void ShutdownComplete();

  bool slidingOut() const { return slidingOut_ && slide_.IsActive(); }

 private:
  TweenHandle Slide(float to, double seconds);

  TweenHandle slide_;
  bool slidingOut_ = false;
};

// The slides that layouts name, one row per panel: the design's DtMove_<Side>_<Panel> type, its
// axis and hidden position, and (for the reader) the hide operation its controller binds.
struct SlideKind {
  const char* type;
  SlideAxis axis;
  float basePoint;
  const char* hides;
};
// clang-format off
inline constexpr SlideKind kSlideKinds[] = {
    {"DtMove_Bottom_Act2Diff", SlideAxis::Y, -1400, "TogglePanelAct2Diff(false)"},
    {"DtMove_Bottom_Armendis", SlideAxis::Y, -1400, "TogglePanelArmendis(false)"},
    {"DtMove_Bottom_Character", SlideAxis::Y, -800, "lobby TogglePanelCharSelect(false)"},
    {"DtMove_Bottom_Coupon", SlideAxis::Y, -800, "lobby TogglePanelCoupon(false)"},
    {"DtMove_Bottom_Donation", SlideAxis::Y, -1400, "TogglePanelDonation(false)"},
    {"DtMove_Bottom_InvenL_Gear", SlideAxis::Y, -1400, "TogglePanelInvenLGear(false)"},
    {"DtMove_Bottom_InvenR_Gear", SlideAxis::Y, -1400, "TogglePanelInvenRGear(false)"},
    {"DtMove_Bottom_NPCArtisan", SlideAxis::Y, -1400, "TogglePanelNPCArtisan(false)"},
    {"DtMove_Bottom_NPCAssassin", SlideAxis::Y, -1400, "TogglePanelNPCAssassin(false, \"\")"},
    {"DtMove_Bottom_NPCExchange", SlideAxis::Y, -1400, "TogglePanelNPCExchange(false)"},
    {"DtMove_Bottom_NPCHunter", SlideAxis::Y, -1400, "TogglePanelNPCHunter(false, 0)"},
    {"DtMove_Bottom_NPCPotion", SlideAxis::Y, -1400, "TogglePanelNPCPotion(false)"},
    {"DtMove_Bottom_NPCSynthesis", SlideAxis::Y, -1400, "TogglePanelNPCSynthesis(false)"},
    {"DtMove_Bottom_NPCMurkhold", SlideAxis::Y, -1400, "TogglePanelNPCMurkhold(false)"},
    {"DtMove_Bottom_NPCTutorial", SlideAxis::Y, -1400, "TogglePanelNPCTutorial(false, \"\")"},
    {"DtMove_Bottom_NPCWeapon", SlideAxis::Y, -1400, "TogglePanelNPCWeapon(false)"},
    {"DtMove_Bottom_NPCWheel", SlideAxis::Y, -1400, "TogglePanelNPCWheel(false)"},
    {"DtMove_Bottom_Postbox", SlideAxis::Y, -800, "lobby TogglePanelPostbox(false)"},
    {"DtMove_Bottom_Quest", SlideAxis::Y, -1400, "TogglePanelQuest(false)"},
    {"DtMove_Bottom_Research", SlideAxis::Y, -1400, "TogglePanelResearch(false)"},
    {"DtMove_Bottom_Skills", SlideAxis::Y, -1400, "TogglePanelSkills(false)"},
    {"DtMove_Bottom_Skins", SlideAxis::Y, -1400, "TogglePanelSkins(false)"},
    {"DtMove_Bottom_SpecialMask", SlideAxis::Y, -1400, "TogglePanelSpecialMask(false)"},
    {"DtMove_Bottom_Tutorial", SlideAxis::Y, -1400, "TogglePanelGuide(false)"},
    {"DtMove_Bottom_WorldBoss", SlideAxis::Y, -1400, "TogglePanelWorldBoss(false)"},
    {"DtMove_Bottom_WorldMap", SlideAxis::Y, -1400, "TogglePanelWorldMap(false)"},
    {"DtMove_Left_InvenCommon", SlideAxis::X, -1400, "TogglePanelInvenCommon(false)"},
    {"DtMove_Left_InvenL", SlideAxis::X, -1400, "TogglePanelInvenL(false)"},
    {"DtMove_Right_InvenR", SlideAxis::X, 1400, "TogglePanelInvenR(false)"},
    {"DtMove_Top_BattleResult", SlideAxis::Y, 1400, "TogglePanelBattleResult(false, true)"},
    {"DtMove_Top_GameOver", SlideAxis::Y, 1400, "TogglePanelGameOver(false)"},
};
// clang-format on

// The dimming shadow's fade, on the shadow's own widget: 0 -> alphaTo when it becomes active,
// alphaTo -> 0 on HideTween() and when it is deactivated.
class Tw_Alpha : public Cloneable<Tw_Alpha> {
 public:
  float duration = 1;
  float startDelay = 0;
  float alphaTo = 0.8f;
  TweenHandle tween;

  Tw_Alpha() = default;
  Tw_Alpha(const Tw_Alpha& o)
      : Cloneable<Tw_Alpha>(o),
        duration(o.duration),
        startDelay(o.startDelay),
        alphaTo(o.alphaTo) {}

  void OnEnable() override { ShowTween(); }
  void OnDisable() override { HideTween(); }
  void ShowTween() { Play(0, alphaTo); }
  void HideTween() { Play(alphaTo, 0); }

 private:
  void Play(float from, float to);
};

// A pop-up's entrance: from its scale to scaleTo along animationCurve (an overshoot to 1.2 at 70 %
// of the time), after startDelay; through the bounce-in ease first when isBoundceIn. Deactivated,
// it shrinks to nothing and switches itself off.
class Popup : public Cloneable<Popup> {
 public:
  float duration = 0.2f;
  float startDelay = 0.2f;
  bool isBoundceIn = false;
  Vec3 scaleTo{1, 1, 1};
  AnimationCurve animationCurve = DefaultCurve();

  Popup() = default;
  Popup(const Popup& o)
      : Cloneable<Popup>(o),
        duration(o.duration),
        startDelay(o.startDelay),
        isBoundceIn(o.isBoundceIn),
        scaleTo(o.scaleTo),
        animationCurve(o.animationCurve) {}

  static AnimationCurve DefaultCurve();

  void OnEnable() override;
  void OnDisable() override;

 private:
  TweenHandle tween_;
};

// Punch (0.3, 0.3, 1) on the scale for 0.3 s, one swing, each time it becomes active.
class Dt_Popup_Punch : public Cloneable<Dt_Popup_Punch> {
 public:
  Dt_Popup_Punch() = default;
  Dt_Popup_Punch(const Dt_Popup_Punch& o) : Cloneable<Dt_Popup_Punch>(o) {}
  void OnEnable() override;

 private:
  TweenHandle punch_;
};

// The long punch shared by the two classes below: the scale jumps to rest + (3, 3, 1), waits 0.5 s,
// then eases back (quadratic ease-out) to rest over 0.5 s.
class LongPunch : public Component {
 public:
  LongPunch() = default;
  LongPunch(const LongPunch& o) : Component(o) {}
  bool running() const { return tween_.IsActive(); }

 protected:
  void Punch(std::function<void()> atEnd);

 private:
  TweenHandle tween_;
  Vec3 rest_;
};

// Long punch each time it becomes active; "SLIDE_WOODSHORT" at the end.
class Dt_Popup_Punch_Long : public Cloneable<Dt_Popup_Punch_Long, LongPunch> {
 public:
  void OnEnable() override;
};

// The gear upgrade's effect: ShowFX() plays "EQUIP_MIXER_LONG" at once and the long punch; at its
// end the controller's result operation runs (UpgradeGearResult).
class Dt_Popup_Punch_EquipUpg : public Cloneable<Dt_Popup_Punch_EquipUpg, LongPunch> {
 public:
  Dt_Popup_Punch_EquipUpg() = default;
  Dt_Popup_Punch_EquipUpg(const Dt_Popup_Punch_EquipUpg& o)
      : Cloneable<Dt_Popup_Punch_EquipUpg, LongPunch>(o) {}

  std::function<void()> onEnd;
  void ShowFX();
};

// Scale x to 0.8 and back over 0.2 s each way, once, each time it becomes active.
class Dt_Scale_Horizontal : public Cloneable<Dt_Scale_Horizontal> {
 public:
  Dt_Scale_Horizontal() = default;
  Dt_Scale_Horizontal(const Dt_Scale_Horizontal& o) : Cloneable<Dt_Scale_Horizontal>(o) {}
  void OnEnable() override;

 private:
  TweenHandle tween_;
};

// Scale y to 0.5 and back over 0.2 s each way, forever, from a fresh start each activation.
class Dt_Scale_Vertical : public Cloneable<Dt_Scale_Vertical> {
 public:
  Dt_Scale_Vertical() = default;
  Dt_Scale_Vertical(const Dt_Scale_Vertical& o) : Cloneable<Dt_Scale_Vertical>(o) {}
  void OnEnable() override;

 private:
  TweenHandle tween_;
};

}  // namespace mk
