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

// "dd/MM/yyyy HH:mm:ss"
bool IsStampText(std::string_view s) {
  if (s.size() != 19) return false;
  static constexpr std::string_view kShape = "00/00/0000 00:00:00";
  for (size_t i = 0; i < s.size(); ++i) {
    if (kShape[i] == '0' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != kShape[i]) return false;
  }
  return true;
}

constexpr std::array<std::string_view, 3> kPostedBoards = {"board_world_boss", "board_gold_donator",
                                                           "board_combo"};

}  // namespace

bool IsSaveFile(std::string_view file) {
  return std::find(kSaveFiles.begin(), kSaveFiles.end(), file) != kSaveFiles.end();
}

std::string CheckSaveData(std::string_view file, std::string_view data) {
  if (file == "QmkCommon") return CheckRecord<QmkCommonData>(data);
  if (file.rfind("QmkSlot", 0) == 0) return CheckRecord<QmkSlotData>(data);
  if (file == "QmLastSave") return IsStampText(data) ? "" : "not a date and time";
  return "unknown file";
}

std::optional<Profile> ProfileOf(std::string_view file, std::string_view data) {
  if (file != "QmkCommon") return std::nullopt;
  QmkCommonData common;
  if (!record_json::OverwriteFromJson(common, data)) return std::nullopt;
  Profile p;
  p.rankLv = std::max(common.RANK_LV, 0);
  p.rankTier = std::max(common.RANK_TIER, 0);
  p.rankTime = std::max(common.RANK_TIME, 0);
  // The portrait of the character that has come furthest.
  int32_t best = -1;
  for (size_t k = 0; k < p.charLv.size() && k < common.CHAR_LV.size(); ++k) {
    p.charLv[k] = std::max(common.CHAR_LV[k], 0);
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
