#include "records/skin_rental.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/format.h"
#include "engine/world.h"
#include "records/qmk_common.h"

namespace mk {

namespace {

// Per World: the seconds left at the last check, on the steady clock.
struct RentalWatch {
  std::string finish;  // the finish time it watched
  int64_t secondsLeft = 0;
  int64_t steadyAt = 0;
};

}  // namespace

std::optional<Clock::TimePoint> SkinRental::ParseFinishTime(std::string_view text) {
  int values[5] = {};
  const char separators[4] = {'-', '-', ' ', ':'};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    const auto [next, ec] = std::from_chars(p, end, values[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
    if (i < 4) {
      if (p == end || *p != separators[i]) return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  const LocalDateTime t{values[0], values[1], values[2], values[3], values[4], 0};
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
      t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59)
    return std::nullopt;
  return Clock::FromLocal(t);
}

std::string SkinRental::FinishTime(Clock::TimePoint t) {
  const LocalDateTime l = Clock::ToLocal(t);
  return Format("{0}-{1}-{2} {3}:{4}", l.year, l.month, l.day, l.hour, l.minute);
}

int32_t SkinRental::Check(World& world) {
  QmkCommon& common = world.Get<QmkCommon>();
  RentalWatch& watch = world.Get<RentalWatch>();
  const Clock& clock = world.clock();
  const int64_t steady = clock.SteadySeconds();
  // A finish time that cannot be read counts as over: no rental outlives its record.
  int64_t left = 0;
  if (const auto end = ParseFinishTime(common.SKIN_FINISH_TIME)) {
    const int64_t wall = (*end - clock.Now()).count();
    // What the steady clock allows: the last check's seconds less the time since, or, first,
    // the minutes last stored (within that minute; none stored: a whole rental); never more
    // than one rental.
    int64_t bound = int64_t{kMinutes} * 60;
    if (watch.finish == common.SKIN_FINISH_TIME) {
      bound = watch.secondsLeft - std::max<int64_t>(0, steady - watch.steadyAt);
    } else if (common.CURRENT_SKIN_TIME > 0) {
      bound = int64_t{common.CURRENT_SKIN_TIME} * 60 + 59;
    }
    bound = std::min<int64_t>(bound, int64_t{kMinutes} * 60);
    left = std::min(wall, bound);
  }
  watch = {common.SKIN_FINISH_TIME, left, steady};
  common.CURRENT_SKIN_TIME = static_cast<int32_t>(std::clamp<int64_t>(
      left / 60, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return common.CURRENT_SKIN_TIME;
}

}  // namespace mk
