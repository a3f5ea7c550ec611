#include "server/rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk::server {
namespace {

constexpr std::array<std::string_view, 6> kSaveFiles = {"QmkCommon", "QmkSlot1", "QmkSlot2",
                                                        "QmkSlot3",  "QmkSlot4", "QmLastSave"};

// Every member that names a field must fit it; unknown members are let through (a newer
// build may add fields), as the game's own reader does.
template <class R>
std::string CheckRecord(std::string_view data) {
  auto parsed = record_json::Parse(data);
  if (!parsed) return "not JSON";
  if (parsed->kind != record_json::Value::Kind::Object) return "not a JSON object";
  R probe{};
  std::string bad;
  probe.VisitFields([&](const char* name, auto& field) {
    if (!bad.empty()) return;
    if (const record_json::Value* member = parsed->Member(name))
      if (!record_json::Read(*member, field)) bad = std::string("field ") + name + " does not fit";
  });
  return bad;
}

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view s, size_t at, size_t digits) {
  int v = 0;
  for (size_t i = at; i < at + digits; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "dd/MM/yyyy HH:mm:ss", a real date and time of day; its seconds since 1970 as if in UTC.
std::optional<int64_t> ParseStamp(std::string_view s) {
  if (s.size() != 19) return std::nullopt;
  static constexpr std::string_view kShape = "00/00/0000 00:00:00";
  for (size_t i = 0; i < s.size(); ++i) {
    if (kShape[i] == '0' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != kShape[i]) return std::nullopt;
  }
  const int day = Number(s, 0, 2), month = Number(s, 3, 2), year = Number(s, 6, 4);
  const int hour = Number(s, 11, 2), minute = Number(s, 14, 2), second = Number(s, 17, 2);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0) ||
      hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// Reaching level l takes 150·k·(k + 1) experience for every k below it, 50·(l − 1)·l·(l + 1)
// in all; the highest level is the last whose total fits the slot's 64-bit counter.
constexpr bool LevelFits(int64_t l) {
  return __int128{50} * (l - 1) * l * (l + 1) <= std::numeric_limits<int64_t>::max();
}
static_assert(LevelFits(kHighestLevel) && !LevelFits(kHighestLevel + 1));

// Out-of-range values the game's rules cannot produce, named for the error.
template <class T>
std::string Bound(const char* name, T value, T low, T high) {
  if (value >= low && value <= high) return {};
  return std::string(name) + " must be " + std::to_string(low) + " to " + std::to_string(high);
}

std::string CheckCommonBounds(std::string_view data) {
  QmkCommonData c;
  if (!record_json::OverwriteFromJson(c, data)) return "not a record";
  std::string why;
  auto check = [&](std::string reason) {
    if (why.empty()) why = std::move(reason);
  };
  check(Bound("RANK_LV", c.RANK_LV, 0, kHighestLevel));
  check(Bound("RANK_TIER", c.RANK_TIER, 0, kMurkholdFloors));
  check(Bound("RANK_TIME", c.RANK_TIME, 0, kFloorSeconds));
  check(Bound("WORLDRANK_TIER", c.WORLDRANK_TIER, 0, kWorldBossTiers));
  if (c.CHAR_LV.size() > 4) check("CHAR_LV has more than 4 entries");
  for (int32_t lv : c.CHAR_LV) check(Bound("CHAR_LV", lv, 0, kHighestLevel));
  if (c.MURKHOLD_TIMERECORD.size() > static_cast<size_t>(kMurkholdFloors))
    check("MURKHOLD_TIMERECORD has more than 50 entries");
  for (int32_t t : c.MURKHOLD_TIMERECORD) check(Bound("MURKHOLD_TIMERECORD", t, 0, kFloorSeconds));
  // Shown on the boards and kept on either database the same: no control characters.
  if (std::any_of(c.SIGN.begin(), c.SIGN.end(),
                  [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
    check("SIGN has a control character");
  return why;
}

std::string CheckSlotBounds(std::string_view data) {
  QmkSlotData slot;
  if (!record_json::OverwriteFromJson(slot, data)) return "not a record";
  return Bound("LV", slot.LV, 0, kHighestLevel);
}

constexpr std::array<std::string_view, 3> kPostedBoards = {"board_world_boss", "board_gold_donator",
                                                           "board_combo"};

}  // namespace

bool IsSaveFile(std::string_view file) {
  return std::find(kSaveFiles.begin(), kSaveFiles.end(), file) != kSaveFiles.end();
}

std::string CheckSaveData(std::string_view file, std::string_view data, int64_t now) {
  if (data.find('\0') != std::string_view::npos) return "a NUL character in the data";
  if (file == "QmkCommon") {
    std::string why = CheckRecord<QmkCommonData>(data);
    return why.empty() ? CheckCommonBounds(data) : why;
  }
  if (file.rfind("QmkSlot", 0) == 0) {
    std::string why = CheckRecord<QmkSlotData>(data);
    return why.empty() ? CheckSlotBounds(data) : why;
  }
  if (file == "QmLastSave") {
    const auto stamp = ParseStamp(data);
    if (!stamp) return "not a date and time (dd/MM/yyyy HH:mm:ss)";
    // A device's local time runs up to 14 hours ahead of UTC; a later one is not yet written.
    if (*stamp < 0 || *stamp > now + 14 * 3600 + 300) return "a date and time not yet reached";
    return {};
  }
  return "unknown file";
}

std::string CheckPlayedTime(int64_t playedMs) {
  return Bound("playedTimeMs", playedMs, int64_t{0}, kDayMs - 1);
}

std::optional<Profile> ProfileOf(std::string_view file, std::string_view data) {
  if (file != "QmkCommon") return std::nullopt;
  QmkCommonData common;
  if (!record_json::OverwriteFromJson(common, data)) return std::nullopt;
  Profile p;
  p.rankLv = std::clamp(common.RANK_LV, 0, kHighestLevel);
  p.rankTier = std::clamp(common.RANK_TIER, 0, kMurkholdFloors);
  p.rankTime = std::clamp(common.RANK_TIME, 0, kFloorSeconds);
  // The portrait of the character that has come furthest.
  int32_t best = -1;
  for (size_t k = 0; k < p.charLv.size() && k < common.CHAR_LV.size(); ++k) {
    p.charLv[k] = std::clamp(common.CHAR_LV[k], 0, kHighestLevel);
    if (p.charLv[k] > best) {
      best = p.charLv[k];
      p.charIdx = static_cast<int32_t>(k);
    }
  }
  // Cut at a character's start: half a character would make every answer carrying the row
  // invalid UTF-8, and the whole list unanswerable.
  size_t cut = std::min<size_t>(common.SIGN.size(), 32);
  while (cut > 0 && cut < common.SIGN.size() &&
         (static_cast<unsigned char>(common.SIGN[cut]) & 0xC0) == 0x80)
    --cut;
  p.sign = common.SIGN.substr(0, cut);
  return p;
}

bool IsPostedBoard(std::string_view board) {
  return std::find(kPostedBoards.begin(), kPostedBoards.end(), board) != kPostedBoards.end();
}

bool IsKnownBoard(std::string_view board) {
  return IsPostedBoard(board) ||
         std::find(kProfileBoards.begin(), kProfileBoards.end(), board) != kProfileBoards.end();
}

bool ScoreInRange(std::string_view board, int64_t score) {
  if (board == "board_world_boss") {
    // 10000 x tier - seconds + 600, with tiers 1..395 once cleared; a clear that took longer
    // than the score's head room is not a clear a board can show.
    return score >= 1 && score <= 10000LL * 395 + 600;
  }
  if (board == "board_gold_donator") return score >= 0;  // a total of 64-bit gold
  // A best combo is counted one kill at a time in a 32-bit kill counter.
  if (board == "board_combo") return score >= 1 && score <= std::numeric_limits<int32_t>::max();
  return false;
}

bool IsAchievement(std::string_view id) {
  if (id.size() != 14 || id.rfind("achievement_", 0) != 0) return false;
  std::string_view digits = id.substr(12);
  if (!Digits(digits)) return false;
  const int n = (digits[0] - '0') * 10 + (digits[1] - '0');
  return n >= 0 && n < 20;
}

std::string GiftText(const std::vector<Gift>& gifts) {
  std::string out;
  for (const Gift& g : gifts) out += g.code + "_" + std::to_string(g.amount) + "!";
  return out;
}

bool IsGiftCode(std::string_view code) { return code == "GOLD" || code == "RBY"; }

std::string NormalizeCouponCode(std::string_view typed) {
  std::string out;
  for (char ch : typed)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

bool IsCouponCode(std::string_view code) {
  return code.size() >= 5 && code.size() <= 32 && NormalizeCouponCode(code) == code;
}

bool IsCouponItem(std::string_view code) {
  return code == "RBY" || code == "RAR" || code == "LEG" || code == "ANC" || code == "ART";
}

}  // namespace mk::server
