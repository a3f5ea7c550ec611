#pragma once
// Input state of one frame: touches with phases, the mouse, the back key and named keys.
// Backends (SDL, scripted runs) feed events between frames in design-frame coordinates
// (1920x1080, origin at the centre, y up); the engine turns them into this frame's state in
// BeginFrame; game code reads it during the frame.
//
// A press and release that both arrive between two frames are not lost: the press shows in
// one frame and the release in the next.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace mk {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  // ---- fed by backends and scripts ----
  void TouchDown(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);
  void TouchUp(int fingerId);
  void MouseMove(Vec2 position) { mouse_ = position; }
  void MouseButton(int button, bool down);
  void PressBackKey() { backPending_ = true; }
  // Named keys ("left", "space"...), for desktop controls.
  void Key(std::string_view name, bool down);
  // Forgets every pointer and key (a scene switch, the window losing focus).
  void ReleaseAll();

  // ---- read by game code ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 mousePosition() const { return mouse_; }
  bool GetMouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return Valid(b) && mouseDown_[b]; }
  bool GetMouseButtonUp(int b) const { return Valid(b) && mouseUp_[b]; }
  // The back key went down in this frame.
  bool backKeyDown() const { return backDown_; }
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  // A key that went down in this frame (the first by name when several did); empty when none.
  std::string_view AnyKeyDown() const;
  // A finger on the screen or the left mouse button held.
  bool anyPointerHeld() const { return !touches_.empty() || GetMouseButton(0); }

  // ---- engine ----
  void BeginFrame();

 private:
  struct RawTouch {
    int id;
    Vec2 pos, lastPos;
    bool fresh = true;
    bool released = false;
  };
  struct Button {
    bool raw = false, pendDown = false, pendUp = false;
    bool held = false, down = false, up = false;
  };
  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
  static void Advance(Button& b);
  static void Feed(Button& b, bool down);

  std::vector<RawTouch> raw_;
  std::vector<Touch> touches_;
  Vec2 mouse_;
  Button mouseButtons_[kMouseButtons];
  bool mouseHeld_[kMouseButtons] = {}, mouseDown_[kMouseButtons] = {}, mouseUp_[kMouseButtons] = {};
  bool backPending_ = false, backDown_ = false;
  std::map<std::string, Button, std::less<>> keys_;
};

}  // namespace mk
