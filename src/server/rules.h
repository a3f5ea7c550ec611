#pragma once
// What the server accepts from the game: the saved-game files and their records, the boards
// and the scores the game's formulas can reach, the twenty achievements, gift and coupon codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"

namespace mk::server {

// The saved-game files the game writes: the account record, the four slots, the stamp.
bool IsSaveFile(std::string_view file);
// What the game's rules let the records hold: levels up to the one whose experience still
// fits a 64-bit counter, the 50 Murkhold floors and their ten-minute clock, the world boss's
// 395 tiers. A saved game's played time is a time of day (the game's conflict rule).
inline constexpr int32_t kHighestLevel = 569'254;
inline constexpr int32_t kMurkholdFloors = 50;
inline constexpr int32_t kFloorSeconds = 600;
inline constexpr int32_t kWorldBossTiers = 395;
inline constexpr int64_t kDayMs = 86'400'000;

// Empty when the text is a valid copy of the file; otherwise why it is refused. A record file
// must be a JSON object whose members that name a field of the record fit that field, within
// the bounds above; the stamp must be a real date and time, not after `now` (seconds since
// 1970) in any time zone.
std::string CheckSaveData(std::string_view file, std::string_view data, int64_t now);
// Empty when a saved game's played time is one the game sends.
std::string CheckPlayedTime(int64_t playedMs);
// The rankings' view of an account record (already checked).
std::optional<Profile> ProfileOf(std::string_view file, std::string_view data);

// A board the game posts to; the level and dragon-slayer boards are fed from saves.
bool IsPostedBoard(std::string_view board);
bool IsKnownBoard(std::string_view board);
bool ScoreInRange(std::string_view board, int64_t score);

bool IsAchievement(std::string_view id);

// Passwords: bytes, not characters.
inline constexpr size_t kPasswordMin = 8;
inline constexpr size_t kPasswordMax = 128;

// The postbox text of the game: "CODE_amount" entries each followed by "!".
std::string GiftText(const std::vector<Gift>& gifts);
bool IsGiftCode(std::string_view code);

// Coupon codes as the game sends them: upper-case letters and digits, 5 to 32.
std::string NormalizeCouponCode(std::string_view typed);
bool IsCouponCode(std::string_view code);
bool IsCouponItem(std::string_view code);

}  // namespace mk::server
