/*
 * Gives the system time or a pinned moment, and converts between time points and local calendar
 * fields through the C library.
 */
#include "engine/clock.h"

#include <ctime>

namespace mk {

Clock::TimePoint Clock::Now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }

void Clock::SetFixedLocal(const LocalDateTime& t) { fixed_ = FromLocal(t); }

// This also pins a clock that was following the system: the sum is stored, and time then stands
// still.
void Clock::Advance(std::chrono::system_clock::duration d) { fixed_ = Now() + d; }

LocalDateTime Clock::ToLocal(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Clock::TimePoint Clock::FromLocal(const LocalDateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // A negative value lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace mk
