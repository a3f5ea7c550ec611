/*
 * Turns the text of a stage map into a StageMap, or throws MapError at the first rule the text
 * breaks, so a caller gets a fully checked map or none. The loaders read a file and pass its text
 * to ParseStageMap, which runs a one-use Parser over it line by line. The parser moves forward
 * through four sections (header, legend, grid, objects), and later ones rely on what earlier ones
 * stored: grid rows need the size and legend, and areas need the stage and size. Checks that need
 * the whole map wait for Finish. The StageMap queries at the end work on the finished result.
 */
#include "field/map_stage_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets.h"
#include "field/map_stages.h"

namespace mk {
namespace {

// Indexed by the TileKind value, so the order must match the enum exactly. A new kind goes at the
// end of both lists.
constexpr std::string_view kKindNames[] = {
    "grass", "path",  "dirt",    "sand",   "snow",   "ice",      "stone",   "floor",  "carpet",
    "ash",   "brush", "flowers", "bridge", "planks", "shallows", "door",    "water",  "lava",
    "chasm", "wall",  "tree",    "rock",   "roof",   "fence",    "crystal", "pillar", "grave"};
// Catches a name missing from the list or one too many, but not two names in swapped places.
static_assert(std::size(kKindNames) == static_cast<size_t>(TileKind::Count));

// Limits a map to 256 x 256 = 65536 cells, checked before the TileMap is created.
constexpr int32_t kMaxSide = 256;

// Ground markers that a map may scatter: every one of them is its own object.
bool PointMayRepeat(std::string_view name) {
  return name == "Land Ruby" || name == "Land Coin" || name == "Chest Spawner";
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One word of a line. The quoted flag keeps a name such as "grid" in quotes apart from the bare
// keyword, and only quoted text can contain blanks or be empty.
struct Token {
  std::string text;
  bool quoted = false;
};

// The parser moves through these in order and never goes back, so each kind of line is accepted in
// one part of the file only.
enum class Section { Header, Legend, Grid, Objects };

class Parser {
 public:
  // Splits the text into views without copying it, so the text must outlive Run().
  Parser(std::string_view text, const std::string& file) : file_(file) {
    size_t start = 0;
    // The <= lets the text after the last newline count as a line too. Text ending in a newline
    // yields one extra empty line, and empty text yields a single empty line.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      // Files with CRLF line ends would otherwise have grid rows one character too wide.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  // Can be called once per Parser, because the finished map is moved out at the end.
  StageMap Run() {
    map_.file = file_;
    for (size_t i = 0; i < lines_.size(); ++i) {
      line_ = static_cast<int32_t>(i + 1);
      std::string_view raw = lines_[i];
      // Grid rows skip the trimming and comment handling below: their length must equal the map
      // width, and a row may not be silently dropped as blank.
      if (section_ == Section::Grid) {
        GridLine(raw);
        continue;
      }
      std::string_view trimmed = Trim(raw);
      // A semicolon starts a comment only at the front of a line. Further along it is ordinary
      // text, which patrol paths need as their separator.
      if (trimmed.empty() || trimmed.front() == ';') continue;
      std::vector<Token> t = Tokenize(trimmed);
      switch (section_) {
        case Section::Header:
          HeaderLine(t);
          break;
        case Section::Legend:
          LegendLine(t);
          break;
        case Section::Objects:
          ObjectLine(t);
          break;
        case Section::Grid:
          break;
      }
    }
    if (section_ == Section::Grid) Fail("the grid has no closing \"end\" line");
    line_ = 0;
    if (!haveStage_) Fail("no \"stage\" line");
    // The objects section is reached only through the grid's "end" line, which in turn needs the
    // size, tileset and legend. This one test therefore covers a file that stops early in any of
    // them.
    if (section_ != Section::Objects) Fail("no grid");
    Finish();
    return std::move(map_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw MapError(file_, line_, message);
  }
  [[noreturn]] void FailAt(int32_t line, const std::string& message) const {
    throw MapError(file_, line, message);
  }

  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }

  // Splits at blanks and tabs, except inside double quotes: area "ZONE 2" 1 -1 2 2 gives six
  // tokens, the second being ZONE 2 without its quotes. There is no escape character, so a name
  // cannot contain a double quote.
  std::vector<Token> Tokenize(std::string_view s) const {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == ' ' || s[i] == '\t') {
        ++i;
        continue;
      }
      if (s[i] == '"') {
        size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) Fail("a name has no closing double quote");
        out.push_back({std::string(s.substr(i + 1, close - i - 1)), true});
        i = close + 1;
        if (i < s.size() && s[i] != ' ' && s[i] != '\t')
          Fail("a blank must follow the closing double quote");
        continue;
      }
      size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\t') {
        if (s[j] == '"') Fail("a double quote inside a word");
        ++j;
      }
      out.push_back({std::string(s.substr(i, j - i)), false});
      i = j;
    }
    return out;
  }

  // Count includes the keyword. If the form shows a quote, token 1 must be quoted, and no other
  // token after the keyword may be. The keyword's own quoting is checked by the callers.
  void Expect(const std::vector<Token>& t, size_t count, std::string_view form) const {
    if (t.size() != count) Fail("expected \"" + std::string(form) + "\"");
    for (size_t i = 1; i < t.size(); ++i)
      if (t[i].quoted != (form.find('"') != std::string_view::npos && i == 1))
        Fail("expected \"" + std::string(form) + "\"");
  }

  float Number(std::string_view s, std::string_view what) const {
    float v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, v);
    // The p != last test rejects trailing characters, as in "3x". The isfinite test is needed
    // because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || p != last || !std::isfinite(v))
      Fail(std::string(what) + " \"" + std::string(s) + "\" is not a number");
    return v;
  }

  // Accepts a minus sign, so callers check the range themselves. A fraction such as "2.5" fails
  // because parsing stops at the point, and a value too large for 32 bits fails through ec.
  int32_t Integer(std::string_view s, std::string_view what) const {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
      Fail(std::string(what) + " \"" + std::string(s) + "\" is not a whole number");
    return v;
  }

  // Splits at the first comma: "0,0.3" gives {0, 0.3}. "1,2,3" fails, because the second part
  // "2,3" is not read to its end as one number.
  Vec2 Pair(std::string_view s, std::string_view what) const {
    size_t comma = s.find(',');
    if (comma == std::string_view::npos) Fail(std::string(what) + " must be written x,y");
    return {Number(s.substr(0, comma), what), Number(s.substr(comma + 1), what)};
  }

  // ---- header ----

  void HeaderLine(const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    if (t[0].quoted) Fail("a line must start with a keyword");
    if (k == "stage") {
      Expect(t, 2, "stage <number>");
      if (haveStage_) Fail("a second \"stage\" line");
      map_.stage = Integer(t[1].text, "the stage");
      if (!StageExists(map_.stage)) Fail("there is no stage " + std::to_string(map_.stage));
      haveStage_ = true;
    } else if (k == "size") {
      Expect(t, 3, "size <width> <height>");
      // A width below 1 is rejected further down, so a width above 0 means that a size line has
      // already been read.
      if (map_.width > 0) Fail("a second \"size\" line");
      map_.width = Integer(t[1].text, "the width");
      map_.height = Integer(t[2].text, "the height");
      if (map_.width < 1 || map_.height < 1 || map_.width > kMaxSide || map_.height > kMaxSide)
        Fail("the size must be 1 to " + std::to_string(kMaxSide) + " tiles each way");
    } else if (k == "tileset") {
      Expect(t, 2, "tileset <name>");
      if (!map_.tileset.empty()) Fail("a second \"tileset\" line");
      for (char c : t[1].text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
          Fail("a tileset name uses only a-z, 0-9 and _");
      map_.tileset = t[1].text;
    } else if (k == "corner") {
      Expect(t, 4, "corner <0-3> <x> <y>");
      int32_t i = Integer(t[1].text, "the corner");
      if (i < 0 || i > 3) Fail("corners are numbered 0 to 3");
      if (map_.corners[static_cast<size_t>(i)]) Fail("corner " + t[1].text + " is given twice");
      // Only stored here, since the size line may come later. Finish() tests the position and uses
      // the line remembered below for its message.
      map_.corners[static_cast<size_t>(i)] =
          Vec2{Number(t[2].text, "the x"), Number(t[3].text, "the y")};
      cornerLines_[static_cast<size_t>(i)] = line_;
    } else if (k == "boss") {
      Expect(t, 2, "boss \"<name>\"");
      if (!map_.boss.empty()) Fail("a second \"boss\" line");
      // The areas have not been read yet, so whether this name is one of them is settled in
      // Finish().
      map_.boss = t[1].text;
      bossLine_ = line_;
    } else if (k == "legend") {
      Expect(t, 1, "legend");
      section_ = Section::Legend;
    } else if (k == "grid") {
      Fail("the grid needs a legend before it");
    } else {
      Fail("unknown keyword \"" + k + "\"");
    }
  }

  // ---- legend ----

  void LegendLine(const std::vector<Token>& t) {
    // A lone "grid" ends the legend. It cannot be mistaken for an entry, which has three words.
    if (t.size() == 1 && !t[0].quoted && t[0].text == "grid") {
      // This check lets the later sections use the stage, width, height and tileset without
      // testing them again.
      if (!haveStage_ || map_.width == 0 || map_.tileset.empty())
        Fail("\"stage\", \"size\" and \"tileset\" must come before the grid");
      if (map_.legend.empty()) Fail("the legend is empty");
      map_.tiles = TileMap(map_.width, map_.height);
      section_ = Section::Grid;
      return;
    }
    if (t.size() != 3 || t[0].quoted || t[1].quoted || t[2].quoted)
      Fail("expected \"<character> <tile kind> open|blocked\" or \"grid\"");
    if (t[0].text.size() != 1) Fail("a legend symbol is one character, not \"" + t[0].text + "\"");
    char c = t[0].text[0];
    if (c == ';') Fail("\";\" starts a comment and cannot be a tile");
    // Excludes the space (0x20) and control characters, so a blank inside a grid row is reported
    // as an unknown tile.
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
      Fail("a legend symbol must be a printable ASCII character");
    for (const MapLegendEntry& e : map_.legend)
      if (e.symbol == c) Fail(std::string("the symbol '") + c + "' is defined twice");
    auto kind = TileKindFromName(t[1].text);
    if (!kind) Fail("unknown tile kind \"" + t[1].text + "\"");
    // Needs no initial value: the last branch below calls Fail, which does not return.
    bool blocked;
    if (t[2].text == "open")
      blocked = false;
    else if (t[2].text == "blocked")
      blocked = true;
    else
      Fail("a tile is \"open\" or \"blocked\", not \"" + t[2].text + "\"");
    map_.legend.push_back({c, *kind, blocked});
  }

  // ---- grid ----

  void GridLine(std::string_view raw) {
    // The closing line may be indented, while a tile row is taken exactly as written. An empty
    // line inside the grid counts as a row of the wrong width.
    if (Trim(raw) == "end") {
      if (row_ != map_.height)
        Fail("the grid has " + std::to_string(row_) + " rows, the map is " +
             std::to_string(map_.height) + " tall");
      section_ = Section::Objects;
      return;
    }
    if (row_ >= map_.height)
      Fail("the grid has more than " + std::to_string(map_.height) + " rows");
    if (static_cast<int32_t>(raw.size()) != map_.width)
      Fail("grid row " + std::to_string(row_ + 1) + " has " + std::to_string(raw.size()) +
           " tiles, the map is " + std::to_string(map_.width) + " wide");
    for (int32_t col = 0; col < map_.width; ++col) {
      char c = raw[static_cast<size_t>(col)];
      const MapLegendEntry* e = nullptr;
      // Symbols are unique in the legend, so at most one entry matches and the loop needs no early
      // exit.
      for (const MapLegendEntry& l : map_.legend)
        if (l.symbol == c) e = &l;
      if (!e)
        Fail(std::string("unknown tile character '") + c + "' in column " +
             std::to_string(col + 1) + " (not in the legend)");
      // The first grid line is row 0, the top of the map. In map units the cell at column 2 of the
      // third line is (2, 2), covering x 2 to 3 and y -3 to -2.
      map_.tiles.SetTile({col, row_}, static_cast<int32_t>(e->kind), e->blocked);
    }
    ++row_;
  }

  // ---- objects ----

  void ObjectLine(const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    if (t[0].quoted) Fail("a line must start with a keyword");
    if (k == "area") {
      AreaLine(t);
    } else if (k == "point") {
      PointLine(t);
    } else if (k == "hidden") {
      Expect(t, 1, "hidden");
      // Changes the area read last, like patrol and arrow. These lines may follow their area in
      // any order.
      LastArea("hidden").hidden = true;
    } else if (k == "patrol") {
      PatrolLine(t);
    } else if (k == "arrow") {
      ArrowLine(t);
    } else if (k == "stage" || k == "size" || k == "tileset" || k == "corner" || k == "boss" ||
               k == "legend" || k == "grid") {
      Fail("\"" + k + "\" belongs before the grid");
    } else {
      Fail("unknown keyword \"" + k + "\"");
    }
  }

  // Areas and points share one table of names. emplace leaves an existing entry alone, so the
  // message can give the first line, and a repeat passes only if both the old and the new use
  // allow it.
  void ClaimName(const std::string& name, bool mayRepeat) {
    auto [it, fresh] = names_.emplace(name, NameUse{line_, mayRepeat});
    if (!fresh && !(mayRepeat && it->second.mayRepeat))
      Fail("duplicate object name " + Quoted(name) + " (first on line " +
           std::to_string(it->second.line) + ")");
  }

  void AreaLine(const std::vector<Token>& t) {
    Expect(t, 6, "area \"<name>\" <left> <top> <width> <height>");
    const std::string& name = t[1].text;
    auto trigger = ParseTriggerName(name);
    if (!trigger) Fail("unknown trigger name " + Quoted(name));
    // ParseTriggerName accepts any plainly written gate number, so the stage it leads to is
    // checked here.
    if (trigger->kind == TriggerKind::Gate && !StageExists(trigger->number))
      Fail(Quoted(name) + " leads to stage " + std::to_string(trigger->number) +
           ", which does not exist");
    if (trigger->kind == TriggerKind::Gate && trigger->number == map_.stage)
      Fail(Quoted(name) + " leads to its own stage");
    float left = Number(t[2].text, "the left edge"), top = Number(t[3].text, "the top edge");
    float w = Number(t[4].text, "the width"), h = Number(t[5].text, "the height");
    if (w <= 0 || h <= 0) Fail("an area needs a width and a height above 0");
    // The file gives the top left corner and the size, while Rect takes left, bottom, right, top.
    // With y negative downward, "2 -3 4 1" becomes {2, -4, 6, -3}.
    Rect r{left, top - h, left + w, top};
    if (!Inside(r)) Fail("the area " + Quoted(name) + " reaches outside the map");
    // Claimed only after the other checks, so an area with several faults reports those before a
    // duplicate name.
    ClaimName(name, TriggerMayRepeat(trigger->kind));
    MapArea a;
    a.name = name;
    a.trigger = *trigger;
    a.rect = r;
    a.line = line_;
    map_.areas.push_back(std::move(a));
    lastWasArea_ = true;
  }

  void PointLine(const std::vector<Token>& t) {
    Expect(t, 4, "point \"<name>\" <x> <y>");
    const std::string& name = t[1].text;
    if (name.empty()) Fail("a point needs a name");
    if (ParseTriggerName(name)) Fail("the point " + Quoted(name) + " takes a trigger's name");
    // Matches the word anywhere in the name, with this capitalisation: "Old Boss Camp" is refused
    // as well.
    if (name.find("Boss") != std::string::npos)
      Fail("the point " + Quoted(name) + " would be taken for the stage boss");
    Vec2 p{Number(t[2].text, "the x"), Number(t[3].text, "the y")};
    if (!Inside(p)) Fail("the point " + Quoted(name) + " lies outside the map");
    ClaimName(name, PointMayRepeat(name));
    map_.points.push_back({name, p, line_});
    // Ends the run of lines that belong to the previous area. A hidden, patrol or arrow line after
    // a point is an error rather than a change to an earlier area.
    lastWasArea_ = false;
  }

  // The reference points into map_.areas and is valid only until the next area is added, so
  // callers use it within their own line.
  MapArea& LastArea(std::string_view what) {
    if (!lastWasArea_ || map_.areas.empty())
      Fail("\"" + std::string(what) + "\" must follow the area it belongs to");
    return map_.areas.back();
  }

  // key=value words after the keyword.
  std::map<std::string, std::string> Options(const std::vector<Token>& t,
                                             std::initializer_list<std::string_view> keys) const {
    std::map<std::string, std::string> out;
    for (size_t i = 1; i < t.size(); ++i) {
      if (t[i].quoted) Fail("expected key=value, not a quoted name");
      // Splits at the first equals sign, so a value may contain further ones. Blanks end a word,
      // so neither key nor value can contain any.
      size_t eq = t[i].text.find('=');
      if (eq == std::string::npos) Fail("expected key=value, not \"" + t[i].text + "\"");
      std::string key = t[i].text.substr(0, eq);
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        Fail("unknown setting \"" + key + "\" of \"" + t[0].text + "\"");
      if (!out.emplace(key, t[i].text.substr(eq + 1)).second)
        Fail("the setting \"" + key + "\" is given twice");
    }
    return out;
  }

  void PatrolLine(const std::vector<Token>& t) {
    MapArea& a = LastArea("patrol");
    if (a.patrol) Fail("a second \"patrol\" line for " + Quoted(a.name));
    // Only the path is required. Other settings left out keep the MapPatrol defaults: wait 1, move
    // 1, ping-pong.
    auto o = Options(t, {"path", "wait", "move", "wrap"});
    MapPatrol p;
    if (!o.contains("path")) Fail("a patrol needs path=x,y;x,y...");
    std::string_view path = o["path"];
    while (!path.empty()) {
      size_t semi = path.find(';');
      p.path.push_back(Pair(path.substr(0, semi), "a patrol point"));
      // The last point has no semicolon after it. If one is written anyway, the rest is empty and
      // the loop ends without adding a point.
      if (semi == std::string_view::npos) break;
      path.remove_prefix(semi + 1);
    }
    // Reached with "path=" and nothing after it.
    if (p.path.empty()) Fail("a patrol needs at least one point");
    if (o.contains("wait")) p.waitingTime = Number(o["wait"], "the wait");
    if (o.contains("move")) p.movingTime = Number(o["move"], "the move time");
    if (p.waitingTime < 0 || p.movingTime <= 0)
      Fail("a patrol waits 0 s or more and moves for more than 0 s");
    if (o.contains("wrap")) {
      const std::string& w = o["wrap"];
      if (w == "loop")
        p.wrapMode = 1;
      else if (w == "pingpong")
        p.wrapMode = 2;
      else if (w == "once")
        p.wrapMode = 0;
      else
        Fail("wrap is loop, pingpong or once, not \"" + w + "\"");
    }
    // Offsets count from the start position, so each one shifts the whole rectangle, not just its
    // centre. An area spanning x 2 to 6 with offset 5,0 would reach x = 11 and fail on a map 10
    // wide.
    for (Vec2 d : p.path)
      if (!Inside(
              Rect{a.rect.left + d.x, a.rect.bottom + d.y, a.rect.right + d.x, a.rect.top + d.y}))
        Fail("the patrol of " + Quoted(a.name) + " leaves the map");
    a.patrol = std::move(p);
  }

  void ArrowLine(const std::vector<Token>& t) {
    MapArea& a = LastArea("arrow");
    // Tested through the optional, because an arrow line without settings is valid and gives step
    // 0 and offset 0,0.3.
    if (a.arrow) Fail("a second \"arrow\" line for " + Quoted(a.name));
    auto o = Options(t, {"step", "offset"});
    MapArrow arrow;
    if (o.contains("step")) arrow.step = Integer(o["step"], "the step");
    if (arrow.step < 0) Fail("an arrow step is 0 or more");
    if (o.contains("offset")) arrow.offset = Pair(o["offset"], "the offset");
    a.arrow = arrow;
  }

  // Strict comparisons: a point exactly on the map's edge is outside.
  bool Inside(Vec2 p) const {
    return p.x > 0 && p.y < 0 && p.x < static_cast<float>(map_.width) &&
           p.y > -static_cast<float>(map_.height);
  }
  // Edges are included here, so an area may lie flush against the border or cover the whole map.
  bool Inside(const Rect& r) const {
    return r.left >= 0 && r.top <= 0 && r.right <= static_cast<float>(map_.width) &&
           r.bottom >= -static_cast<float>(map_.height);
  }

  // Runs after every line has been read. FailAt names the remembered line, because line_ is
  // already 0 by now.
  void Finish() {
    for (size_t i = 0; i < 4; ++i)
      if (map_.corners[i] && !Inside(*map_.corners[i]))
        FailAt(cornerLines_[i], "corner " + std::to_string(i) + " lies outside the map");
    // A map without a boss name skips this. Otherwise the name must match an area exactly, and
    // that area must be a Boss trigger.
    if (!map_.boss.empty()) {
      const MapArea* b = map_.FindArea(map_.boss);
      if (!b || b->trigger.kind != TriggerKind::Boss)
        FailAt(bossLine_,
               "the stage boss " + Quoted(map_.boss) + " is not a boss area of this map");
    }
  }

  // The first use of a name: the line shown in the duplicate message and whether that use allowed
  // repeats.
  struct NameUse {
    int32_t line;
    bool mayRepeat;
  };

  std::string file_;
  // Views into the text given to the constructor. The map itself holds copies and does not depend
  // on them.
  std::vector<std::string_view> lines_;
  // Counted from 1 while reading, and 0 for faults of the whole file.
  int32_t line_ = 0;
  Section section_ = Section::Header;
  StageMap map_;
  bool haveStage_ = false;
  // The next grid row to fill, and so also the number of rows read so far.
  int32_t row_ = 0;
  bool lastWasArea_ = false;
  std::array<int32_t, 4> cornerLines_{};
  int32_t bossLine_ = 0;
  std::map<std::string, NameUse, std::less<>> names_;
};

std::string ErrorText(const std::string& file, int32_t line, const std::string& message) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

}  // namespace

std::string_view TileKindName(TileKind kind) {
  auto i = static_cast<size_t>(kind);
  // Count and any other value outside the list give "?". A negative value becomes a very large
  // size_t and takes the same path.
  return i < std::size(kKindNames) ? kKindNames[i] : std::string_view("?");
}

// The match is exact and in lower case, as in the list. The index found is the enum value.
std::optional<TileKind> TileKindFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKindNames); ++i)
    if (kKindNames[i] == name) return static_cast<TileKind>(i);
  return std::nullopt;
}

std::string TileSpriteName(std::string_view tileset, TileKind kind) {
  return "tile_" + std::string(tileset) + "_" + std::string(TileKindName(kind));
}

bool StageMap::IsWalkable(Vec2 p, Vec2 halfSize) const {
  Rect box = Rect::FromCenter(p, halfSize * 2);
  if (box.left < 0 || box.top > 0 || box.right > static_cast<float>(width) ||
      box.bottom < -static_cast<float>(height))
    return false;
  return !tiles.OverlapsBlocked(p, halfSize);
}

// Names that may repeat, such as zones, give the first one in file order; AreasOf finds them all.
// The pointers these lookups return refer into this map's areas and end with it.
const MapArea* StageMap::FindArea(std::string_view name) const {
  for (const MapArea& a : areas)
    if (a.name == name) return &a;
  return nullptr;
}

std::vector<const MapArea*> StageMap::AreasOf(TriggerKind kind) const {
  std::vector<const MapArea*> out;
  for (const MapArea& a : areas)
    if (a.trigger.kind == kind) out.push_back(&a);
  return out;
}

const MapArea* StageMap::GateTo(int32_t target) const {
  for (const MapArea& a : areas)
    if (a.trigger.kind == TriggerKind::Gate && a.trigger.number == target) return &a;
  return nullptr;
}

MapError::MapError(const std::string& file, int32_t line, const std::string& message)
    : std::runtime_error(ErrorText(file, line, message)),
      file_(file),
      line_(line),
      message_(message) {}

// The Parser and its views end with this statement, so the text only has to last for the call.
StageMap ParseStageMap(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Run();
}

StageMap LoadStageMap(const std::filesystem::path& file, const std::string& displayName) {
  const std::string name = displayName.empty() ? file.string() : displayName;
  // Binary mode passes the bytes through unchanged; the parser removes the carriage returns
  // itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MapError(name, 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string lives until the parse returns, which the parser's views require. An empty
  // file gets this far and fails for its missing stage line.
  return ParseStageMap(text.str(), name);
}

std::filesystem::path StageMapPath(int32_t stage, const std::filesystem::path& assetsDir) {
  return assetsDir / "maps" / ("stage_" + std::to_string(stage) + ".map");
}

StageMap LoadStageMap(int32_t stage, const std::filesystem::path& assetsDir) {
  // Messages show this short name with forward slashes, whatever the content folder or platform.
  const std::string name = "maps/stage_" + std::to_string(stage) + ".map";
  StageMap map = LoadStageMap(StageMapPath(stage, assetsDir), name);
  // The stage number is given in both the file name and the text. This catches a map copied to
  // another stage's name with its stage line unchanged.
  if (map.stage != stage)
    throw MapError(name, 0, "holds the map of stage " + std::to_string(map.stage));
  return map;
}

StageMap LoadStageMap(int32_t stage) { return LoadStageMap(stage, AssetsDir()); }

}  // namespace mk
