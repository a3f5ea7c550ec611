// The designers' CSV report: option parsing and the shape of the tables.
#include "balance_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace mk {
namespace {

// Splits on bare commas, with no support for quoted cells. A blank line becomes an empty row, and
// an empty cell at the end of a line is dropped.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::string Report(const BalanceReportOptions& o) {
  std::ostringstream out;
  WriteBalanceReport(out, o);
  return out.str();
}

TEST(BalanceReport, ParsesTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok, character, monster, prices;
  };
  // Rows that must fail leave out the table flags, because those are compared only after a
  // successful parse. Naming a table switches off the ones not named, and repeated --table options
  // add up.
  const Case cases[] = {
      {{}, true, true, true, true},
      {{"--table", "monster,prices"}, true, false, true, true},
      {{"--table", "character", "--table", "prices"}, true, true, false, true},
      {{"--table", "all"}, true, true, true, true},
      {{"--table", "items"}, false},
      {{"--table"}, false},
      {{"--max-level", "0"}, false},
      {{"--step", "x"}, false},
      {{"--monster-max-level", "100001"}, false},
      {{"--frobnicate"}, false},
      {{"--data-dir", "/nowhere"}, true, true, true, true},
  };
  for (const Case& c : cases) {
    BalanceReportOptions o;
    std::string error;
    bool ok = ParseBalanceReportArgs(c.args, o, error);
    EXPECT_EQ(ok, c.ok) << (c.args.empty() ? "" : c.args[0]);
    // The error text must be filled exactly when parsing fails.
    EXPECT_EQ(error.empty(), c.ok);
    if (!ok) continue;
    EXPECT_EQ(o.character, c.character);
    EXPECT_EQ(o.monster, c.monster);
    EXPECT_EQ(o.prices, c.prices);
  }
  BalanceReportOptions o;
  std::string error;
  ASSERT_TRUE(ParseBalanceReportArgs({"--max-level", "40", "--step", "10", "--help"}, o, error));
  EXPECT_EQ(o.maxLevel, 40);
  EXPECT_EQ(o.step, 10);
  EXPECT_TRUE(o.help);
}

TEST(BalanceReport, OneTableIsPlainCsv) {
  BalanceReportOptions o;
  o.monster = o.prices = false;
  o.maxLevel = 20;
  o.step = 5;
  auto rows = Rows(Report(o));
  ASSERT_EQ(rows.size(), 6u);  // header, then levels 1, 5, 10, 15, 20
  EXPECT_EQ(rows[0][0], "level");
  // Level 1 is listed although it is no multiple of the step; the multiples of 5 follow, which
  // puts level 10 in row 3.
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[3][0], "10");
  EXPECT_EQ(rows[3][1], "16500");  // 150 · 10 · 11
  for (const auto& r : rows) EXPECT_EQ(r.size(), rows[0].size());
}

TEST(BalanceReport, EveryTableWithRandomColumnsAsRanges) {
  BalanceReportOptions o;
  o.maxLevel = 10;
  o.monsterMaxLevel = 310;
  const std::string text = Report(o);
  EXPECT_EQ(text, Report(o));  // deterministic

  auto rows = Rows(text);
  std::vector<size_t> starts;
  // A table's title line starts with "# ". Blank lines give rows without cells, so emptiness is
  // tested first.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty() && rows[i][0].rfind("# ", 0) == 0) starts.push_back(i);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(rows[starts[1]][0], "# monster");

  // Every range of every table (the monster's rolls, the sale prices) runs from low to high.
  starts.push_back(rows.size() + 1);
  size_t ranges = 0;
  for (size_t t = 0; t + 1 < starts.size(); ++t) {
    const auto& header = rows[starts[t] + 1];
    // Data starts two rows below the title, after the header, and stops before the blank row that
    // precedes the next title. The extra entry in starts pretends that such a blank row and title
    // follow the last table, so its final row is checked too.
    for (size_t r = starts[t] + 2; r < starts[t + 1] - 1; ++r) {
      const auto& row = rows[r];
      ASSERT_EQ(row.size(), header.size());
      for (size_t c = 0; c < header.size(); ++c) {
        // The length test comes first because a header shorter than four characters would make the
        // substr position wrap around. A "_min" column is compared with the column right after it.
        if (header[c].size() < 4 || header[c].substr(header[c].size() - 4) != "_min") continue;
        EXPECT_LE(std::stoll(row[c]), std::stoll(row[c + 1])) << header[c] << " lv " << row[0];
        ++ranges;
      }
    }
  }
  // Without this, the loop would pass even if no "_min" column were found.
  EXPECT_GT(ranges, 0u);
  const auto& prices = rows[starts[2] + 1];
  EXPECT_NE(std::find(prices.begin(), prices.end(), "sell_gold_g6_max"), prices.end());
  // Removes the pretend title again, leaving the three real ones.
  starts.pop_back();
  // From level 300 dodge has no random part.
  const auto& last = rows[starts[2] - 2];
  // Two rows above the prices title, past the blank row, is the last monster row; its level proves
  // that the index landed there.
  ASSERT_EQ(last[0], "310");
  EXPECT_EQ(last[3], "1000");
  EXPECT_EQ(last[4], "1000");
  // The first monster row: accuracy spans ten values.
  EXPECT_EQ(rows[starts[1] + 2][7], "1000");
  EXPECT_EQ(rows[starts[1] + 2][8], "1009");
}

}  // namespace
}  // namespace mk
