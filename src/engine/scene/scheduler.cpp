/*
 * Runs timers and coroutine sequences from one list of entries, each due at a clock tick or in a
 * later frame. Start takes over a sequence and resumes it up to its first wait; the awaitables add
 * an entry for that wait, and RunFrame picks due entries one at a time, calling a timer's function
 * or passing a wait to Resume. Awaited children share their root's id, so stopping the root ends
 * the whole chain. Callbacks may add or cancel entries during a pass, so entries are only marked
 * dead then, and Compact removes them once passDepth_ is 0.
 */
#include "engine/scene/scheduler.h"

#include <cmath>
#include <stdexcept>

#include "engine/numeric.h"

namespace mk {

// ---- Sequence ----

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  // A child being awaited lives in its parent's coroutine frame, so destroying a root destroys the
  // nested sequences too.
  if (h_) h_.destroy();
}

// The child inherits the root's id, so its own waits are booked under the root. Returning its
// handle starts it at once in place of the parent, and its final suspend resumes the parent
// through continuation.
co::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  auto& c = child.promise();
  c.continuation = parent;
  c.scheduler = p.scheduler;
  c.rootId = p.rootId;
  return child;
}

void Sequence::ChildAwaiter::await_resume() {
  // An exception that left the child continues in the parent at its co_await; if nothing catches
  // it there, it climbs the same way to the root and leaves through Resume.
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {

Scheduler& SchedulerOf(Sequence::Handle h) {
  if (!h.promise().scheduler) throw std::logic_error("a sequence waited without a scheduler");
  return *h.promise().scheduler;
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).SuspendFor(h.promise().rootId, h, seconds, kind);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).SuspendFrame(h.promise().rootId, h, nullptr);
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  SchedulerOf(h).SuspendFrame(h.promise().rootId, h, pred);
}

// ---- Scheduler ----

Scheduler::~Scheduler() {
  for (auto& [id, rec] : sequences_) rec.root.destroy();
  sequences_.clear();
  entries_.clear();
}

Scheduler::Entry& Scheduler::Add(Entry e) {
  // Orders start at 1 and are never reused, which makes the tie-break in RunFrame unambiguous.
  e.order = ++nextOrder_;
  entries_.push_back(std::move(e));
  return entries_.back();
}

TimerHandle Scheduler::Delay(double seconds, std::function<void()> fn, const void* owner,
                             TimeKind kind) {
  return AddTimer(seconds, 0, false, std::move(fn), owner, kind);
}

TimerHandle Scheduler::Repeat(double firstDelay, double period, std::function<void()> fn,
                              const void* owner, TimeKind kind) {
  return AddTimer(firstDelay, period, true, std::move(fn), owner, kind);
}

TimerHandle Scheduler::AddTimer(double firstDelay, double period, bool repeating,
                                std::function<void()> fn, const void* owner, TimeKind kind) {
  Entry e;
  e.timerId = ++nextTimerId_;
  e.owner = owner;
  e.kind = kind;
  e.fn = std::make_shared<std::function<void()>>(std::move(fn));
  e.repeating = repeating;
  e.period = GameClock::ToTicks(period);
  const int64_t delay = GameClock::ToTicks(firstDelay);
  if (delay == 0 && passDepth_ > 0) {
    // A zero delay from inside a callback waits for the next frame: no endless pass.
    e.frameWait = true;
    e.notBefore = clock_.frameCount() + 1;
  } else {
    e.due = clock_.NowTicks(kind) + delay;
  }
  return TimerHandle{Add(std::move(e)).timerId};
}

bool Scheduler::Cancel(TimerHandle h) {
  if (!h) return false;
  for (auto& e : entries_) {
    if (e.timerId == h.id && !e.dead) {
      e.dead = true;
      // Inside a pass the entry stays in place, because RunFrame still holds an index into
      // entries_.
      if (passDepth_ == 0) Compact();
      return true;
    }
  }
  return false;
}

size_t Scheduler::CancelOwner(const void* owner) {
  size_t n = 0;
  for (auto& e : entries_) {
    if (e.timerId != 0 && !e.dead && e.owner == owner) {
      e.dead = true;
      ++n;
    }
  }
  if (n && passDepth_ == 0) Compact();
  return n;
}

bool Scheduler::IsPending(TimerHandle h) const {
  for (auto& e : entries_)
    if (e.timerId == h.id && !e.dead) return true;
  return false;
}

SequenceHandle Scheduler::Start(Sequence seq, const void* owner) {
  if (!seq.valid()) return {};
  Sequence::Handle h = seq.Release();
  const uint64_t id = ++nextSequenceId_;
  h.promise().scheduler = this;
  h.promise().rootId = id;
  // The record must exist before the first resume, because Resume looks it up by id. A sequence
  // that ends without waiting is already gone when its handle is returned, and IsRunning then
  // gives false.
  sequences_.emplace(id, Record{h, owner});
  Resume(id, h);
  return SequenceHandle{id};
}

bool Scheduler::Stop(SequenceHandle h) {
  auto it = sequences_.find(h.id);
  if (it == sequences_.end() || it->second.stopRequested) return false;
  // A coroutine cannot be destroyed while it executes, so a running one is only flagged and Resume
  // finishes it when control comes back.
  if (it->second.running) {
    it->second.stopRequested = true;
  } else {
    Finish(h.id);
  }
  return true;
}

size_t Scheduler::StopOwner(const void* owner) {
  // The ids are collected first because Stop can erase from sequences_, which would break the loop
  // over it.
  std::vector<uint64_t> ids;
  for (auto& [id, rec] : sequences_)
    if (rec.owner == owner && !rec.stopRequested) ids.push_back(id);
  for (uint64_t id : ids) Stop(SequenceHandle{id});
  return ids.size();
}

bool Scheduler::IsRunning(SequenceHandle h) const {
  auto it = sequences_.find(h.id);
  return it != sequences_.end() && !it->second.stopRequested;
}

size_t Scheduler::RunningSequences() const {
  size_t n = 0;
  for (auto& [id, rec] : sequences_)
    if (!rec.stopRequested) ++n;
  return n;
}

size_t Scheduler::PendingCount() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e.dead) ++n;
  return n;
}

void Scheduler::SuspendFor(uint64_t rootId, co::coroutine_handle<> h, double seconds,
                           TimeKind kind) {
  const int64_t delay = GameClock::ToTicks(seconds);
  // Without this a zero wait in a loop could come due again and again within one pass.
  if (delay == 0) return SuspendFrame(rootId, h, nullptr);
  Entry e;
  e.rootId = rootId;
  e.resume = h;
  e.kind = kind;
  e.due = clock_.NowTicks(kind) + delay;
  Add(std::move(e));
}

void Scheduler::SuspendFrame(uint64_t rootId, co::coroutine_handle<> h,
                             std::function<bool()> until) {
  Entry e;
  e.rootId = rootId;
  e.resume = h;
  e.frameWait = true;
  e.notBefore = clock_.frameCount() + 1;
  e.until = std::move(until);
  Add(std::move(e));
}

// Resumes h, the innermost coroutine that waited, but judges the end by the root. If A awaits B,
// the entry holds B's handle; when B ends, A goes on inside the same h.resume(), and only when A
// is done is the record removed.
void Scheduler::Resume(uint64_t rootId, co::coroutine_handle<> h) {
  auto it = sequences_.find(rootId);
  if (it == sequences_.end()) return;
  it->second.running = true;
  h.resume();
  // Looked up again because the sequence may have started others, and an insertion can rehash the
  // map and invalidate the iterator. The record itself is still there, since Stop only flags a
  // running sequence.
  it = sequences_.find(rootId);
  Record& rec = it->second;
  rec.running = false;
  if (rec.root.done()) {
    // Copied out before Finish destroys the promise that holds it.
    std::exception_ptr error = rec.root.promise().error;
    Finish(rootId);
    if (error) std::rethrow_exception(error);
  } else if (rec.stopRequested) {
    Finish(rootId);
  }
}

void Scheduler::Finish(uint64_t rootId) {
  auto it = sequences_.find(rootId);
  if (it == sequences_.end()) return;
  for (auto& e : entries_)
    if (e.rootId == rootId) e.dead = true;
  Sequence::Handle root = it->second.root;
  // Erased before the destroy, so destructors of the coroutine's locals that call back into the
  // scheduler find the sequence already ended.
  sequences_.erase(it);
  root.destroy();
  if (passDepth_ == 0) Compact();
}

void Scheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void Scheduler::Clear() {
  for (auto& e : entries_)
    if (e.timerId != 0) e.dead = true;
  std::vector<uint64_t> ids;
  for (auto& [id, rec] : sequences_) ids.push_back(id);
  for (uint64_t id : ids) Stop(SequenceHandle{id});
  if (passDepth_ == 0) Compact();
}

void Scheduler::RunFrame(const GameClock::Span& span) {
  // The destructor also runs when a callback throws, so the clock view and passDepth_ are put back
  // on that path too.
  struct PassGuard {
    Scheduler& s;
    explicit PassGuard(Scheduler& self) : s(self) { ++s.passDepth_; }
    ~PassGuard() {
      s.clock_.RestoreView();
      if (--s.passDepth_ == 0) s.Compact();
    }
  } guard(*this);

  const uint64_t frame = clock_.frameCount();
  auto interpolate = [](int64_t a, int64_t b, double f) {
    return a + FloatToInt64(std::round(f * static_cast<double>(b - a)));
  };

  // The search starts afresh after each callback, so an entry added by one can still run in this
  // pass if it falls due within the span.
  for (;;) {
    // Pick the earliest due callback: by its place in the frame, then frame waits, then the
    // order it was made in.
    size_t best = SIZE_MAX;
    double bestKey = 0;
    bool bestFrame = false;
    uint64_t bestOrder = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.dead) continue;
      double key;
      if (e.frameWait) {
        if (e.notBefore > frame) continue;
        key = 1.0;
      } else {
        const bool game = e.kind == TimeKind::Game;
        const int64_t start = game ? span.game0 : span.real0;
        const int64_t end = game ? span.game1 : span.real1;
        if (e.due > end) continue;
        // The key is the share of the frame gone by at the due moment: in a span from 0 to 150,
        // due 50 gives 0.33. Overdue entries and a clock that stood still get 0. Frame waits have
        // 1.0, and a timer due exactly at the end ties with them but goes first.
        key = end > start && e.due > start
                  ? static_cast<double>(e.due - start) / static_cast<double>(end - start)
                  : 0.0;
      }
      const bool better = best == SIZE_MAX || key < bestKey ||
                          (key == bestKey && (bestFrame > e.frameWait ||
                                              (bestFrame == e.frameWait && e.order < bestOrder)));
      if (better) {
        best = i;
        bestKey = key;
        bestFrame = e.frameWait;
        bestOrder = e.order;
      }
    }
    if (best == SIZE_MAX) break;

    Entry& e = entries_[best];
    if (e.frameWait) {
      clock_.SetView(span.game1, span.real1);
    } else if (e.kind == TimeKind::Game) {
      // The other clock is set to the same share of its own span: game 50 of 0 to 150 with a real
      // span of 0 to 300 shows real time 100. An overdue timer sees the start of the frame, not an
      // earlier moment.
      clock_.SetView(std::max(e.due, span.game0), interpolate(span.real0, span.real1, bestKey));
    } else {
      clock_.SetView(interpolate(span.game0, span.game1, bestKey), std::max(e.due, span.real0));
    }

    if (e.timerId != 0) {
      // The callback may add entries and so move the vector, which leaves e dangling. The function
      // is therefore taken out and the entry updated before the call.
      auto fn = e.fn;
      if (!e.repeating) {
        e.dead = true;
      } else if (e.period > 0) {
        e.due += e.period;
        e.frameWait = false;
      } else {
        e.frameWait = true;
        e.notBefore = frame + 1;
      }
      (*fn)();
    } else {
      if (e.until && !e.until()) {
        // Moving the wait to the next frame takes it out of this pass; otherwise the loop would
        // keep picking it.
        entries_[best].notBefore = frame + 1;
        clock_.RestoreView();
        continue;
      }
      const uint64_t rootId = e.rootId;
      const co::coroutine_handle<> h = e.resume;
      e.dead = true;
      Resume(rootId, h);
    }
    clock_.RestoreView();
  }
}

}  // namespace mk
