/*
 * Collects touch, mouse button and key events as they arrive and turns them into one steady
 * picture per frame. The feeding calls change only the raw touches and pending flags, the getters
 * read only published state, and BeginFrame carries one over to the other, so it must run before
 * game code reads a frame.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace mk {

void Input::TouchDown(int fingerId, Vec2 position) {
  for (auto& t : raw_) {
    // A released entry still has its Ended to report, so the same finger coming down again gets an
    // entry of its own.
    if (t.id == fingerId && !t.released) {
      t.pos = position;
      return;
    }
  }
  raw_.push_back({fingerId, position, position});
}

void Input::TouchMove(int fingerId, Vec2 position) {
  for (auto& t : raw_)
    if (t.id == fingerId && !t.released) t.pos = position;
}

void Input::TouchUp(int fingerId) {
  for (auto& t : raw_)
    if (t.id == fingerId) t.released = true;
}

void Input::Feed(Button& b, bool down) {
  // Repeated reports of the same state, such as key repeat, raise no new edge.
  if (down == b.raw) return;
  b.raw = down;
  if (down) {
    b.pendDown = true;
  } else {
    b.pendUp = true;
  }
}

// This frame's state of a button from what arrived since the last frame.
void Input::Advance(Button& b) {
  b.down = b.pendDown;
  b.pendDown = false;
  if (b.down && b.pendUp && !b.raw) {
    // Pressed and released between two frames: held now, released next frame.
    b.up = false;
    b.held = true;
    // pendUp stays set on purpose: the next call turns it into up, with held false.
    return;
  }
  // Released and pressed again between two frames ends here with raw true: down, up and held all
  // show together.
  b.up = b.pendUp;
  b.pendUp = false;
  b.held = b.raw;
}

void Input::MouseButton(int button, bool down) {
  if (Valid(button)) Feed(mouseButtons_[button], down);
}

void Input::Key(std::string_view name, bool down) {
  auto it = keys_.find(name);
  if (it == keys_.end()) it = keys_.emplace(std::string(name), Button{}).first;
  Feed(it->second, down);
}

bool Input::GetKey(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.held;
}
bool Input::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.down;
}
// The view points at the map's own key, so ReleaseAll invalidates it.
std::string_view Input::AnyKeyDown() const {
  for (const auto& [name, key] : keys_)
    if (key.down) return name;
  return {};
}

bool Input::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second.up;
}

// Nothing is reported as Ended or up; the state just vanishes. The mouse position is kept.
void Input::ReleaseAll() {
  raw_.clear();
  touches_.clear();
  for (auto& b : mouseButtons_) b = Button{};
  for (int i = 0; i < kMouseButtons; ++i) mouseHeld_[i] = mouseDown_[i] = mouseUp_[i] = false;
  keys_.clear();
  backPending_ = backDown_ = false;
}

void Input::BeginFrame() {
  touches_.clear();
  for (auto& t : raw_) {
    Touch out;
    out.fingerId = t.id;
    out.position = t.pos;
    // Tested before released, so a tap shorter than a frame shows Began now and Ended next time.
    if (t.fresh) {
      out.phase = TouchPhase::Began;
      t.fresh = false;
      t.lastPos = t.pos;
    } else if (t.released) {
      out.phase = TouchPhase::Ended;
      out.deltaPosition = t.pos - t.lastPos;
      t.id = INT32_MIN;  // gone after this frame
    } else {
      out.deltaPosition = t.pos - t.lastPos;
      out.phase = out.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
      t.lastPos = t.pos;
    }
    touches_.push_back(out);
  }
  std::erase_if(raw_, [](const RawTouch& t) { return t.id == INT32_MIN; });
  for (int i = 0; i < kMouseButtons; ++i) {
    Advance(mouseButtons_[i]);
    mouseHeld_[i] = mouseButtons_[i].held;
    mouseDown_[i] = mouseButtons_[i].down;
    mouseUp_[i] = mouseButtons_[i].up;
  }
  for (auto& [name, b] : keys_) Advance(b);
  backDown_ = backPending_;
  backPending_ = false;
}

}  // namespace mk
