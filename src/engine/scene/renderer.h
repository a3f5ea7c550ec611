#pragma once
// What draws a scene. The engine calls Render once per frame, after the frame's updates. The
// desktop front end draws with SDL; headless runs use NullRenderer.
#include <cstdint>

namespace mk {

class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Scene& scene) = 0;
};

// Draws nothing; counts the frames it was asked to draw.
class NullRenderer : public Renderer {
 public:
  void Render(Scene&) override { ++frames_; }
  uint64_t frames() const { return frames_; }

 private:
  uint64_t frames_ = 0;
};

}  // namespace mk
