#pragma once
// Shared constants of the game: fixed tables, enumerations and record keys. The few
// mutable selection values live in QmConstState, one per World.
#include <array>
#include <cstdint>
#include <string_view>

namespace mk {

struct QmConst {
  static constexpr std::string_view QMK_COMMON = "MURKH0LD_COMMON";
  static constexpr std::string_view QMK_SLOT_1 = "MURKH0LD_SLOT_1";
  static constexpr std::string_view QMK_SLOT_2 = "MURKH0LD_SLOT_2";
  static constexpr std::string_view QMK_SLOT_3 = "MURKH0LD_SLOT_3";
  static constexpr std::string_view QMK_SLOT_4 = "MURKH0LD_SLOT_4";
  static constexpr std::string_view MyJoystick = "Movement";
};

}  // namespace mk
