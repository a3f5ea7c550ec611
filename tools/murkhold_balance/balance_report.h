#pragma once
// The designers' balance tables as CSV: per character level, per monster level, and the
// prices of the services by level. Computed on a World of its own that touches no saves.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace mk {

struct BalanceReportOptions {
  bool character = true;
  bool monster = true;
  bool prices = true;
  int32_t maxLevel = 150;         // character and price tables: levels 1..maxLevel
  int32_t monsterMaxLevel = 500;  // monster table: levels 1..monsterMaxLevel
  int32_t step = 1;               // every step-th level (level 1 is always listed)
  bool help = false;
};

extern const char kBalanceReportUsage[];

// Reads the command line (without the program name). On a usage error returns false and
// sets error.
bool ParseBalanceReportArgs(const std::vector<std::string>& args, BalanceReportOptions& options,
                            std::string& error);

// Writes the chosen tables. With more than one table each starts with a "# name" line and
// the tables are separated by a blank line.
void WriteBalanceReport(std::ostream& out, const BalanceReportOptions& options);

}  // namespace mk
