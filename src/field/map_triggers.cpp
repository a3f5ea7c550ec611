/*
 * Turns the name of a map trigger into a kind and a number, and tells which kinds may occur more
 * than once. Fixed names are compared whole; numbered names are split into a prefix and a strict
 * decimal number.
 */
#include "field/map_triggers.h"

#include <string>

namespace mk {
namespace {

// A plain decimal integer: digits only, no sign, no leading zero (except "0" itself).
std::optional<int32_t> PlainNumber(std::string_view s) {
  // Six digits reach 999999 at most, so the sum below cannot overflow int32_t.
  if (s.empty() || s.size() > 6) return std::nullopt;
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The prefix carries its own trailing space, so "GATE35" fails, and "GATE " alone fails on the
// empty rest.
std::optional<int32_t> NumberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  return PlainNumber(name.substr(prefix.size()));
}

}  // namespace

std::optional<TriggerName> ParseTriggerName(std::string_view name) {
  // The array index becomes the number, so kNpcTriggerNames and NpcTrigger must keep the same
  // order.
  for (size_t i = 0; i < kNpcTriggerNames.size(); ++i)
    if (name == kNpcTriggerNames[i]) return TriggerName{TriggerKind::Npc, static_cast<int32_t>(i)};
  if (name == "PORTAL") return TriggerName{TriggerKind::Portal};
  if (name == "GATE TEMP") return TriggerName{TriggerKind::GateTemp};
  if (name == "Maze Exit") return TriggerName{TriggerKind::MazeExit};
  if (name == "Maze Exit Fake") return TriggerName{TriggerKind::MazeExitFake};
  if (name == "Maze Reward") return TriggerName{TriggerKind::MazeReward};
  if (name == "Maze Reward Fake") return TriggerName{TriggerKind::MazeRewardFake};
  if (auto n = NumberAfter(name, "GATE ")) return TriggerName{TriggerKind::Gate, *n};
  // A number out of range falls through to the final nullopt: "ZONE 5" parses, "ZONE 0" and "ZONE
  // 6" do not.
  if (auto n = NumberAfter(name, "ZONE "); n && *n >= 1 && *n <= kZoneCount)
    return TriggerName{TriggerKind::Zone, *n};
  if (auto n = NumberAfter(name, "AREA "); n && *n >= 1 && *n <= kTutorialAreaCount)
    return TriggerName{TriggerKind::Area, *n};
  if (auto n = NumberAfter(name, "Boss "); n && *n >= 1 && *n <= kBossNumberMax)
    return TriggerName{TriggerKind::Boss, *n};
  return std::nullopt;
}

bool TriggerMayRepeat(TriggerKind kind) {
  return kind == TriggerKind::Zone || kind == TriggerKind::MazeExitFake ||
         kind == TriggerKind::MazeRewardFake;
}

}  // namespace mk
