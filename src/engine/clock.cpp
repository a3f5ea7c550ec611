/*
 * Serves wall time and steady seconds from the system clocks, or from stored values while fixed_
 * is set, and converts to and from local calendar fields.
 */
#include "engine/clock.h"

#include <ctime>

namespace mk {

Clock::TimePoint Clock::Now() const {
  if (fixed_) return *fixed_;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return TimePoint(std::chrono::seconds(ts.tv_sec));
}

int64_t Clock::SteadySeconds() const {
  if (fixed_) return fixedSteady_;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec;
}

void Clock::SetFixedLocal(const LocalDateTime& t) { fixed_ = FromLocal(t); }

void Clock::Advance(std::chrono::seconds d) {
  // Pins a system clock at its current time plus `d`, after which SteadySeconds reads
  // fixedSteady_. Negative steps move only the wall time back.
  fixed_ = Now() + d;
  if (d.count() > 0) fixedSteady_ += d.count();
}

LocalDateTime Clock::ToLocal(TimePoint t) {
  std::time_t tt = static_cast<std::time_t>(t.time_since_epoch().count());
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
  // Minus one lets mktime work out whether daylight saving applies at that date.
  tm.tm_isdst = -1;
  return TimePoint(std::chrono::seconds(std::mktime(&tm)));
}

}  // namespace mk
