// How the stage's layouts look together: covers that reach every edge of wide and tall windows,
// panels that open over the panel they came from, and HUD buttons that keep apart and on screen.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widget.h"
#include "engine/ui/widgets.h"
#include "play/play_fixture.h"
#include "stage/play/ahl.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk::playtest {
namespace {

class StageLookTest : public PlayTest {
 protected:
  // Every UI root of the scene as a window of that many design units would show it.
  void ShowAs(Vec2 visible) {
    scene().Visit(Search::All, [&](SceneObject& o) {
      if (auto* root = o.GetComponent<UiRoot>()) root->SetVisibleSize(visible);
      return true;
    });
  }
  int PanelDepth(const char* name) {
    SceneObject* o = scene().Find(name);
    if (!o || !o->GetComponent<Panel>()) ADD_FAILURE() << "no panel " << name;
    return o && o->GetComponent<Panel>() ? o->GetComponent<Panel>()->depth : -1;
  }
};

// Offset of an object from the panel it belongs to.
Vec2 OffsetInPanel(const SceneObject& o) {
  Vec2 at{0, 0};
  for (const SceneObject* p = &o; p && !p->GetComponent<Panel>(); p = p->parent()) {
    at.x += p->localPosition().x;
    at.y += p->localPosition().y;
  }
  return at;
}

// A dim or backdrop drawn over a whole panel must reach the edges of a 21:9 and a 4:3 window
// (±1280 × ±720 around the frame's centre), or the field shows through at the sides.
TEST_F(StageLookTest, FullScreenCoversReachEveryEdgeOfWideAndTallWindows) {
  EnterStage(1);
  int covers = 0;
  scene().Visit(Search::All, [&](SceneObject& o) {
    auto* s = o.GetComponent<Sprite>();
    if (!s || s->size.x < 1920 || s->size.y < 1080) return true;
    ++covers;
    const Vec2 at = OffsetInPanel(o);
    EXPECT_LE(std::abs(at.x) + 1280, s->size.x * 0.5f) << o.name();
    EXPECT_LE(std::abs(at.y) + 720, s->size.y * 0.5f) << o.name();
    return true;
  });
  EXPECT_GE(covers, 10);
}

TEST_F(StageLookTest, APanelOpenedFromAnotherDrawsAboveIt) {
  EnterStage(1);
  const std::vector<std::pair<const char*, const char*>> openedFrom = {
      {"panelInvenLGear", "panelEquipUpgrade"}, {"panelInvenLGear", "panelEquipLevelUp"},
      {"panelInvenLGear", "panelEquipChange"},  {"panelInvenLGear", "panelHellUp"},
      {"panelInvenLGear", "panelSetFX"},        {"panelInvenRGear", "panelEquipUpgrade"},
      {"panelInvenRGear", "panelEquipChange"},  {"panelInvenRGear", "panelHellUp"},
      {"panelEquipChange", "panelSetFX"},       {"panelWorldMap", "panelWorldMapConfirm"},
      {"panelInvenR", "panelSellAll"},          {"panelSellAll", "panelSellSalvageWarning"},
      {"panelBattle", "panelBattleResult"},     {"panelBattleResult", "panelGameOver"},
  };
  for (const auto& [below, above] : openedFrom)
    EXPECT_LT(PanelDepth(below), PanelDepth(above)) << above << " over " << below;
}

// Inside every framed panel the content keeps off the frame's border, at 16:9, 4:3 and 21:9:
// no grid cell, counter, stats column or button sits on the border or past it. Title banners,
// close buttons and badges sit on the top edge by design; dims, vignettes and touch areas as
// large as the frame cover it whole.
TEST_F(StageLookTest, PanelContentStaysInsideItsFrameAtEveryShape) {
  EnterStage(1);
  constexpr float kBorder = 24;
  auto onTheEdge = [](const std::string& n) {
    for (const char* part : {"Dim", "Title Banner", "Close", "InUse Back", "Vignette", "Selected"})
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  int frames = 0;
  for (const Vec2 visible : {Vec2{1920, 1080}, Vec2{1920, 1440}, Vec2{2560, 1080}}) {
    ShowAs(visible);
    scene().Visit(Search::All, [&](SceneObject& panel) {
      if (!panel.GetComponent<Panel>()) return true;
      const Sprite* frame = nullptr;
      for (size_t i = 0; i < panel.childCount() && !frame; ++i) {
        const SceneObject& c = panel.child(i);
        const auto* s = c.GetComponent<Sprite>();
        if (s && s->spriteName == "ui_panel" && c.name().ends_with(" Frame")) frame = s;
      }
      if (!frame) return true;
      ++frames;
      const Rect f = frame->DesignRect();
      std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
        for (size_t i = 0; i < o.childCount(); ++i) {
          const SceneObject& c = o.child(i);
          if (c.GetComponent<Panel>() || onTheEdge(c.name())) continue;
          for (const Widget* w : c.GetComponents<Widget>()) {
            if (w == frame || (w->size.x == 0 && w->size.y == 0)) continue;
            const Rect r = w->DesignRect();
            if (r.left <= f.left && r.right >= f.right && r.bottom <= f.bottom && r.top >= f.top)
              continue;
            EXPECT_TRUE(r.left >= f.left + kBorder && r.right <= f.right - kBorder &&
                        r.bottom >= f.bottom + kBorder && r.top <= f.top - kBorder)
                << c.name() << " of " << panel.name() << " reaches the frame's border at "
                << visible.x << "x" << visible.y;
          }
          check(c);
        }
      };
      check(panel);
      return true;
    });
  }
  EXPECT_GE(frames, 3 * 10);
}

// The HUD's buttons (and the joystick) never cover each other and stay inside the window at
// 16:9, 4:3 and 21:9.
TEST_F(StageLookTest, HudTargetsKeepApartAndOnScreenAtEveryShape) {
  EnterStage(0);
  harness->Frames(2);
  for (const Vec2 visible : {Vec2{1920, 1080}, Vec2{1920, 1440}, Vec2{2560, 1080}}) {
    ShowAs(visible);
    std::vector<Widget*> targets;
    for (Widget* w : UiEvents::CollectWidgets(scene()))
      if (w->IsHitTarget() && w->PanelDepth() <= 2 && w->size.x < 1900) targets.push_back(w);
    ASSERT_GE(targets.size(), 8u);
    for (size_t i = 0; i < targets.size(); ++i) {
      const Rect a = targets[i]->DesignRect();
      const std::string an(targets[i]->object().name());
      EXPECT_TRUE(a.left >= -visible.x / 2 && a.right <= visible.x / 2 &&
                  a.bottom >= -visible.y / 2 && a.top <= visible.y / 2)
          << an << " leaves a " << visible.x << "x" << visible.y << " window";
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Rect b = targets[j]->DesignRect();
        const bool overlap =
            a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
        EXPECT_FALSE(overlap) << an << " covers " << targets[j]->object().name() << " at "
                              << visible.x << "x" << visible.y;
      }
    }
  }
}

// Whether `o` is `ancestor` or lies under it.
bool Under(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// Every effect the battle, a victory and the HUD can throw up draws under the battle's questions
// and results and under the system panels: no number, coin or banner covers their lines.
TEST_F(StageLookTest, EveryDialogDrawsAboveEveryEffect) {
  ScenePlayUI& ui = EnterStage(1);
  Ahl& ahl = ui.ahl();
  ahl.showDMG_MonsterGot(1234, 4);
  ahl.showDMG_CharacterGot(56, 0);
  ahl.showFX_MonsterGot(3);
  ahl.showFX_MonsterDead();
  ahl.showQuestComplete(0);
  ahl.showLevelUp();
  ahl.showSkillUnlock(9, 1, 7);
  ahl.showGoldPlus(500);
  ahl.showEventLetter(0);
  ahl.showCurse();
  ui.frame().CoolFXGold(false);
  const char* const dialogs[] = {"panelBattleResult", "panelGameOver", "panelBattleQuit",
                                 "Panel Back", "goToast"};
  for (const char* name : dialogs) scene().Find(name)->SetActive(true);
  harness->Frames(1);

  std::vector<const SceneObject*> layers = {scene().Find("panelTopMost"),
                                            scene().Find("goFXLayer")};
  const std::vector<Widget*> drawn = UiEvents::CollectWidgets(scene());
  auto isEffect = [&](const Widget* w) {
    return std::any_of(layers.begin(), layers.end(),
                       [&](const SceneObject* l) { return l && Under(w->object(), *l); });
  };
  const auto lastEffect = std::find_if(drawn.rbegin(), drawn.rend(), isEffect);
  ASSERT_NE(lastEffect, drawn.rend()) << "no effect showed";
  const size_t topEffect = static_cast<size_t>(drawn.rend() - lastEffect) - 1;
  for (const char* name : dialogs) {
    const SceneObject& dialog = *scene().Find(name);
    for (size_t i = 0; i <= topEffect; ++i)
      EXPECT_FALSE(Under(drawn[i]->object(), dialog))
          << drawn[i]->object().name() << " of " << name << " draws under "
          << (*lastEffect)->object().name();
  }
}

}  // namespace
}  // namespace mk::playtest
