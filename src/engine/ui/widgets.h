#pragma once
// The widget kinds: label, sprite, picture, button, toggle, scroll view, fill bar, and the
// grid that lays out its children. Each is a component on a scene object; a tappable widget
// is an object with a Button (or Toggle, Joystick, ScrollView) next to what it shows.
//
// Press and click: when a pointer goes down on a hit target, every component of that object
// gets OnPress(true); when it comes up, OnPress(false), and OnClick() when it comes up over
// the same object. A dispatcher component reads object().name() in OnClick; Button also
// raises its onClick event list. A disabled button (isEnabled false) takes no taps at all.
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/ui/markup.h"
#include "engine/ui/widget.h"

namespace mk {

enum class TextAlign { Left, Center, Right };
// Where a block of lines sits against the label's place: centred on it (the default), or hung
// from its top edge so that added lines grow downward (or stacked up from the bottom edge).
enum class TextVAlign { Center, Top, Bottom };

// Text with inline colour markup ("[ff8400]x[-]"), drawn by the renderer.
class Label : public Cloneable<Label, Widget> {
 public:
  std::string text;
  int fontSize = 32;
  TextAlign alignment = TextAlign::Left;
  // Lines wrap at this width in design units (0: one line, no wrap).
  float wrapWidth = 0;
  int maxLines = 0;  // 0: as many as needed
  bool useMarkup = true;
  // Top and bottom pin the text to the edge of `size` (to the label's place when it has none).
  TextVAlign verticalAlignment = TextVAlign::Center;

  void SetText(std::string t) { text = std::move(t); }
  // The text as read on screen (markup removed): what tests compare.
  std::string plainText() const { return useMarkup ? StripMarkup(text) : text; }
  std::string_view kind() const override { return "label"; }
};

enum class FillDirection { Horizontal, Vertical, Radial };

// A picture from a sprite atlas, tinted, optionally filled only in part (bars, cooldowns).
class Sprite : public Cloneable<Sprite, Widget> {
 public:
  std::string atlas;
  std::string spriteName;
  float fillAmount = 1;  // 0..1
  FillDirection fillDirection = FillDirection::Horizontal;
  bool flipX = false;

  void SetFill(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
  std::string_view kind() const override { return "sprite"; }
};

// A whole texture (portraits, big pictures).
class Picture : public Cloneable<Picture, Widget> {
 public:
  std::string textureName;
  std::string_view kind() const override { return "picture"; }
};

class Button : public Cloneable<Button, Widget> {
 public:
  // The button's state; false: it ignores taps (and shows as disabled).
  bool isEnabled = true;
  Event<> onClick;
  Event<bool> onPress;

  void SetState(bool enabledState) { isEnabled = enabledState; }
  bool pressed() const { return pressed_; }

  std::string_view kind() const override { return "button"; }
  bool IsHitTarget() const override { return isEnabled && isActiveAndEnabled(); }
  // Its own size, or the first sized widget on the same object.
  Vec2 HitSize() const override;
  void OnPress(bool down) override;
  void OnClick() override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

// On or off; in a group (group != 0) the toggles of one parent act as radio buttons.
class Toggle : public Cloneable<Toggle, Widget> {
 public:
  bool value = false;
  int group = 0;
  // Shown exactly while the toggle is on (a check mark), when set.
  SceneObject* checkmark = nullptr;
  Event<bool> onChange;

  void SetValue(bool v, bool notify = true);
  std::string_view kind() const override { return "toggle"; }
  bool IsHitTarget() const override { return isActiveAndEnabled(); }
  Vec2 HitSize() const override;
  void OnClick() override;
  void Start() override;
  void OnCloned(const CloneMap& map) override;
};

enum class ScrollAxis { Horizontal, Vertical, Both };

// Drags move its content object inside the view (size); offset 0 shows the content's start.
class ScrollView : public Cloneable<ScrollView, Widget> {
 public:
  ScrollAxis axis = ScrollAxis::Vertical;
  SceneObject* content = nullptr;
  Vec2 contentSize;  // extent of the content; the offset stays within content - view

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  void ResetPosition() { SetOffset({}); }
  std::string_view kind() const override { return "scroll"; }
  bool IsHitTarget() const override { return isActiveAndEnabled(); }
  void OnDrag(const PointerEvent& e) override;
  void Awake() override;
  void OnCloned(const CloneMap& map) override;

 private:
  Vec2 offset_;
  Vec3 contentBase_;
  bool haveBase_ = false;
};

// A value 0..1 shown by a sprite's fill.
class FillBar : public Cloneable<FillBar, Widget> {
 public:
  Sprite* foreground = nullptr;  // its fillAmount follows the value
  Event<float> onChange;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to 0..1
  std::string_view kind() const override { return "fillbar"; }
  void OnCloned(const CloneMap& map) override;

 private:
  float value_ = 1;
};

// Lays out its active children in rows of `columns` cells (0: one row), left to right and top
// to bottom from its own origin, in child order.
class Grid : public Cloneable<Grid> {
 public:
  float cellWidth = 100, cellHeight = 100;
  int columns = 0;
  bool hideInactive = true;  // inactive children take no cell

  void Reposition();
  void Start() override { Reposition(); }
};

}  // namespace mk
