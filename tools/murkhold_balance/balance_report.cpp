/*
 * Turns the game's balance formulas into CSV by calling them level by level on a private World.
 * WriteBalanceReport builds that world and runs the chosen table writers in a fixed order; a
 * writer puts the row's level into the slot record first, because several formulas take no level
 * argument and can get it just from the world. The writers share this one world, so whatever a row
 * needs has to be set again for that row. Random formulas are pinned by scripting the generator,
 * which makes the output repeatable. ParseBalanceReportArgs runs beforehand and fills the options
 * that pick tables and levels.
 */
#include "balance_report.h"

#include <charconv>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/format.h"
#include "engine/random.h"
#include "engine/world.h"
#include "records/balance.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {

// The defaults quoted here (150, 500, 1) repeat the initializers of BalanceReportOptions and must
// change with them. The header's extern declaration gives this const array external linkage, which
// main.cpp needs to link.
const char kBalanceReportUsage[] =
    "Usage: murkhold-balance [--table NAME[,NAME...]] [--max-level N]\n"
    "                        [--monster-max-level N] [--step N]\n"
    "\n"
    "Prints the balance tables as CSV. With no option every table is printed; each then\n"
    "starts with a \"# name\" line and a blank line separates the tables.\n"
    "\n"
    "Tables:\n"
    "  character  per character level: experience required, experience of a fight against\n"
    "             a monster of the same level and how many such fights a level takes, and the\n"
    "             base stats of each growth type (knight, cat lady, wizard and noble)\n"
    "  monster    per monster level: hit points, attack, dodge, accuracy, magic resistance,\n"
    "             gold of a normal and a boss victory, the monster's action points\n"
    "  prices     per level: research (gold, rubies), gear level-up, gear upgrade from +0 and\n"
    "             gear change with no option locked for each grade at that required level,\n"
    "             potion and exchange at that character level, and the lowest and highest\n"
    "             sale price of a piece of each grade after a fight at that monster level\n"
    "  all        every table (the default)\n"
    "\n"
    "Options:\n"
    "  --table NAME           the tables to print; may be repeated\n"
    "  --max-level N          last level of the character and price tables (default 150)\n"
    "  --monster-max-level N  last level of the monster table (default 500)\n"
    "  --step N               list level 1 and every N-th level (default 1)\n"
    "  --data-dir DIR         accepted like every program's; the tables read no saves\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "Every value is computed for a fresh account: act 1, difficulty 0, no research, no\n"
    "gear and no skin. Values with a random part have _min and _max columns: the formula\n"
    "at its lowest and at its highest draw.\n"
    "\n"
    "Exit status: 0 done; 2 usage error.\n";

namespace {

// Accepts the whole text or nothing: from_chars must stop at the very end, so "12x", " 12" and
// "+12" are refused, and value stays as it was. The lower bound of 1 matters for the step, since
// Levels would never finish with 0; the upper one keeps its additions far from int32_t overflow.
bool ParseCount(const std::string& text, int32_t& value) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > 100000) return false;
  value = v;
  return true;
}

// Only switches tables on, so several lists add up. On an unknown name the flags set before it
// stay set; the caller gives up then.
bool SelectTables(const std::string& list, BalanceReportOptions& o, std::string& error) {
  size_t start = 0;
  // With <= instead of <, a trailing comma still yields one more, empty name, which is refused:
  // "monster," has its comma at 7, start becomes 8, the size, and the loop runs once more.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string name =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (name == "character") {
      o.character = true;
    } else if (name == "monster") {
      o.monster = true;
    } else if (name == "prices") {
      o.prices = true;
    } else if (name == "all") {
      o.character = o.monster = o.prices = true;
    } else {
      error = "unknown table \"" + name + "\" (character, monster, prices or all)";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// Lowest and highest result of fn over its one random draw: the draw is scripted, and a
// scripted value outside the range fn asks for is refused, which bounds the search.
std::pair<int64_t, int64_t> RollEnds(World& world, const std::function<int64_t()>& fn) {
  Random& r = world.random();
  auto tryValue = [&](int32_t v, int64_t& result) {
    r.ClearScript();
    r.Script({static_cast<double>(v)});
    bool ok = true;
    try {
      result = fn();
    } catch (const std::logic_error&) {
      ok = false;
    }
    r.ClearScript();
    return ok;
  };
  int64_t lo = 0, hi = 0;
  tryValue(0, lo);
  // Every roll in these tables starts at 0 and stays below 64.
  int32_t good = 0, bad = 64;
  hi = lo;
  // Bisection: good is an accepted draw, bad is out of range, and they close in until adjacent.
  // For a range of 0 to 9 the tries are 32, 16, 8, 12, 10 and 9; 8 and 9 are accepted, so hi ends
  // as the result at 9.
  while (bad - good > 1) {
    int32_t mid = (good + bad) / 2;
    int64_t v = 0;
    if (tryValue(mid, v)) {
      good = mid;
      hi = v;
    } else {
      bad = mid;
    }
  }
  return {lo, hi};
}

// Level 1 leads, then come the multiples of step up to maxLevel: 10 and 4 give 1, 4, 8. The lv > 1
// test keeps level 1 from appearing twice when step is 1. step must be at least 1.
std::vector<int32_t> Levels(int32_t maxLevel, int32_t step) {
  std::vector<int32_t> levels{1};
  for (int32_t lv = step; lv <= maxLevel; lv += step)
    if (lv > 1) levels.push_back(lv);
  return levels;
}

// Cells are written without quoting, so none may contain a comma, a quote or a line break.
void Row(std::ostream& out, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
  out << "\n";
}

std::string N(int64_t v) { return std::to_string(v); }

void CharacterTable(std::ostream& out, World& world, const BalanceReportOptions& o) {
  QmkSlot& slot = world.Get<QmkSlot>();
  QmPlayerPrefs& prefs = world.Get<QmPlayerPrefs>();
  Row(out,
      {"level", "xp_required", "even_fight_xp", "even_fights_to_level", "knight_str", "knight_dex",
       "knight_int", "cat_str", "cat_dex", "cat_int", "mage_str", "mage_dex", "mage_int", "vit"});
  for (int32_t lv : Levels(o.maxLevel, o.step)) {
    slot.LV = lv;
    slot.MobLV = lv;
    int64_t required = Balance::CharacterRequiredXPByLv(lv);
    int64_t xp = Balance::CharacterRetrievedXP(world, false);
    // The last cell rounds the number of fights up: 100 required at 30 a fight gives 129 / 30 = 4.
    // It relies on xp being at least 1.
    std::vector<std::string> cells{N(lv), N(required), N(xp), N((required + xp - 1) / xp)};
    // Growth types: 0 strength (knight), 1 dexterity (cat lady), 2 intelligence.
    for (int32_t type : {0, 1, 2}) {
      // The stat formulas take no growth type, so it reaches them through the prefs record and
      // must be set before the three calls.
      prefs.CURRENT_CHAR_STAT_TYPE = type;
      cells.push_back(N(Balance::PlayerSTR(world, lv)));
      cells.push_back(N(Balance::PlayerDEX(world, lv)));
      cells.push_back(N(Balance::PlayerINT(world, lv)));
    }
    cells.push_back(N(Balance::PlayerVIT(lv)));
    Row(out, cells);
  }
}

void MonsterTable(std::ostream& out, World& world, const BalanceReportOptions& o) {
  QmkSlot& slot = world.Get<QmkSlot>();
  Row(out,
      {"level", "hp", "atk", "dodge_min", "dodge_max", "boss_dodge_min", "boss_dodge_max",
       "accuracy_min", "accuracy_max", "boss_accuracy_min", "boss_accuracy_max", "resist_min",
       "resist_max", "boss_resist_min", "boss_resist_max", "gold", "boss_gold", "monster_ap_max"});
  for (int32_t lv : Levels(o.monsterMaxLevel, o.step)) {
    slot.MobLV = lv;
    std::vector<std::string> cells{N(lv), N(Balance::MonsterHP(world, lv)),
                                   N(Balance::MonsterATK(lv))};
    // The nesting follows the header: dodge, accuracy, resistance; within each, normal before
    // boss, and lowest before highest. A change of order here must be made in the header too.
    for (auto fn : {&Balance::GetMob_Dodge, &Balance::GetMob_Target, &Balance::GetMob_Resist}) {
      for (bool boss : {false, true}) {
        auto [lo, hi] = RollEnds(world, [&] { return int64_t{fn(world, lv, boss)}; });
        cells.push_back(N(lo));
        cells.push_back(N(hi));
      }
    }
    cells.push_back(N(Balance::GetGold_Hunt(world, false)));
    cells.push_back(N(Balance::GetGold_Hunt(world, true)));
    cells.push_back(Format("{0}", Balance::Get_BattleMonsterAPMAX(lv)));
    Row(out, cells);
  }
}

void PriceTable(std::ostream& out, World& world, const BalanceReportOptions& o) {
  QmkSlot& slot = world.Get<QmkSlot>();
  std::vector<std::string> header{"level", "research_gold", "research_ruby", "gear_levelup_gold"};
  for (int g = 0; g <= 6; ++g) header.push_back("upgrade_gold_g" + std::to_string(g));
  for (int g = 0; g <= 6; ++g) header.push_back("change_gold_g" + std::to_string(g));
  header.push_back("potion_gold");
  header.push_back("exchange_gold");
  // Selling follows the gold of the last monster fought, here one of the row's level.
  for (int g = 0; g <= 6; ++g) {
    header.push_back("sell_gold_g" + std::to_string(g) + "_min");
    header.push_back("sell_gold_g" + std::to_string(g) + "_max");
  }
  Row(out, header);
  Random& random = world.random();
  for (int32_t lv : Levels(o.maxLevel, o.step)) {
    slot.LV = lv;
    slot.MobLV = lv;
    std::vector<std::string> cells{N(lv), N(Balance::GetGold_Research(lv)),
                                   N(Balance::GetRuby_Research(lv)),
                                   N(Balance::GetGold_LevelUp(lv))};
    for (int32_t g = 0; g <= 6; ++g) cells.push_back(N(Balance::GetGold_Upgrade(lv, 0, g)));
    // The fixed 0 is the upgrade level above but the count of locked options here, and the grade
    // changes places with it.
    for (int32_t g = 0; g <= 6; ++g) cells.push_back(N(Balance::GetGold_Change(lv, g, 0)));
    cells.push_back(N(Balance::GetGold_Potion(world)));
    cells.push_back(N(Balance::GetGold_Exchange(world, lv)));
    for (int32_t g = 0; g <= 6; ++g) {
      for (double roll : {1.0, 1.1}) {  // the ends of the sale's random factor
        random.Script({roll});
        cells.push_back(N(Balance::GetGold_Sell(world, lv, 0, g)));
      }
    }
    random.ClearScript();
    Row(out, cells);
  }
}

}  // namespace

bool ParseBalanceReportArgs(const std::vector<std::string>& args, BalanceReportOptions& o,
                            std::string& error) {
  bool tablesChosen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves i past it, so the loop does not read
    // the value as an option itself.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad argument later in the line is still an error.
      o.help = true;
    } else if (a == "--table") {
      if (!value(v)) return false;
      // The options start with every table on; the first --table clears that, and later ones add
      // to the choice.
      if (!tablesChosen) o.character = o.monster = o.prices = false;
      tablesChosen = true;
      if (!SelectTables(v, o, error)) return false;
    } else if (a == "--max-level" || a == "--monster-max-level" || a == "--step") {
      if (!value(v)) return false;
      int32_t& target = a == "--max-level" ? o.maxLevel
                        : a == "--step"    ? o.step
                                           : o.monsterMaxLevel;
      if (!ParseCount(v, target)) {
        error = a + " takes a whole number from 1 to 100000, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  return true;
}

void WriteBalanceReport(std::ostream& out, const BalanceReportOptions& o) {
  // In memory only: nothing of the player's installation is read or written.
  World world({.deviceId = "murkhold-balance", .seed = 1, .inMemoryPreferences = true});
  world.Get<QmkCommon>().ApplyMigrations();
  world.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = 1;

  struct Table {
    bool on;
    const char* name;
    void (*write)(std::ostream&, World&, const BalanceReportOptions&);
  };
  const Table tables[] = {{o.character, "character", CharacterTable},
                          {o.monster, "monster", MonsterTable},
                          {o.prices, "prices", PriceTable}};
  int chosen = 0;
  // Counted ahead of writing because the heading depends on it: a single table stays plain CSV
  // with no "# name" line.
  for (const Table& t : tables) chosen += t.on ? 1 : 0;
  bool first = true;
  for (const Table& t : tables) {
    if (!t.on) continue;
    if (chosen > 1) out << (first ? "" : "\n") << "# " << t.name << "\n";
    first = false;
    t.write(out, world, o);
  }
}

}  // namespace mk
