/*
 * Checks how the two button components handle clicks, sprites and enabling by tapping objects
 * through UiEvents and counting the callbacks that run. Each test loads its own four-object scene
 * from JSON, so state set in one does not reach the next. The nested-click tests tap again from
 * inside an onClick callback, while current(world) names the button being handled. The others
 * drive the press, hover and enabled states directly and read back the sprite name or the
 * collider.
 */
#include "engine/ui/ui_buttons.h"

#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "engine/ui/ui_events.h"
#include "ui_fixture.h"

namespace mk::uitest {
namespace {

class ButtonTest : public ProgressionTest {
 protected:
  ButtonTest() {
    Load(R"({"objects": [
        {"name": "Sprite A", "sprite": {"sprite": "btn_a", "size": [100, 100]},
         "components": [{"type": "UIButtonII", "pressedSprite": "btn_a_down",
                         "disabledSprite": "btn_a_off"}]},
        {"name": "Sprite B", "position": [300, 0], "sprite": {"sprite": "btn_b", "size": [100, 100]},
         "components": [{"type": "UIButtonII"}]},
        {"name": "Event A", "button": {}, "components": [{"type": "UIEventButton"}]},
        {"name": "Event B", "button": {}, "components": [{"type": "UIEventButton"}]}]})");
    // Load has to come first, since Find looks up the objects that the JSON creates.
    a = scene().Find("Sprite A")->GetComponent<UIButtonII>();
    b = scene().Find("Sprite B")->GetComponent<UIButtonII>();
  }
  std::string SpriteOf(UIButtonII* button) {
    return button->object().GetComponent<Sprite>()->spriteName;
  }

  UIButtonII* a = nullptr;
  UIButtonII* b = nullptr;
};

TEST_F(ButtonTest, AClickArrivingWhileAnotherIsHandledIsIgnored) {
  int clicksA = 0, clicksB = 0;
  UIButtonII* seen = nullptr;
  a->onClick.Add([&] {
    ++clicksA;
    seen = UIButtonII::current(world);
    UiEvents::Tap(b->object());  // a nested click
    // Without the guard this tap would enter the same callback again and recurse without end.
    UiEvents::Tap(a->object());  // and a second one of its own
  });
  b->onClick.Add([&] { ++clicksB; });

  UiEvents::Tap(a->object());
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(seen, a);
  // The mark must be gone once the outer click returns, or the next tap on b would be ignored as
  // nested too.
  EXPECT_EQ(UIButtonII::current(world), nullptr);

  UiEvents::Tap(b->object());
  EXPECT_EQ(clicksB, 1);
}

TEST_F(ButtonTest, EventButtonsIgnoreNestedClicksAndClicksWhileDisabled) {
  auto* ea = scene().Find("Event A")->GetComponent<UIEventButton>();
  auto* eb = scene().Find("Event B")->GetComponent<UIEventButton>();
  int clicksA = 0, clicksB = 0;
  ea->onClick.Add([&] {
    ++clicksA;
    EXPECT_EQ(UIEventButton::current(world), ea);
    UiEvents::Tap(eb->object());
  });
  eb->onClick.Add([&] { ++clicksB; });
  UiEvents::Tap(ea->object());
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  ea->SetEnabled(false);
  UiEvents::Tap(ea->object());
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, SpritesFollowTheStateAndADisabledButtonTakesNoClick) {
  int clicks = 0;
  a->onClick.Add([&] { ++clicks; });
  a->OnPress(true);
  EXPECT_EQ(SpriteOf(a), "btn_a_down");
  a->OnPress(false);
  EXPECT_EQ(SpriteOf(a), "btn_a");
  a->OnHover(true);
  EXPECT_EQ(SpriteOf(a), "btn_a");  // no hover sprite: the normal one

  a->SetEnabledState(false);
  EXPECT_EQ(SpriteOf(a), "btn_a_off");
  EXPECT_FALSE(UiEvents::Tap(a->object()));
  // A direct call skips the tap's own check, so the component itself has to refuse the click while
  // disabled.
  a->OnClick();
  EXPECT_EQ(clicks, 0);
  a->SetEnabledState(true);
  EXPECT_EQ(SpriteOf(a), "btn_a");
  EXPECT_TRUE(UiEvents::Tap(a->object()));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WithACollider_TheColliderDecidesWhetherTheButtonIsEnabled) {
  auto& collider = b->object().AddComponent<Collider2D>();
  collider.SetEnabled(false);
  EXPECT_FALSE(b->enabledState());
  EXPECT_FALSE(UiEvents::CanTap(b->object()));
  // With a collider present the state goes both ways: enabledState reads it and SetEnabledState
  // writes it.
  b->SetEnabledState(true);
  EXPECT_TRUE(collider.enabled());
  EXPECT_TRUE(UiEvents::CanTap(b->object()));
  b->SetEnabledState(false);
  EXPECT_FALSE(collider.enabled());
}

}  // namespace
}  // namespace mk::uitest
