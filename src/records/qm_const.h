#pragma once
// Shared constants of the game: fixed tables, enumerations and record keys. The sound tags are in
// records/sound_tags.h, the few changing values beside them in stage/play/qm_const_state.h.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

class World;

namespace qm_const_detail {

using GradeRow = std::array<float, 6>;

// Attribute value ranges by attribute type; neighbouring types that share a range are
// written once.
constexpr std::array<GradeRow, 37> AttrDropTable(bool end) {
  std::array<GradeRow, 37> t{};
  for (int a = 0; a < 37; ++a) {
    GradeRow b{}, e{};
    if (a == 0) {
      b = {1, 2, 6, 15, 20, 27}, e = {43, 85, 135, 190, 220, 270};
    } else if (a == 1) {
      b = {1, 2, 4, 11, 17, 24}, e = {40, 80, 130, 175, 205, 240};
    } else if (a == 2) {
      b = {1, 2, 5, 13, 19, 25}, e = {38, 78, 128, 180, 210, 250};
    } else if (a == 3) {
      b = {1, 2, 5, 16, 21, 32}, e = {50, 100, 150, 200, 300, 400};
    } else if (a <= 5) {
      b = {1, 2, 3, 5, 7, 11}, e = {5, 7, 9, 13, 19, 24};
    } else if (a == 6) {
      // The monster gauge really does swing negative on grades 0, 2 and 4.
      b = {-7, 6, -15, 12, -20, 17}, e = {-2, 11, -9, 18, -15, 24};
    } else if (a <= 8) {
      b = {1, 3, 5, 8, 12, 17}, e = {5, 9, 13, 19, 28, 34};
    } else if (a <= 11) {
      b = {1, 2, 3, 6, 9, 12}, e = {3, 6, 8, 10, 14, 17};
    } else if (a == 12) {
      b = {1, 3, 7, 11, 13, 17}, e = {5, 10, 14, 19, 23, 28};
    } else if (a == 13) {
      b = {1, 3, 5, 7, 9, 11}, e = {3, 5, 8, 11, 14, 18};
    } else if (a <= 29) {
      b = {1, 2, 3, 5, 8, 11}, e = {5, 9, 13, 18, 24, 29};
    } else if (a <= 32) {
      b = {10, 30, 50, 70, 90, 110}, e = {30, 50, 70, 90, 130, 180};
    } else if (a == 33) {
      b = {2, 4, 6, 8, 13, 17}, e = {4, 6, 8, 11, 19, 33};
    } else {
      b = {0.3f, 0.6f, 0.9f, 1.3f, 1.7f, 2.2f}, e = {0.6f, 0.9f, 1.2f, 1.5f, 2.1f, 3.0f};
    }
    t[a] = end ? e : b;
  }
  return t;
}

// Core-stat ranges: row 0 for weapons, row type + 1 for the other types.
constexpr std::array<std::array<int32_t, 6>, 11> StatDropTable(bool end) {
  std::array<std::array<int32_t, 6>, 11> t{};
  for (int row = 0; row < 11; ++row) {
    std::array<int32_t, 6> b{}, e{};
    if (row == 0) {
      b = {3, 5, 7, 14, 32, 58}, e = {150, 500, 800, 1350, 1750, 2100};
    } else if (row == 1 || row == 4 || row == 5 || row == 6) {
      b = {2, 4, 7, 12, 26, 37}, e = {15, 35, 60, 85, 115, 150};
    } else if (row == 2 || row == 3 || row == 7 || row == 8) {
      b = {3, 6, 10, 21, 34, 51}, e = {60, 180, 350, 550, 750, 1100};
    } else {
      b = {1, 2, 3, 7, 13, 30}, e = {10, 20, 35, 50, 75, 100};
    }
    t[row] = end ? e : b;
  }
  return t;
}

}  // namespace qm_const_detail

struct QmConst {
  // ---- Record keys and names -------------------------------------------------------------
  static constexpr std::string_view QMK_COMMON = "MURKH0LD_COMMON";
  static constexpr std::string_view QMK_SLOT_1 = "MURKH0LD_SLOT_1";
  static constexpr std::string_view QMK_SLOT_2 = "MURKH0LD_SLOT_2";
  static constexpr std::string_view QMK_SLOT_3 = "MURKH0LD_SLOT_3";
  static constexpr std::string_view QMK_SLOT_4 = "MURKH0LD_SLOT_4";
  static constexpr std::string_view MyJoystick = "Movement";

  // The review buttons open this page unless the program sets another one in QmConstState.
  static constexpr std::string_view DEFAULT_STORE_PAGE = "https://murkhold.example/store";

  // ---- Difficulty (index 0..6) -----------------------------------------------------------
  static constexpr std::array<float, 7> DIFF_XP_BOOST = {0, 0.3f, 0.65f, 1.2f, 1.75f, 2.5f, 3.75f};
  static constexpr std::array<float, 7> DIFF_GOLD_BOOST = {0,     0.3f, 0.65f, 1.2f,
                                                           1.75f, 2.5f, 3.75f};
  static constexpr std::array<float, 7> DIFF_LUCK_BOOST = {0,     0.03f, 0.06f, 0.09f,
                                                           0.12f, 0.16f, 0.21f};
  static constexpr std::array<float, 7> DIFF_STAT_MOB_HP = {1,     3.2f,  5.1f, 8.1f,
                                                            13.1f, 17.5f, 25.5f};
  static constexpr std::array<float, 7> DIFF_STAT_MOB_ATK = {1,    1.9f, 2.7f, 3.9f,
                                                             5.7f, 7.5f, 10.1f};

  // Boss base levels by boss index ("Boss 1" is 0). 12..16 are the world-boss pictures,
  // whose level comes from Balance::WorldBossLV; 17 is the Armendis boss.
  static constexpr std::array<int32_t, 18> BossLv = {16,  35,  53,  72, 90, 108, 123, 160, 170,
                                                     180, 499, 530, 12, 13, 14,  15,  16,  666};

  // ---- Names and colours -----------------------------------------------------------------
  static constexpr std::array<std::string_view, 7> material_spritename = {
      "powder", "resource_beige",      "potion_gray",  "resource_orange",
      "leaf1",  "resource_pinkpurple", "resource_dark"};
  static constexpr std::array<std::string_view, 11> BattleBG = {
      "battle_stage1", "battle_stage2", "battle_stage3", "battle_stage4",
      "battle_stage5", "battle_boss1",  "battle_boss1",  "battle_boss1",
      "battle_boss1",  "battle_boss1",  "battle_boss1"};
  static constexpr std::array<std::string_view, 7> AHL_TXT_COLOR_CODE = {
      "[FFFFFF]", "[00AAFF]", "[28FF00]", "[E600FF]", "[FF0000]", "[FFCD00]", "[FF5EBB]"};
  static constexpr std::array<std::string_view, 19> ResCharAnimController = {
      "Cat",    "Knight", "Wizard", "Noble", "Cat2",  "Knight2", "Wizard2",
      "Noble2", "Equ",    "Naked",  "Skin1", "Skin2", "Skin3",   "Skin4",
      "Skin5",  "Skin6",  "Skin7",  "Skin8", "Skin9"};
  static constexpr std::array<std::string_view, 6> CharFace = {"profile_cat",    "profile_boy",
                                                               "profile_wizard", "profile_noble",
                                                               "profile_equ",    "profile_naked"};

  // Key families sized by a table.
  static constexpr std::string_view LoadingTipsKeyPrefix = "LoadingTips_";
  static constexpr int32_t LoadingTipsCount = 9;
  static constexpr std::string_view BalloonBelowKeyPrefix = "Balloon1_";  // level below the boss
  static constexpr std::string_view BalloonAboveKeyPrefix = "Balloon2_";
  static constexpr int32_t BalloonLineCount = 7;

  // ---- Gear ------------------------------------------------------------------------------
  // Frame by grade + 1; entry 0 frames an empty place.
  static constexpr std::array<std::string_view, 8> EquipClassFrame = {
      "slot_x", "slot_0", "slot_1", "slot_2", "slot_3", "slot_4", "slot_5", "slot_6"};
  static constexpr std::string_view SET_FRAME = "slot_7";
  static constexpr std::string_view ULT_FRAME = "slot_8";
  static constexpr std::array<std::string_view, 7> EquipClassColor = {
      "[DBDBDB]", "[FFED00]", "[00CAFF]", "[FF6400]", "[3EFF00]", "[FF00ED]", "[AB2FCE]"};
  static constexpr std::array<std::string_view, 7> EquipClassName = {
      "[일반] ", "[고급] ", "[희귀] ", "[전설] ", "[고대] ", "[유물] ", "[궁극] "};
  static constexpr std::array<std::string_view, 7> EquipClassNameEng = {
      "[Common] ",  "[Uncommon] ", "[Rare] ",    "[Legendary] ",
      "[Ancient] ", "[Artifact] ", "[Ultimate] "};
  static constexpr std::string_view SET_NAME_COLOR = "[00FF00]";
  static constexpr std::string_view ULT_NAME_COLOR = "[FFCC00]";
  static constexpr std::string_view PLAIN_NAME_COLOR = "[FFFFFF]";
  // Empty-place pictures by gear type.
  static constexpr std::array<std::string_view, 12> EquipGrayIcon = {
      "gray_helmet", "gray_vest",  "gray_bottom",  "gray_wrist", "gray_shoulder", "gray_gloves",
      "gray_belt",   "gray_boots", "gray_pendant", "gray_ring",  "gray_sword",    "gray_sword2"};
  // Core-stat kind by gear type: 1 defence, 0 attack (the two weapons).
  static constexpr std::array<int32_t, 12> equipCorrectType = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};

  // Six sets of eight pieces; the columns are gear types 0..7.
  static constexpr std::array<std::array<std::string_view, 8>, 6> SET_EQCODE = {{
      {"eq05010", "eq15008", "eq25007", "eq35004", "eq45006", "eq55004", "eq65005", "eq75005"},
      {"eq05011", "eq15009", "eq25008", "eq35005", "eq45007", "eq55005", "eq65006", "eq75006"},
      {"eq05012", "eq15010", "eq25009", "eq35006", "eq45008", "eq55006", "eq65007", "eq75007"},
      {"eq05013", "eq15011", "eq25010", "eq35007", "eq45009", "eq55007", "eq65008", "eq75008"},
      {"eq05014", "eq15012", "eq25011", "eq35008", "eq45010", "eq55008", "eq65009", "eq75009"},
      {"eq05015", "eq15013", "eq25012", "eq35009", "eq45011", "eq55009", "eq65010", "eq75010"},
  }};
  static constexpr std::array<std::string_view, 24> ULT_EQCODE = {
      "eq05016", "eq05017", "eq15014", "eq15015", "eq25013", "eq25014", "eq35010", "eq35011",
      "eq45012", "eq45013", "eq55010", "eq55011", "eq65011", "eq65012", "eq75011", "eq75012",
      "eq85006", "eq85007", "eq95003", "eq95004", "eqa5006", "eqa5007", "eqb5004", "eqb5005"};

  // Whom a hell item's bonus works against.
  enum class HellTarget : int32_t { None = 0, Boss = 1, Transcendent = 2, Monsters = 3 };
  struct HellGear {
    std::string_view code;
    HellTarget target;
  };
  static constexpr std::array<HellGear, 20> HELL_EQCODE = {{
      {"eqa6001", HellTarget::Boss},         {"eqa6002", HellTarget::Boss},
      {"eqa6006", HellTarget::Boss},         {"eqa6008", HellTarget::Boss},
      {"eqa6011", HellTarget::Boss},         {"eqb6000", HellTarget::Boss},
      {"eqb6002", HellTarget::Boss},         {"eqb6004", HellTarget::Boss},
      {"eqa6000", HellTarget::Transcendent}, {"eqa6003", HellTarget::Transcendent},
      {"eqa6007", HellTarget::Transcendent}, {"eqa6009", HellTarget::Transcendent},
      {"eqb6003", HellTarget::Transcendent}, {"eqb6005", HellTarget::Transcendent},
      {"eqa6004", HellTarget::Monsters},     {"eqa6005", HellTarget::Monsters},
      {"eqa6010", HellTarget::Monsters},     {"eqb6001", HellTarget::Monsters},
      {"eqb6006", HellTarget::Monsters},     {"eqb6007", HellTarget::Monsters},
  }};

  // How an attribute value is shown on a gear line.
  enum class AttrDisplay : int32_t { Plus = 0, Signed = 1, Percent = 2, TenthPercent = 3 };
  struct AttrInfo {
    std::string_view field;  // the slot record field the value adds to
    AttrDisplay display;
  };
  static constexpr std::array<AttrInfo, 37> ATTR_INFO = {{
      {"EQUIP_ATTR_STRENGTH", AttrDisplay::Plus},
      {"EQUIP_ATTR_DEXTERITY", AttrDisplay::Plus},
      {"EQUIP_ATTR_INTELLIGENCE", AttrDisplay::Plus},
      {"EQUIP_ATTR_VITALITY", AttrDisplay::Plus},
      {"EQUIP_ATTR_GOLD_BOOST", AttrDisplay::Plus},
      {"EQUIP_ATTR_XP_BOOST", AttrDisplay::Plus},
      {"EQUIP_ATTR_MONSTER_GAUGE", AttrDisplay::Signed},
      {"EQUIP_ATTR_MPMAX", AttrDisplay::Plus},
      {"EQUIP_ATTR_MP_RECOVERY", AttrDisplay::Plus},
      {"EQUIP_ATTR_DODGE", AttrDisplay::Plus},
      {"EQUIP_ATTR_TARGET", AttrDisplay::Plus},
      {"EQUIP_ATTR_LUCK", AttrDisplay::TenthPercent},
      {"EQUIP_ATTR_CRITDMG", AttrDisplay::Percent},
      {"EQUIP_ATTR_CRITRATE", AttrDisplay::TenthPercent},
      {"EQUIP_ATTR_SKILL_BLUE1", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_BLUE2", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_BLUE3", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_BLUE4", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_GREEN1", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_GREEN2", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_GREEN3", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_GREEN4", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_PURPLE1", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_PURPLE2", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_PURPLE3", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_PURPLE4", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_RED1", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_RED2", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_RED3", AttrDisplay::Plus},
      {"EQUIP_ATTR_SKILL_RED4", AttrDisplay::Plus},
      {"EQUIP_ATTR_SPECIAL1", AttrDisplay::Plus},
      {"EQUIP_ATTR_SPECIAL2", AttrDisplay::Plus},
      {"EQUIP_ATTR_SPECIAL3", AttrDisplay::Plus},
      {"EQUIP_ATTR_BLOODSUCK", AttrDisplay::TenthPercent},
      {"EQUIP_ATTR_UPGRATE", AttrDisplay::Percent},
      {"EQUIP_ATTR_CLK", AttrDisplay::Percent},
      {"EQUIP_ATTR_MATRATE", AttrDisplay::Percent},
  }};

  // Localization key prefixes of the gear texts (followed by a number).
  static constexpr std::string_view GearTypeKeyPrefix = "gear_type_";
  static constexpr std::string_view StatTypeKeyPrefix = "STAT_TYPE";
  static constexpr std::string_view AttrTypeKeyPrefix = "ATTR_TYPE_";
  static constexpr std::string_view EquipClassNameKey = "EquipClassName";
  static constexpr std::string_view NoAttrLineKey = "lblInvenLGearInfoSumEffect1";

  // ---- Gear generation -------------------------------------------------------------------
  static constexpr float GEAR_DROP_BASE = 3.6f;
  // Type pools as one-digit hexadecimal type strings.
  static constexpr std::array<std::string_view, 6> firstCase = {"1", "2", "6", "7", "a", "b"};
  static constexpr std::array<std::string_view, 4> secondCase = {"0", "3", "4", "5"};
  static constexpr std::array<std::string_view, 2> thirdCase = {"8", "9"};
  static constexpr std::array<std::string_view, 9> forthCase = {"0", "1", "2", "3", "4",
                                                                "5", "6", "7", "a"};
  // Pictures per [type][grade], numbered from 0.
  static constexpr std::array<std::array<int32_t, 6>, 12> EquipItemCountPerClass = {{
      {18, 18, 14, 13, 6, 18},
      {20, 18, 17, 14, 6, 16},
      {14, 14, 11, 10, 6, 15},
      {14, 13, 11, 10, 6, 12},
      {17, 17, 14, 12, 6, 14},
      {14, 12, 11, 10, 6, 12},
      {10, 10, 10, 10, 6, 13},
      {10, 10, 10, 10, 6, 13},
      {14, 14, 14, 14, 10, 8},
      {16, 16, 16, 16, 0, 5},
      {23, 20, 20, 20, 9, 8},
      {23, 20, 20, 20, 9, 6},
  }};
  // Core-stat range [row][grade]; row 0 weapons, row type + 1 otherwise.
  static constexpr std::array<std::array<int32_t, 6>, 11> STAT_DROP_BEGIN =
      qm_const_detail::StatDropTable(false);
  static constexpr std::array<std::array<int32_t, 6>, 11> STAT_DROP_END =
      qm_const_detail::StatDropTable(true);
  // Attribute value range [attribute type][grade].
  static constexpr std::array<std::array<float, 6>, 37> ATTR_DROP_BEGIN =
      qm_const_detail::AttrDropTable(false);
  static constexpr std::array<std::array<float, 6>, 37> ATTR_DROP_END =
      qm_const_detail::AttrDropTable(true);

  // ---- Progression -----------------------------------------------------------------------
  // Learning position -> skill index: the transpose of the 4 x 5 skill grid.
  static constexpr std::array<int32_t, 20> SKILL_IDX_TO_VERTICAL = {
      0, 4, 8, 12, 16, 1, 5, 9, 13, 17, 2, 6, 10, 14, 18, 3, 7, 11, 15, 19};
  // Number of levels of each quest.
  static constexpr std::array<int32_t, 16> QuestMaxLv = {5, 6, 6, 7, 7, 7, 1, 5,
                                                         5, 7, 6, 4, 7, 5, 5, 3};

  // ---- Enumerations ----------------------------------------------------------------------
  enum class INVEN_GEAR_REMOVE_TYPE : int32_t { SELL = 0, SALVAGE = 1, MOVE = 2 };
  enum class ACTIVE_SKILL_TYPE : int32_t { BLUE = 1, GREEN = 2, PURPLE = 3, RED = 4 };
  enum class MonsterSize : int32_t { NORMAL = 0, EMPTY = 1, BOSS = 2 };
  // The "new" badges of the HUD buttons (INVENTORY_F: the bag or storage just became full).
  enum class NBUTTON_TYPE : int32_t { SKILL = 0, INVENTORY = 1, INVENTORY_F = 2, QUEST = 3 };
  // Hit effects.
  enum class SKILL_CODE : int32_t {
    NORMAL1 = 0,
    NORMAL2 = 1,
    NORMAL3 = 2,
    NORMAL4 = 3,
    CRITICAL = 4,
    FIRE = 5,
    ICE = 6,
    THUNDER1 = 7,
    THUNDER2 = 8,
    BLUE1 = 9,
    BLUE2 = 10,
    BLUE3 = 11,
    BLUE4 = 12,
    GREEN1 = 13,
    GREEN2 = 14,
    GREEN3 = 15,
    GREEN4 = 16,
    PURPLE1 = 17,
    PURPLE2 = 18,
    PURPLE3 = 19,
    PURPLE4 = 20,
    RED1 = 21,
    RED2 = 22,
    RED3 = 23,
    RED4 = 24,
    ROCK1 = 25,
    ROCK2 = 26,
    ROCK3 = 27,
    ROCK4 = 28,
    COMBO1 = 29,
    COMBO2 = 30,
    COMBO3 = 31,
    HOLY1 = 32,
    HOLY2 = 33,
    HOLY3 = 34,
    HOLY4 = 35,
    SET1_1 = 36,
    SET1_2 = 37,
    SET2_1 = 38,
    SET2_2 = 39,
    SET3_1 = 40,
    SET3_2 = 41,
    SET4_1 = 42,
    SET4_2 = 43,
    SET5_1 = 44,
    SET5_2 = 45,
    SET6_1 = 46,
    SET6_2 = 47,
    DODGE = 48,
    kCount  // not a code: the number of codes
  };

  // ---- Lookups ---------------------------------------------------------------------------
  static constexpr bool IsSetEqCode(std::string_view code) { return SetNumberOf(code) != 0; }
  // 1..6 for a set piece, 0 otherwise.
  static constexpr int32_t SetNumberOf(std::string_view code) {
    for (size_t s = 0; s < SET_EQCODE.size(); ++s)
      for (std::string_view c : SET_EQCODE[s])
        if (c == code) return static_cast<int32_t>(s) + 1;
    return 0;
  }
  static constexpr bool IsUltEqCode(std::string_view code) {
    for (std::string_view c : ULT_EQCODE)
      if (c == code) return true;
    return false;
  }
  static constexpr HellTarget HellTargetOf(std::string_view code) {
    for (const HellGear& h : HELL_EQCODE)
      if (h.code == code) return h.target;
    return HellTarget::None;
  }
  // Localization key of the target's name; empty for None.
  static constexpr std::string_view HellTargetKey(HellTarget t) {
    switch (t) {
      case HellTarget::Boss:
        return "targetEnemy_Boss";
      case HellTarget::Transcendent:
        return "targetEnemy_Transcendent";
      case HellTarget::Monsters:
        return "targetEnemy_Monsters";
      case HellTarget::None:
        break;
    }
    return {};
  }
  // Unknown types show as plus lines.
  static constexpr AttrDisplay AttrDisplayOf(int32_t attrType) {
    return attrType >= 0 && attrType < static_cast<int32_t>(ATTR_INFO.size())
               ? ATTR_INFO[static_cast<size_t>(attrType)].display
               : AttrDisplay::Plus;
  }
  // The line pattern of a display kind; every line after the first starts on a new line.
  static constexpr std::string_view AttrLineFormat(AttrDisplay d, bool first) {
    switch (d) {
      case AttrDisplay::Signed:
        return first ? "◆ {0} {1:F1}" : "\n◆ {0} {1:F1}";
      case AttrDisplay::Percent:
      case AttrDisplay::TenthPercent:
        return first ? "◆ {0} +{1:F1}%" : "\n◆ {0} +{1:F1}%";
      case AttrDisplay::Plus:
        break;
    }
    return first ? "◆ {0} +{1:F1}" : "\n◆ {0} +{1:F1}";
  }
  // One attribute line with its localized name already looked up.
  static std::string FormatAttrLine(int32_t attrType, std::string_view name, float value,
                                    bool first);

  // Frame sprite of an item: set and ult pieces have their own frames.
  static constexpr std::string_view EquipFrameOf(std::string_view code, int32_t grade) {
    if (IsSetEqCode(code)) return SET_FRAME;
    if (IsUltEqCode(code)) return ULT_FRAME;
    if (grade < 0 || grade >= static_cast<int32_t>(EquipClassFrame.size()) - 1)
      return EquipClassFrame[0];
    return EquipClassFrame[static_cast<size_t>(grade) + 1];
  }
  static constexpr std::string_view EquipNameColorOf(std::string_view code) {
    if (IsUltEqCode(code)) return ULT_NAME_COLOR;
    if (IsSetEqCode(code)) return SET_NAME_COLOR;
    return PLAIN_NAME_COLOR;
  }

  // A gear item's name: the localized text whose key is its code.
  static std::string ItemNamesLocalize(World& world, std::string_view code);
  // Indexer form of the same lookup: QmConst::hashEquipName(world)["eqa6007"].
  struct EquipNameLookup {
    World& world;
    std::string operator[](std::string_view code) const { return ItemNamesLocalize(world, code); }
  };
  static EquipNameLookup hashEquipName(World& world) { return EquipNameLookup{world}; }
  // Localized grade name from the comma-separated "EquipClassName" text; the English list
  // fills in when the text has no entry for the grade.
  static std::string GradeName(World& world, int32_t grade);
  // Grade colour + grade name + name colour + item name.
  static std::string EquipDisplayName(World& world, std::string_view code, int32_t grade);
};

}  // namespace mk
