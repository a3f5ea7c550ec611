#pragma once
// The game's sound tags: voices, effects and music. Apart from the other constants, so a new
// sound rebuilds only the code that plays sounds.
#include <cstdint>

namespace mk {

enum class VOICE_TAG : int32_t {
  IMPOSSIBLE = 0,
  IMPOSSIBLE_F = 1,
  NEGATIVE = 2,
  NEGATIVE_F = 3,
  INVENTORY_IS_FULL = 4,
  INVENTORY_IS_FULL_F = 5,
  NO_MORE_SPACE = 6,
  NO_MORE_SPACE_F = 7,
  NO_PROBLEM = 8,
  FANTASTIC_F = 9,
  NOT_ENOUGH_GOLD = 10,
  NOT_ENOUGH_GOLD_F = 11,
  NOT_ENOUGH_RUBY = 12,
  NOT_ENOUGH_RUBY_F = 13,
};
enum class SFX_TAG : int32_t {
  ACHIEVEMENT = 0,
  BUTTON_HAMMER = 1,
  BUTTON_LIGHT = 2,
  BUTTON_NORMAL = 3,
  DISCARD = 4,
  SLIDE_METALWINDOW = 5,
  SLIDE_WOODSHORT = 6,
  SLIDE_WOODWINDOW = 7,
  EQUIP_ARMOR = 8,
  EQUIP_BELT_BOOTS = 9,
  EQUIP_GENERAL = 10,
  EQUIP_GLOVES_WRIST = 11,
  EQUIP_HELMET = 12,
  EQUIP_MIXER_LONG = 13,
  EQUIP_MIXER_SHORT = 14,
  EQUIP_RING = 15,
  EQUIP_SHOULDER_NECK = 16,
  EQUIP_WEAPON1 = 17,
  EQUIP_WEAPON2 = 18,
  EVENT1 = 19,
  EVENT2 = 20,
  GOLD_EARN = 21,
  GOLD_SPEND = 22,
  HIT1 = 23,
  HIT2 = 24,
  HIT3 = 25,
  HIT4 = 26,
  HIT5 = 27,
  HIT6 = 28,
  HIT7 = 29,
  HIT_BLUE = 30,
  HIT_GREEN = 31,
  HIT_PURPLE = 32,
  HIT_RED = 33,
  LEVEL_UP = 34,
  SALVAGE = 35,
  UPGRADE_FAIL = 36,
  UPGRADE_SUCCESS = 37,
};
enum class BGM_TAG : int32_t {
  BGM = 0,
  BATTLE1 = 1,
  BATTLE2 = 2,
  BATTLE3 = 3,
  BATTLE4 = 4,
  BATTLE_BOSS = 5,
  SHOP = 6,
  NPC = 7,
};

}  // namespace mk
