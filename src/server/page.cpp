/*
 * Builds the leaderboard page as one HTML string, with the style sheet inline.
 * RenderLeaderboardPage writes the head and the row of links, then has RenderBoard append a
 * section for each board to be shown, reading its entries from the store at that moment. A single
 * table of boards drives both links and sections, so its ids serve as store key, query value and
 * section id alike. Names from the store pass through HtmlEscape, while the table's own texts are
 * written as they stand.
 */
#include "server/page.h"

#include <array>

#include "server/rules.h"

namespace mk::server {
namespace {

struct BoardTitle {
  const char* id;
  const char* title;
  const char* unit;
};

// The order here is the order on the page. Keep the array size equal to the number of rows: a size
// too large leaves rows of null pointers, which the page code would hand to std::string. Ids and
// titles go into the HTML unescaped, so they must stay free of markup characters.
constexpr std::array<BoardTitle, 9> kTitles = {{
    {"board_world_boss", "World Boss", "pts"},
    {"board_dragon_slayer", "Dragon Slayer", "pts"},
    {"board_combo", "Best Combo", "combo"},
    {"board_gold_donator", "Gold Donator", "gold"},
    {"board_best_level", "Best Level", "Lv"},
    {"board_level_cat", "Cat Lady", "Lv"},
    {"board_level_knight", "Knight", "Lv"},
    {"board_level_wizard", "Wizard", "Lv"},
    {"board_level_noble", "Noble", "Lv"},
}};

// Puts a comma wherever the count of digits still to come is a multiple of three: 1234567 has 6
// left after the first digit and 3 after the fourth, giving 1,234,567. The sign is set aside first
// so that it is not counted as a digit.
std::string Grouped(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

// Stone panels, wood frames and gold type, as the game's own panels look.
constexpr const char* kStyle = R"(
body{margin:0;background:#17120e;color:#f2e6c9;font:16px/1.4 "DejaVu Sans Mono",monospace;
 image-rendering:pixelated}
header{background:#3b2a1c;border-bottom:4px solid #8a6a3a;padding:12px 20px;
 box-shadow:0 4px 0 #0b0806}
h1{margin:0;color:#ffd25a;font-size:28px;letter-spacing:2px;text-shadow:2px 2px 0 #5a3a10}
nav{display:flex;flex-wrap:wrap;gap:6px;padding:10px 20px}
nav a{color:#f2e6c9;text-decoration:none;background:#4a3a2a;border:3px solid #7a5a32;
 padding:4px 10px;box-shadow:2px 2px 0 #0b0806}
nav a.on{background:#8a6a3a;color:#fff2b0}
main{display:flex;flex-wrap:wrap;gap:18px;padding:10px 20px 30px}
section{background:#2c2620;border:4px solid #6b5334;outline:3px solid #1b140e;min-width:300px;
 flex:1 1 300px;max-width:520px;box-shadow:6px 6px 0 #0b0806}
h2{margin:0;padding:8px 12px;background:#4b3a24;color:#ffd25a;font-size:20px;
 border-bottom:3px solid #6b5334}
table{width:100%;border-collapse:collapse}
td{padding:6px 10px;border-bottom:2px solid #3a3128}
td.rank{width:56px;text-align:center;font-weight:bold}
td.score{text-align:right;color:#ffe9a0}
.medal{display:inline-block;min-width:28px;padding:2px 4px;border:2px solid #1b140e;color:#1b140e}
.gold{background:#ffd25a}.silver{background:#d8dde6}.bronze{background:#d88a4a}
p.empty{padding:10px 12px;color:#b9a98a}
footer{padding:0 20px 20px;color:#8a7a5a;font-size:13px}
)";

void RenderBoard(std::string& out, Store& store, const BoardTitle& t, int64_t limit) {
  out += "<section id=\"" + std::string(t.id) + "\"><h2>" + t.title + "</h2>";
  const auto entries = store.TopScores(t.id, limit);
  if (entries.empty()) {
    out += "<p class=\"empty\">No scores yet.</p></section>";
    return;
  }
  out += "<table>";
  for (const auto& e : entries) {
    static constexpr const char* kMedals[] = {"gold", "silver", "bronze"};
    std::string rank = std::to_string(e.rank);
    // Ranks count from 1, so rank 3 takes kMedals[2]; the range check keeps the index inside the
    // array. The names are also CSS classes in kStyle.
    if (e.rank >= 1 && e.rank <= 3)
      rank = "<span class=\"medal " + std::string(kMedals[e.rank - 1]) + "\">" + rank + "</span>";
    out += "<tr><td class=\"rank\">" + rank + "</td><td class=\"name\">" + HtmlEscape(e.name) +
           "</td><td class=\"score\">" + Grouped(e.score) + " " + t.unit + "</td></tr>";
  }
  out += "</table></section>";
}

}  // namespace

// One pass over the input, so the ampersands it adds are not escaped again: "<b>&" becomes
// "&lt;b&gt;&amp;". Both kinds of quote are replaced too, which lets the result stand inside a
// quoted attribute. Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string RenderLeaderboardPage(Store& store, const std::string& board) {
  std::string out =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>Murkhold Leaderboards</title><style>";
  out += kStyle;
  out += "</style></head><body><header><h1>MURKHOLD &middot; LEADERBOARDS</h1></header><nav>";
  out +=
      std::string("<a href=\"/leaderboard\"") + (board.empty() ? " class=\"on\"" : "") + ">All</a>";
  for (const auto& t : kTitles)
    out += "<a href=\"/leaderboard?board=" + std::string(t.id) + "\"" +
           (board == t.id ? " class=\"on\"" : "") + ">" + t.title + "</a>";
  out += "</nav><main>";
  // The overview of all boards shows 10 entries from each, a single board up to 100. An id that is
  // not in the table matches nothing and gives a page without sections.
  for (const auto& t : kTitles)
    if (board.empty() || board == t.id) RenderBoard(out, store, t, board.empty() ? 10 : 100);
  out +=
      "</main><footer>Scores are checked by the server before they are "
      "shown.</footer></body></html>";
  return out;
}

}  // namespace mk::server
