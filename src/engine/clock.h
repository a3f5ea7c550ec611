#pragma once
// Local date and time. Tests pin it to a fixed moment and move it by hand.
#include <chrono>
#include <optional>
#include <string>

namespace mk {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint Now() const;
  LocalDateTime LocalNow() const { return ToLocal(Now()); }

  void SetFixed(TimePoint t) { fixed_ = t; }
  void SetFixedLocal(const LocalDateTime& t);
  void Advance(std::chrono::system_clock::duration d);
  void UseSystem() { fixed_.reset(); }

  static LocalDateTime ToLocal(TimePoint t);
  // Normalises out-of-range fields the way mktime does (minute 75 is the next hour).
  static TimePoint FromLocal(const LocalDateTime& t);

 private:
  std::optional<TimePoint> fixed_;
};

}  // namespace mk
