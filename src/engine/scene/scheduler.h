#pragma once
// Delayed actions, repeating timers and timed sequences (C++20 coroutines), in game time or
// real time. One Scheduler belongs to each scene: whatever it holds ends when the scene is
// left. Everything runs on the main thread during the frame's scheduler pass.
//
// Order: in one frame every callback that fell due runs in the order of its due moment within
// the frame (game and real timers interleaved by where they fall in the frame), ties in
// creation order. A 0.05 s repeating timer gets three calls in a 0.15 s frame, and each call
// sees its own due time in GameClock::gameTime().
//
//   Sequence Blink(SceneObject& o) {           // a coroutine: returns Sequence
//     for (int i = 0; i < 3; ++i) {
//       o.SetActive(false);
//       co_await WaitSeconds(0.5);
//       o.SetActive(true);
//       co_await NextFrame();
//     }
//   }
//   object.StartSequence(Blink(object));
//
// Write sequences as functions or member functions that take their inputs by value or by
// reference to something that outlives them; never as capturing lambdas (the lambda object
// dies before the sequence does).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/compat.h"
#include "engine/scene/game_clock.h"

namespace mk {

class Scheduler;

struct TimerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TimerHandle&) const = default;
};

struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// The return type of a timed sequence. Nothing runs until it is given to a scheduler (or
// awaited by a running sequence, which then waits for it to finish).
class Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t rootId = 0;
    co::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine over (the scheduler owns it from then on).
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // co_await Child(): runs the child to its end inside the awaiting sequence.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    co::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{h_}; }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

// co_await WaitSeconds(0.5): resumes once that much game time has passed. A wait of zero or
// less resumes in the next frame.
struct WaitSeconds {
  // A constructor rather than an aggregate: WaitSeconds(x) then also builds where parenthesised
  // aggregate initialisation is missing.
  constexpr WaitSeconds(double s, TimeKind k = TimeKind::Game) : seconds(s), kind(k) {}
  double seconds;
  TimeKind kind = TimeKind::Game;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds WaitRealSeconds(double seconds) { return {seconds, TimeKind::Real}; }

// co_await NextFrame(): resumes in the scheduler pass of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): no wait when pred() already holds; otherwise pred is checked once
// per frame, at the end of the scheduler pass, and the sequence resumes when it holds.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

class Scheduler {
 public:
  explicit Scheduler(GameClock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  GameClock& clock() { return clock_; }

  // ---- timers ----
  // fn runs once, `seconds` after now. owner (any pointer, usually a scene object) lets
  // CancelOwner remove everything one object started.
  TimerHandle Delay(double seconds, std::function<void()> fn, const void* owner = nullptr,
                    TimeKind kind = TimeKind::Game);
  // fn runs firstDelay after now and then every `period`. A period of zero or less runs once
  // per frame. A delay of zero or less means the next scheduler pass: this frame's when set
  // from per-frame code, the next frame's when set from inside a callback.
  TimerHandle Repeat(double firstDelay, double period, std::function<void()> fn,
                     const void* owner = nullptr, TimeKind kind = TimeKind::Game);
  // Safe from inside the timer's own callback. False when it had already ended.
  bool Cancel(TimerHandle h);
  size_t CancelOwner(const void* owner);
  bool IsPending(TimerHandle h) const;

  // ---- sequences ----
  // Runs the sequence at once up to its first wait. An empty Sequence gives an empty handle.
  SequenceHandle Start(Sequence seq, const void* owner = nullptr);
  // Safe from inside the sequence itself (it ends at its next wait).
  bool Stop(SequenceHandle h);
  size_t StopOwner(const void* owner);
  bool IsRunning(SequenceHandle h) const;
  size_t RunningSequences() const;

  // Timers and sequence waits not yet run (for tests and diagnostics).
  size_t PendingCount() const;

  // ---- driven by the engine ----
  // Runs every callback due in the frame span, in order. Exceptions from callbacks propagate
  // after the scheduler has been put back in order.
  void RunFrame(const GameClock::Span& span);
  // Cancels and destroys everything.
  void Clear();

  // Used by the awaitables.
  void SuspendFor(uint64_t rootId, co::coroutine_handle<> h, double seconds, TimeKind kind);
  void SuspendFrame(uint64_t rootId, co::coroutine_handle<> h, std::function<bool()> until);

 private:
  struct Entry {
    uint64_t order = 0;    // creation order, breaks ties
    uint64_t timerId = 0;  // timers
    uint64_t rootId = 0;   // sequence waits
    co::coroutine_handle<> resume;
    const void* owner = nullptr;
    TimeKind kind = TimeKind::Game;
    bool frameWait = false;  // due in the pass of frame notBefore (or later)
    uint64_t notBefore = 0;
    int64_t due = 0;
    int64_t period = 0;
    bool repeating = false;
    bool dead = false;
    std::shared_ptr<std::function<void()>> fn;
    std::function<bool()> until;
  };
  struct Record {
    Sequence::Handle root;
    const void* owner;
    bool running = false;
    bool stopRequested = false;
  };

  Entry& Add(Entry e);
  TimerHandle AddTimer(double firstDelay, double period, bool repeating, std::function<void()> fn,
                       const void* owner, TimeKind kind);
  void Resume(uint64_t rootId, co::coroutine_handle<> h);
  void Finish(uint64_t rootId);  // destroys a sequence that is not running
  void Compact();

  GameClock& clock_;
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, Record> sequences_;
  uint64_t nextOrder_ = 0, nextTimerId_ = 0, nextSequenceId_ = 0;
  int passDepth_ = 0;
};

}  // namespace mk
