/*
 * Converts seconds to ticks and advances both clocks frame by frame, deriving the game step from
 * the already rounded real step.
 */
#include "engine/scene/game_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric.h"

namespace mk {

int64_t GameClock::ToTicks(double seconds) {
  if (!(seconds > 0)) return 0;
  return FloatToInt64(std::round(seconds * static_cast<double>(kTicksPerSecond)));
}

bool GameClock::SetTimeScale(float scale) {
  // NaN fails every comparison, so the negated form refuses it too.
  if (!(scale >= 0) || std::isinf(scale)) return false;
  timeScale_ = std::min(scale, kMaxTimeScale);
  return true;
}

GameClock::Span GameClock::BeginFrame(double realSeconds) {
  Span span{game_, game_, real_, real_};
  const int64_t realTicks = ToTicks(realSeconds);
  // From the real ticks, so a frame at scale 2 is exactly two frames at scale 1.
  const int64_t gameTicks =
      FloatToInt64(std::round(static_cast<double>(realTicks) * static_cast<double>(timeScale_)));
  real_ += realTicks;
  game_ += gameTicks;
  span.game1 = game_;
  span.real1 = real_;
  deltaTime_ = static_cast<float>(ToSeconds(gameTicks));
  unscaledDeltaTime_ = static_cast<float>(ToSeconds(realTicks));
  ++frameCount_;
  // Callbacks may have left the view at an earlier moment; code that runs before the scheduler
  // must see this frame's end.
  RestoreView();
  return span;
}

}  // namespace mk
