#pragma once
// The skin rental's clock: the minutes left run down with the wall clock, but never stand
// above what the steady clock allows, so setting the clock back cannot stretch a rental beyond
// what was bought (and putting it right again gives back no time).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"

namespace mk {

class World;

class SkinRental {
 public:
  static constexpr int32_t kMinutes = 180;  // what one rental buys

  // "yyyy-M-d H:m" in local time; nullopt for anything else.
  static std::optional<Clock::TimePoint> ParseFinishTime(std::string_view text);
  // "yyyy-M-d H:m": no leading zeros, seconds dropped.
  static std::string FinishTime(Clock::TimePoint t);

  // Whole minutes left on the account's rental (0 or less: over), stored in CURRENT_SKIN_TIME.
  static int32_t Check(World& world);
};

}  // namespace mk
