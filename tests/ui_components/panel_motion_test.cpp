/*
 * Drives UI motion components on a simulated clock and checks where position, scale, alpha and
 * sound stand at chosen moments. A test loads a small JSON layout into the fixture's scene,
 * toggles the object or calls the component, steps game time and reads the values back. Checks sit
 * just before and just after a tween's expected end, because Run moves in whole 1/60 s frames;
 * where the exact moment matters, one long RunFrame lands on it. GoogleTest builds a new fixture,
 * with its own world and engine, for every test, so no clip or tween carries over.
 */
#include "stage/ui/panel_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace mk::uitest {
namespace {

// A hidden quest panel with its slide; the hide operation deactivates it, as a controller's
// TogglePanelQuest(false) does.
class PanelSlideTest : public ProgressionTest {
 protected:
  // The base constructor has already loaded a scene and registered the component types, which Load
  // depends on. The panel starts inactive, so the callback is in place before a test first
  // activates it.
  PanelSlideTest() {
    Load(
        R"({"objects": [{"name": "Panel Quest", "active": false, "position": [0, -1400],
                          "panel": {"depth": 10},
                          "components": [{"type": "DtMove_Bottom_Quest"}]}]})");
    panel = scene().Find("Panel Quest");
    slide = panel->GetComponent<DtMove>();
    // Shutdown just starts the slide-out; the panel goes inactive when the component calls this at
    // the end of it.
    slide->hideOperation = [this] {
      ++hides;
      panel->SetActive(false);
    };
  }
  float y() const { return panel->localPosition().y; }

  SceneObject* panel = nullptr;
  DtMove* slide = nullptr;
  // Tells a slide-out that ran to its end (1) from one reversed or bypassed (0).
  int hides = 0;
};

TEST_F(PanelSlideTest, OpeningSlidesInToZeroOverOneSecond) {
  panel->SetActive(true);
  Run(0.5);
  EXPECT_GT(y(), -1400);
  EXPECT_LT(y(), 0);
  Run(0.55);
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(PanelSlideTest, AClosingPanelStaysActiveUntilItsHalfSecondSlideEnds) {
  panel->SetActive(true);
  Run(1.1);
  slide->Shutdown();
  // At 0.45 s the half-second slide is still under way; the next 0.1 s takes it to 0.55 s, past
  // the end, where the callback must have run exactly once.
  Run(0.45);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(hides, 0);
  EXPECT_LT(y(), 0);
  Run(0.1);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(y(), -1400);
}

TEST_F(PanelSlideTest, OpenedAgainWhileLeavingItSlidesBackFromWhereItStands) {
  panel->SetActive(true);
  Run(1.1);
  slide->Shutdown();
  Run(0.1);
  const float mid = y();
  ASSERT_LT(mid, 0);
  ASSERT_GT(mid, -1400);

  slide->SlideIn();
  // After a single frame y must already be above mid, so the slide starts from where the panel
  // stands and not from -1400.
  engine.RunFrames(1);
  EXPECT_GT(y(), mid);
  Run(1.5);
  EXPECT_FLOAT_EQ(y(), 0);
  EXPECT_EQ(hides, 0);  // the slide-out that was cut short never hides it
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(PanelSlideTest, HiddenAtOnceMidSlideAndReopenedItStartsFromThatPoint) {
  panel->SetActive(true);
  Run(1.1);
  slide->Shutdown();
  Run(0.1);
  panel->SetActive(false);  // the controller's toggle, without motion
  const float stood = y();
  panel->SetActive(true);
  // No frame has run since the activation, so this reads the starting point itself: the panel was
  // not put back to -1400.
  EXPECT_FLOAT_EQ(y(), stood);
  Run(1.5);
  EXPECT_FLOAT_EQ(y(), 0);
  EXPECT_EQ(hides, 0);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ProgressionTest, EverySlideKindSlidesOnItsAxisFromItsHiddenPoint) {
  // A few rows as the design gives them; every row of the table then behaves as it says.
  struct Row {
    const char* type;
    SlideAxis axis;
    float base;
  };
  const Row spots[] = {
      {"DtMove_Bottom_Postbox", SlideAxis::Y, -800}, {"DtMove_Bottom_Quest", SlideAxis::Y, -1400},
      {"DtMove_Left_InvenL", SlideAxis::X, -1400},   {"DtMove_Right_InvenR", SlideAxis::X, 1400},
      {"DtMove_Top_GameOver", SlideAxis::Y, 1400},
  };
  for (const Row& r : spots) {
    const auto it =
        std::find_if(std::begin(kSlideKinds), std::end(kSlideKinds),
                     [&](const SlideKind& k) { return std::string_view(k.type) == r.type; });
    // Stops the test before the next lines would dereference the end iterator.
    ASSERT_NE(it, std::end(kSlideKinds)) << r.type;
    EXPECT_EQ(it->axis, r.axis) << r.type;
    EXPECT_EQ(it->basePoint, r.base) << r.type;
  }
  // Ties the registered component types to the table: a slide kind added to just one of them makes
  // the counts differ.
  const size_t slides =
      std::count_if(options.components.begin(), options.components.end(),
                    [](const auto& kv) { return kv.first.starts_with("DtMove_"); });
  EXPECT_EQ(slides, std::size(kSlideKinds));
  for (const SlideKind& r : kSlideKinds) {
    SCOPED_TRACE(r.type);
    SceneObject& o =
        *Load(std::string(R"({"objects": [{"name": ")") + r.type +
              R"(", "active": false, "components": [{"type": ")" + r.type + R"("}]}]})")
             .roots.front();
    DtMove* d = o.GetComponent<DtMove>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->axis, r.axis);
    EXPECT_EQ(d->base_point, r.basePoint);
    // It leaves along its axis only.
    o.SetActive(true);
    // No hideOperation is assigned here, so the slide-out has to finish without one. 0.6 s
    // outlasts its half second.
    d->Shutdown();
    Run(0.6);
    const Vec3 p = o.localPosition();
    EXPECT_FLOAT_EQ(r.axis == SlideAxis::X ? p.x : p.y, r.basePoint);
    EXPECT_FLOAT_EQ(r.axis == SlideAxis::X ? p.y : p.x, 0);
  }
}

TEST_F(ProgressionTest, TheShadowFadesInWhenShownAndOutOnHideOrDeactivation) {
  Load(
      R"({"objects": [{"name": "Shadow", "active": false, "panel": {"alpha": 0},
                        "components": [{"type": "Tw_Alpha", "duration": 0.5}]}]})");
  SceneObject& shadow = *scene().Find("Shadow");
  Panel& w = *shadow.GetComponent<Panel>();
  Tw_Alpha& fade = *shadow.GetComponent<Tw_Alpha>();

  shadow.SetActive(true);
  // Half of the 0.5 s duration, so the alpha must be partway to 0.8; the bounds leave room for the
  // easing curve.
  Run(0.25);
  EXPECT_GT(w.alpha(), 0.2f);
  EXPECT_LT(w.alpha(), 0.6f);
  Run(0.3);
  EXPECT_FLOAT_EQ(w.alpha(), 0.8f);

  fade.HideTween();
  EXPECT_FLOAT_EQ(w.alpha(), 0.8f);  // restarted from its beginning
  Run(0.55);
  EXPECT_FLOAT_EQ(w.alpha(), 0);

  shadow.SetActive(false);
  shadow.SetActive(true);
  EXPECT_FLOAT_EQ(w.alpha(), 0);
  Run(0.55);
  shadow.SetActive(false);  // deactivation fades it out too
  Run(0.55);
  EXPECT_FLOAT_EQ(w.alpha(), 0);
}

TEST_F(ProgressionTest, APopupOvershootsToItsPeakAtSeventyPercentAndShrinksAwayWhenHidden) {
  Load(R"({"objects": [{"name": "Popup Box", "active": false, "scale": 0,
                        "components": [{"type": "Popup"}]}]})");
  SceneObject& box = *scene().Find("Popup Box");
  box.SetActive(true);
  engine.RunFrame(0.2);  // the start delay
  EXPECT_FLOAT_EQ(box.localScale().x, 0);
  // 0.14 s is 70% of a 0.2 s growth, where the peak of 1.2 lies; the 0.06 s that follow complete
  // the 0.2 s and settle at 1.
  engine.RunFrame(0.14);
  EXPECT_NEAR(box.localScale().x, 1.2f, 1e-3f);
  engine.RunFrame(0.06);
  EXPECT_FLOAT_EQ(box.localScale().y, 1);

  box.SetActive(false);
  EXPECT_EQ(box.localScale(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(box.activeSelf());
}

TEST_F(ProgressionTest, TheLongPunchStartsPunchedWaitsThenSettlesWithItsSound) {
  Load(R"({"objects": [{"name": "Upgrade FX", "active": false,
                        "components": [{"type": "Dt_Popup_Punch_Long"}]}]})");
  SceneObject& fx = *scene().Find("Upgrade FX");
  fx.SetActive(true);
  EXPECT_EQ(fx.localScale(), (Vec3{4, 4, 2}));
  Run(0.45);
  EXPECT_EQ(fx.localScale(), (Vec3{4, 4, 2}));
  EXPECT_TRUE(audio().PlayedClips().empty());
  Run(0.6);
  EXPECT_EQ(fx.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(audio().PlayedClips(), (std::vector<std::string>{"sfx_slide_woodshort"}));

  // Cut short by a new activation, it punches from its rest scale, not from where it was.
  fx.SetActive(false);
  fx.SetActive(true);
  // 0.7 s falls between the two moments checked above, still punched at 0.45 s and at rest by 1.05
  // s, so the motion is cut partway.
  Run(0.7);
  fx.SetActive(false);
  fx.SetActive(true);
  EXPECT_EQ(fx.localScale(), (Vec3{4, 4, 2}));
}

TEST_F(ProgressionTest, TheUpgradeEffectSoundsAtOnceAndReportsItsEnd) {
  Load(
      R"({"objects": [{"name": "Equip FX", "components": [{"type": "Dt_Popup_Punch_EquipUpg"}]}]})");
  auto& fx = *scene().Find("Equip FX")->GetComponent<Dt_Popup_Punch_EquipUpg>();
  int results = 0;
  fx.onEnd = [&] { ++results; };
  // The object is active from loading; a full second without a clip shows that activation alone
  // does not trigger it.
  Run(1);
  EXPECT_TRUE(audio().PlayedClips().empty());  // nothing happens until ShowFX
  fx.ShowFX();
  EXPECT_EQ(audio().PlayedClips(), (std::vector<std::string>{"sfx_equip_mixer_long"}));
  Run(0.95);
  EXPECT_EQ(results, 0);
  Run(0.1);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(fx.object().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ProgressionTest, PulsesRunTheirLoopsAndRestartFromRestOnReactivation) {
  Load(R"({"objects": [
      {"name": "Pulse H", "active": false, "components": [{"type": "Dt_Scale_Horizontal"}]},
      {"name": "Pulse V", "active": false, "components": [{"type": "Dt_Scale_Vertical"}]}]})");
  SceneObject& h = *scene().Find("Pulse H");
  SceneObject& v = *scene().Find("Pulse V");
  h.SetActive(true);
  v.SetActive(true);
  engine.RunFrame(0.2);
  EXPECT_FLOAT_EQ(h.localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(v.localScale().y, 0.5f);
  engine.RunFrame(0.2);
  EXPECT_FLOAT_EQ(h.localScale().x, 1);
  // 0.7 s in all would lie inside a fourth 0.2 s loop, so a horizontal pulse still running would
  // not be back at 1.
  engine.RunFrame(0.3);
  EXPECT_FLOAT_EQ(h.localScale().x, 1);  // two loops and done
  EXPECT_LT(v.localScale().y, 1);        // forever

  v.SetActive(false);
  v.SetActive(true);
  EXPECT_FLOAT_EQ(v.localScale().y, 1);
}

TEST_F(ProgressionTest, APunchRewindsBeforeEachActivation) {
  Load(
      R"({"objects": [{"name": "Badge", "active": false, "components": [{"type": "Dt_Popup_Punch"}]}]})");
  SceneObject& badge = *scene().Find("Badge");
  badge.SetActive(true);
  engine.RunFrame(0.05);
  EXPECT_GT(badge.localScale().x, 1);
  badge.SetActive(false);
  badge.SetActive(true);
  EXPECT_EQ(badge.localScale(), (Vec3{1, 1, 1}));
  Run(0.35);
  EXPECT_EQ(badge.localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace mk::uitest
