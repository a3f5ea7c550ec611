/*
 * Checks the UI layer on small scene trees built by hand: markup, hit testing, draw order,
 * anchors, touches, joystick, grid and toggles. The tests either ask UiEvents or a widget
 * directly, which answers without a frame, or queue touches in engine.input() and run frames to
 * have them delivered. Notifications reach the fixture's log through Recorder, so a test clears
 * the log before the step it looks at. Positions are in design units, with the origin in the
 * middle of a 1920x1080 frame and y pointing up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/ui/markup.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::ElementsAre;

TEST(Markup, StripsColourAndStyleTagsOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Six hex digits in either case, eight hex digits, [b], [/b] and [-] are taken out. A leading #,
  // empty brackets and a bracket that is never closed do not make a code, so that text comes
  // through unchanged.
  const Case cases[] = {
      {"[ff6a00]12 [ffffff]COMBO", "12 COMBO"},
      {"[FFCD00]Miss", "Miss"},
      {"Hunter[ff8400] [Hard]", "Hunter [Hard]"},  // brackets that are not codes stay
      {"[b]Bold[/b] and [ff000080]half[-] back", "Bold and half back"},
      {"[#ffffff] [] [-", "[#ffffff] [] [-"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMarkup(c.in), c.out) << c.in;
}

TEST(Markup, RunsCarryColourAndPopBack) {
  // Colours nest like a stack: "a" has the base white, "b" is red, "c" is green, the first [-]
  // goes back to red for "d" and the second to white for "e". Each change of colour starts a new
  // run, which makes five.
  const auto runs = ParseMarkup("a[ff0000]b[00ff00]c[-]d[-]e", Color{1, 1, 1, 1});
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[2].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(runs[3].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[4].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(runs[4].text, "e");
}

class UiTest : public SceneTest {
 protected:
  // Builds a 100x100 target reaching 50 units each way from pos, with a Recorder that logs under
  // the object's name. Sprite and Button get the same depth, so the two agree on the order. Inside
  // this class the method's name hides the component type, which is why that is written
  // mk::Button.
  SceneObject& Button(const char* name, Vec3 pos, int depth, SceneObject* parent) {
    SceneObject& o = scene().CreateObject(name, parent);
    o.SetLocalPosition(pos);
    auto& s = o.AddComponent<Sprite>();
    s.size = {100, 100};
    s.depth = depth;
    o.AddComponent<mk::Button>().depth = depth;
    o.AddComponent<Recorder>(log, name);
    return o;
  }
};

TEST_F(UiTest, TopMostHitTargetWinsByPanelThenDepth) {
  SceneObject& root = scene().CreateObject("2.UI Root");
  root.AddComponent<UiRoot>();
  root.SetLocalPosition({5000, 0, 0});  // the root's own place does not move its frame
  SceneObject& hud = scene().CreateObject("Panel HUD", &root);
  hud.AddComponent<Panel>().depth = 1;
  SceneObject& popup = scene().CreateObject("Panel Popup", &root);
  popup.AddComponent<Panel>().depth = 5;

  // Low covers x from -50 to 50 and High from -30 to 70, so 0 lies in both and -45 in Low alone.
  // At 0, Low's widget depth of 50 must still lose to High's 0, because the popup's panel depth is
  // 5 and the HUD's is 1.
  SceneObject& low = Button("Sprite Low", {0, 0, 0}, 50, &hud);
  SceneObject& high = Button("Sprite High", {20, 0, 0}, 0, &popup);
  SceneObject& side = Button("Sprite Side", {300, 0, 0}, 0, &hud);
  auto hit = [&](Vec2 p) {
    Widget* w = UiEvents::HitTest(scene(), p);
    return w ? w->object().name() : std::string("-");
  };
  EXPECT_EQ(hit({0, 0}), "Sprite High");  // the higher panel beats a higher widget depth
  EXPECT_EQ(hit({-45, 0}), "Sprite Low");
  EXPECT_EQ(hit({300, 50}), "Sprite Side");  // edges count
  EXPECT_EQ(hit({300, 51}), "-");
  popup.SetActive(false);
  EXPECT_EQ(hit({0, 0}), "Sprite Low");
  // Low keeps its enabled Sprite, yet that alone must not count as a target.
  low.GetComponent<mk::Button>()->SetState(false);
  EXPECT_EQ(hit({0, 0}), "-");  // a disabled button takes no taps
  (void)high;
  (void)side;
}

// The widgets in draw order follow every change of the live tree, made one after another.
TEST_F(UiTest, TheWidgetsInDrawOrderFollowEveryChangeOfTheTree) {
  SceneObject& root = scene().CreateObject("2.UI Root");
  root.AddComponent<UiRoot>();
  SceneObject& panelA = scene().CreateObject("A", &root);
  panelA.AddComponent<Panel>().depth = 1;
  SceneObject& panelB = scene().CreateObject("B", &root);
  panelB.AddComponent<Panel>().depth = 2;
  auto sprite = [&](const char* name, SceneObject& parent) -> SceneObject& {
    SceneObject& o = scene().CreateObject(name, &parent);
    o.AddComponent<Sprite>();
    return o;
  };
  SceneObject& a1 = sprite("a1", panelA);
  SceneObject& a2 = sprite("a2", panelA);
  SceneObject& b1 = sprite("b1", panelB);
  // Declared outside the table because two rows share it: one creates the object, a later one
  // destroys it.
  SceneObject* c1 = nullptr;
  auto order = [&] {
    std::string names;
    // Just the sprites have two-character names, so the root and the panels stay out of the text.
    for (Widget* w : UiEvents::CollectWidgets(scene()))
      if (w->object().name().size() == 2) names += (names.empty() ? "" : " ") + w->object().name();
    return names;
  };
  EXPECT_EQ(order(), "a1 a2 b1");
  // The rows run in order on one tree, each starting from what the row before left, so a row
  // cannot be moved or dropped without changing the orders after it. Destroy takes c1 out of the
  // order at once; the frame that follows must change nothing more. In the last row panel A goes
  // to depth 3, above B's 2, so a2 moves behind both of B's sprites.
  const struct {
    const char* what;
    std::function<void()> change;
    const char* order;
  } kChanges[] = {
      {"an object switched off", [&] { a2.SetActive(false); }, "a1 b1"},
      {"a widget disabled", [&] { a1.GetComponent<Sprite>()->SetEnabled(false); }, "b1"},
      {"both back",
       [&] {
         a2.SetActive(true);
         a1.GetComponent<Sprite>()->SetEnabled(true);
       },
       "a1 a2 b1"},
      {"moved to another panel", [&] { a1.SetParent(&panelB); }, "a2 b1 a1"},
      {"a new one", [&] { c1 = &sprite("c1", panelA); }, "a2 c1 b1 a1"},
      {"one going", [&] { c1->Destroy(); }, "a2 b1 a1"},
      {"gone at the end of the frame", [&] { engine.RunFrames(1); }, "a2 b1 a1"},
      {"a widget's depth", [&] { b1.GetComponent<Sprite>()->depth = 5; }, "a2 a1 b1"},
      {"a panel's depth", [&] { panelA.GetComponent<Panel>()->depth = 3; }, "a1 b1 a2"},
  };
  for (const auto& c : kChanges) {
    c.change();
    EXPECT_EQ(order(), c.order) << c.what;
  }
}

TEST_F(UiTest, AnchorsFollowTheWindowEdges) {
  SceneObject& root = scene().CreateObject("2.UI Root");
  UiRoot& ui = root.AddComponent<UiRoot>();
  SceneObject& panel = scene().CreateObject("Panel HUD", &root);
  panel.AddComponent<Panel>();
  SceneObject& o = Button("Sprite Anchored", {100, 50, 0}, 0, &panel);
  UiAnchor& anchor = o.AddComponent<UiAnchor>();
  SceneObject& icon = scene().CreateObject("Sprite Icon", &o);
  icon.SetLocalPosition({0, 4, 0});
  icon.AddComponent<Sprite>().size = {10, 10};

  struct Window {
    const char* what;
    Vec2 visible;  // the window in design units: its pixels over min(w/1920, h/1080)
  };
  const Window windows[] = {{"16:9", {1920, 1080}},  // 1280x720: nothing more to show
                            {"21:9", {2560, 1080}},  // 2560x1080: x in +-1280
                            {"4:3", {1920, 1440}}};  // 1024x768: y in +-720
  struct Case {
    Anchor anchor;
    Vec2 direction;
  };
  const Case cases[] = {
      {Anchor::Center, {0, 0}},   {Anchor::Left, {-1, 0}},        {Anchor::Right, {1, 0}},
      {Anchor::Top, {0, 1}},      {Anchor::Bottom, {0, -1}},      {Anchor::TopLeft, {-1, 1}},
      {Anchor::TopRight, {1, 1}}, {Anchor::BottomLeft, {-1, -1}}, {Anchor::BottomRight, {1, -1}}};
  for (const Window& w : windows) {
    ui.SetVisibleSize(w.visible);
    // Half of what the window shows beyond the frame, which is the distance each edge moves
    // outwards. For 21:9 that is (2560 - 1920) / 2 = 320 across and 0 up, so Right puts the sprite
    // at x 420 and Left at -220. For 4:3 it is 180 up, so Top puts it at y 230.
    const Vec2 extra{(w.visible.x - 1920) / 2, (w.visible.y - 1080) / 2};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << w.what << " anchor " << static_cast<int>(c.anchor));
      anchor.anchor = c.anchor;
      const Vec2 at{100 + extra.x * c.direction.x, 50 + extra.y * c.direction.y};
      const Sprite& sprite = *o.GetComponent<Sprite>();
      EXPECT_EQ(sprite.DesignPosition(), at);
      EXPECT_EQ(sprite.DesignRect(), Rect::FromCenter(at, {100, 100}));
      // Children move with it; taps find it where it now is.
      EXPECT_EQ(icon.GetComponent<Sprite>()->DesignPosition(), (at + Vec2{0, 4}));
      // The point is 45 off the centre on both axes: inside the sprite's half size of 50, but well
      // clear of the 10x10 icon. A hit area left at the old place would miss it in the wider
      // windows.
      Widget* hit = UiEvents::HitTest(scene(), at + Vec2{45, -45});
      EXPECT_EQ(hit ? &hit->object() : nullptr, &o);
    }
  }
  // A window narrower than the frame never pulls anchored widgets inwards.
  ui.SetVisibleSize({1000, 500});
  // Without a lower limit of 0 the shifts would be -460 and -290, and TopRight would land at
  // (-360, -240).
  anchor.anchor = Anchor::TopRight;
  EXPECT_EQ(o.GetComponent<Sprite>()->DesignPosition(), (Vec2{100, 50}));

  // Outside a UI tree (the field) an anchor does nothing.
  SceneObject& loose = scene().CreateObject("Sprite Loose");
  loose.SetLocalPosition({7, 8, 0});
  loose.AddComponent<Sprite>();
  loose.AddComponent<UiAnchor>().anchor = Anchor::Right;
  EXPECT_EQ(loose.GetComponent<Sprite>()->DesignPosition(), (Vec2{7, 8}));
}

TEST_F(UiTest, TouchesPressAndClickThroughTheFrame) {
  SceneObject& quit = Button("Sprite Quit", {0, 0, 0}, 0, nullptr);
  int clicks = 0;
  quit.GetComponent<mk::Button>()->onClick.Add([&] { ++clicks; });
  // Drops what was logged while the button was being created; "start" still follows, as it comes
  // with the first frame.
  log.clear();

  Input& in = engine.input();
  in.TouchDown(1, {10, 10});
  in.TouchUp(1);  // both before the frame: not lost
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("Sprite Quit start", "Sprite Quit press", "Sprite Quit release",
                               "Sprite Quit click"));
  EXPECT_EQ(clicks, 1);

  log.clear();
  in.TouchDown(2, {10, 10});
  engine.RunFrames(1);
  in.TouchMove(2, {400, 400});  // released away from the button: no click
  in.TouchUp(2);
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("Sprite Quit press", "Sprite Quit release"));

  log.clear();
  quit.GetComponent<mk::Button>()->SetState(false);
  // A refused tap returns false and logs nothing, so the log checked below holds the second tap
  // alone. Tap delivers its notifications before it returns, so no frame is run here.
  EXPECT_FALSE(UiEvents::Tap(quit));
  quit.GetComponent<mk::Button>()->SetState(true);
  EXPECT_TRUE(UiEvents::Tap(quit));
  EXPECT_THAT(log, ElementsAre("Sprite Quit press", "Sprite Quit release", "Sprite Quit click"));
}

TEST_F(UiTest, TouchPhasesAndTheBackKey) {
  Input& in = engine.input();
  std::vector<TouchPhase> phases;
  struct Reader : Cloneable<Reader> {
    std::vector<TouchPhase>* out;
    bool* back;
    void Update(float) override {
      Input& i = engine().input();
      if (i.touchCount() > 0) out->push_back(i.GetTouch(0).phase);
      if (i.backKeyDown()) *back = true;
    }
  };
  bool back = false;
  auto& r = scene().CreateObject("Reader").AddComponent<Reader>();
  // The pointers have no initial value, so they must be set before the first frame calls Update.
  r.out = &phases;
  r.back = &back;
  engine.RunFrames(1);
  in.TouchDown(0, {0, 0});
  engine.RunFrames(1);
  engine.RunFrames(1);
  in.TouchMove(0, {5, 0});
  engine.RunFrames(1);
  in.TouchUp(0);
  in.PressBackKey();
  engine.RunFrames(2);
  // One phase for each frame with a touch. The second of the last two frames adds none, so an
  // ended touch is gone by the next frame.
  EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                  TouchPhase::Ended));
  EXPECT_TRUE(back);
  EXPECT_FALSE(in.backKeyDown());  // only in the frame it was pressed
}

TEST_F(UiTest, JoystickFollowsTheDragAndLetsGo) {
  SceneObject& o = scene().CreateObject("Movement");
  o.SetLocalPosition({-700, -300, 0});
  auto& js = o.AddComponent<Joystick>();
  js.radius = 100;
  int drags = 0;
  js.onDrag.Add([&] { ++drags; });
  Input& in = engine.input();
  in.TouchDown(3, {-700, -300});
  engine.RunFrames(1);
  in.TouchMove(3, {-650, -300});
  engine.RunFrames(1);
  // The touch went down on the stick's centre and moved 50 to the right; over the radius of 100
  // that gives 0.5.
  EXPECT_FLOAT_EQ(js.horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(js.vertical(), 0);
  in.TouchMove(3, {-700, 0});  // beyond the rim: cut to length 1
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(js.vertical(), 1);
  // One for each of the two moves; the touch going down does not count as a drag.
  EXPECT_EQ(drags, 2);
  in.TouchUp(3);
  engine.RunFrames(1);
  EXPECT_EQ(js.horizontal(), 0);
  EXPECT_FALSE(js.held());

  // Length 5 is cut to 1 with the direction kept: 3/5 and 4/5.
  js.SetAxes(3, 4);
  EXPECT_FLOAT_EQ(js.horizontal(), 0.6f);
  EXPECT_FLOAT_EQ(js.vertical(), 0.8f);
  js.SetEnabled(false);  // the joystick switched off: it lets go
  EXPECT_EQ(js.vertical(), 0);
}

TEST_F(UiTest, GridLaysOutActiveChildrenInRows) {
  SceneObject& bag = scene().CreateObject("Grid Bag");
  auto& grid = bag.AddComponent<Grid>();
  grid.cellWidth = 120;
  grid.cellHeight = 130;
  grid.columns = 3;
  std::vector<SceneObject*> slots;
  for (int i = 0; i < 5; ++i)
    slots.push_back(&scene().CreateObject("Slot " + std::to_string(i), &bag));
  // An inactive child takes no cell, so slots 0, 2 and 3 fill the first row of three and slot 4
  // starts the second, one cell height down.
  slots[1]->SetActive(false);
  grid.Reposition();
  EXPECT_EQ(slots[0]->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(slots[2]->localPosition(), (Vec3{120, 0, 0}));
  EXPECT_EQ(slots[3]->localPosition(), (Vec3{240, 0, 0}));
  EXPECT_EQ(slots[4]->localPosition(), (Vec3{0, -130, 0}));
}

TEST_F(UiTest, ToggleGroupsActAsRadioButtons) {
  SceneObject& tabs = scene().CreateObject("Tabs");
  std::vector<Toggle*> t;
  for (const char* n : {"Tab Gold", "Tab Ruby", "Tab Skins"}) {
    SceneObject& o = scene().CreateObject(n, &tabs);
    o.AddComponent<Sprite>().size = {50, 50};
    t.push_back(&o.AddComponent<Toggle>());
    t.back()->group = 1;
  }
  t[0]->SetValue(true);
  ASSERT_TRUE(UiEvents::Tap(t[2]->object()));
  EXPECT_FALSE(t[0]->value);
  EXPECT_TRUE(t[2]->value);
  // If a second tap switched it off, the group would be left with nothing chosen.
  UiEvents::Tap(t[2]->object());  // a radio toggle stays on
  EXPECT_TRUE(t[2]->value);
}

}  // namespace
}  // namespace mk::enginetest
