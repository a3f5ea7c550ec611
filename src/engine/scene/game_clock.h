#pragma once
// Game time and real time of the running program. Game time advances by the real frame time
// times one global time scale; real time ignores the scale. Both count from the engine's
// start in whole nanosecond ticks, so repeating timers never drift.
#include <cstdint>

namespace mk {

enum class TimeKind { Game, Real };

class GameClock {
 public:
  static constexpr int64_t kTicksPerSecond = 1'000'000'000;
  // Seconds to ticks, rounded to the nearest tick; negative and NaN give 0.
  static int64_t ToTicks(double seconds);
  static double ToSeconds(int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

  // "Now" in seconds. Inside a timer or sequence callback this is the moment the callback was
  // due, not the end of the frame, so a long frame still shows each tick its own time.
  double gameTime() const { return ToSeconds(viewGame_); }
  double realTime() const { return ToSeconds(viewReal_); }
  double Now(TimeKind kind) const { return kind == TimeKind::Game ? gameTime() : realTime(); }
  int64_t NowTicks(TimeKind kind) const { return kind == TimeKind::Game ? viewGame_ : viewReal_; }

  // Length of the current frame: scaled (game) and unscaled (real), in seconds.
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative, NaN and infinite scales are refused (the scale stays) and reported as false; a
  // scale above kMaxTimeScale takes kMaxTimeScale, so a frame never holds an endless run of
  // fixed steps and timer ticks.
  bool SetTimeScale(float scale);
  static constexpr float kMaxTimeScale = 100;

  // ---- driven by the engine ----
  struct Span {
    int64_t game0, game1, real0, real1;
  };
  // Advances both clocks by one frame of realSeconds; returns the span the frame covers.
  Span BeginFrame(double realSeconds);
  // Sets the "now" that callbacks see; RestoreView puts it back to the frame's end.
  void SetView(int64_t game, int64_t real) {
    viewGame_ = game;
    viewReal_ = real;
  }
  void RestoreView() { SetView(game_, real_); }
  int64_t gameTicks() const { return game_; }
  int64_t realTicks() const { return real_; }

 private:
  int64_t game_ = 0, real_ = 0;
  int64_t viewGame_ = 0, viewReal_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
};

}  // namespace mk
