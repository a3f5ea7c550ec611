#pragma once
// Local date and time. Tests pin it to a fixed moment and move it by hand.
//
// Whole seconds: a nanosecond count overflows past the year 2262, and the system clock may show
// any date up to 9999 and beyond. Beside the wall clock, which the player can set anywhere, a
// steady count of seconds only moves forward.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace mk {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;

  TimePoint Now() const;
  // Seconds that only move forward, whatever the wall clock does (fixed clocks: as Advance
  // moves them forward).
  int64_t SteadySeconds() const;
  LocalDateTime LocalNow() const { return ToLocal(Now()); }

  void SetFixed(TimePoint t) { fixed_ = t; }
  void SetFixedLocal(const LocalDateTime& t);
  void Advance(std::chrono::seconds d);
  void UseSystem() { fixed_.reset(); }

  static LocalDateTime ToLocal(TimePoint t);
  // Normalises out-of-range fields the way mktime does (minute 75 is the next hour).
  static TimePoint FromLocal(const LocalDateTime& t);

 private:
  std::optional<TimePoint> fixed_;
  int64_t fixedSteady_ = 0;
};

}  // namespace mk
