/*
 * Turns a sprite name into a picture by asking a fixed list of drawers, and finds the art file
 * that can take the generator's place. Knows and Generate walk the same list in the same order, so
 * a name that passes the first is drawn by the second rather than replaced by the placeholder.
 * Families collects the drawers' name lists once, and FindFamily searches that result. The art
 * namespace adds helpers that read and write numbered names, and a small pixel font that DrawGlyph
 * plots onto a Canvas.
 */
#include "engine/art/sprite_generator.h"

#include <array>
#include <system_error>

#include "engine/art/art_detail.h"
#include "engine/assets.h"

namespace mk {
namespace {

// The order is a precedence: when two drawers know a name, the earlier one draws it. The array
// size must match the number of entries, since a size left too large would fill the rest with null
// pointers that the loops dereference.
const std::array<const art::Drawer*, 9>& Drawers() {
  static const std::array<const art::Drawer*, 9> kDrawers = {
      &art::kGearDrawer,      &art::kIconDrawer,    &art::kTokenDrawer,
      &art::kCharacterDrawer, &art::kMonsterDrawer, &art::kWorldDrawer,
      &art::kFxDrawer,        &art::kUiDrawer,      &art::kWorldMapDrawer};
  return kDrawers;
}

}  // namespace

bool SpriteGenerator::Knows(std::string_view name) const {
  for (const art::Drawer* d : Drawers())
    if (d->knows(name)) return true;
  return false;
}

// A drawer is asked to draw only after it has claimed the name.
Image SpriteGenerator::Generate(std::string_view name) const {
  for (const art::Drawer* d : Drawers())
    if (d->knows(name)) return d->draw(name);
  return UnknownPlaceholder();
}

Image SpriteGenerator::UnknownPlaceholder() {
  // Loud on purpose: a missing picture should be noticed, not blend in.
  Image img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Integer division groups pixels into 4x4 cells, and the parity of the cell sum picks the
      // colour: (3, 0) gives 0 and is magenta, (4, 0) gives 1 and is dark, (4, 4) gives 2 and is
      // magenta again.
      const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
      img.Set(x, y, magenta ? Rgba{255, 0, 255, 255} : Rgba{24, 0, 24, 255});
    }
  return img;
}

const std::vector<SpriteFamily>& SpriteGenerator::Families() {
  // Built on the first call and constant afterwards, so references and the pointers from
  // FindFamily stay valid while the program runs.
  static const std::vector<SpriteFamily> kFamilies = [] {
    std::vector<SpriteFamily> out;
    for (const art::Drawer* d : Drawers()) d->list(out);
    return out;
  }();
  return kFamilies;
}

// Exact match on the id; the first family wins if an id occurs twice. The result points into the
// shared list, so the caller must not delete it.
const SpriteFamily* SpriteGenerator::FindFamily(std::string_view id) {
  for (const SpriteFamily& f : Families())
    if (f.id == id) return &f;
  return nullptr;
}

bool IsNineSliced(std::string_view name) { return art::IsFrameOrButton(name); }

bool IsSafeSpriteName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  // Plain range tests keep the answer independent of the locale, and the bytes of non-ASCII UTF-8
  // characters fail them.
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.' || c == ' ' || c == '(' || c == ')';
    if (!ok) return false;
  }
  // Single dots inside a name pass, as in "a.b", but "a..b" is refused although each of its
  // characters is allowed.
  return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> FindArtFile(std::string_view name,
                                                 const std::filesystem::path& root) {
  // Must come before the path is built: appending an absolute path with operator/ would discard
  // the root.
  if (!IsSafeSpriteName(name)) return std::nullopt;
  // The suffix is added as text because a name may contain dots: "a.b" becomes "a.b.png", where
  // replacing the extension would lose the "b".
  std::filesystem::path p = root / (std::string(name) + ".png");
  // With an error code the check does not throw on a file system error; it returns false, which
  // reads as having no art file.
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

std::optional<std::filesystem::path> FindArtFile(std::string_view name) {
  return FindArtFile(name, AssetsDir() / "art");
}

namespace art {

// Accepts digits only, with no sign or space; leading zeros are fine, so "007" gives 7. On failure
// `out` keeps its old value.
bool ParseInt(std::string_view s, int& out) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop needs no overflow
  // check.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// A positive `digits` demands exactly that many after the prefix; zero or less leaves the length
// to ParseInt, which takes one to nine. With prefix "x" and digits 2, "x07" gives 7 while "x7"
// fails.
bool ParseNumbered(std::string_view name, std::string_view prefix, int digits, int& out) {
  if (!StartsWith(name, prefix)) return false;
  const std::string_view rest = name.substr(prefix.size());
  if (digits > 0 && static_cast<int>(rest.size()) != digits) return false;
  return ParseInt(rest, out);
}

// Pads but never cuts: Pad(7, 3) is "007" and Pad(1234, 3) stays "1234".
std::string Pad(int value, int digits) {
  std::string s = std::to_string(value);
  while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
  return s;
}

namespace {
// 5x7 capitals and digits, one string per row, '#' set.
struct Glyph {
  char ch;
  // Rows of one glyph must be equally long, because GlyphWidth measures only the first. All seven
  // must be present, as DrawGlyph reads each one without a null check.
  const char* rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"###", " # ", " # ", " # ", " # ", " # ", "###"}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "#  # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {" # ", "## ", " # ", " # ", " # ", " # ", "###"}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'!', {"#", "#", "#", "#", "#", " ", "#"}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
};

const Glyph* FindGlyph(char ch) {
  // The table holds capitals only, so small letters share their shapes.
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}
}  // namespace

// Width in font columns before scaling, so a caller that draws at scale 2 must double it. A
// character without a glyph, such as a space, counts as 3 columns and leaves a gap.
int GlyphWidth(char ch) {
  const Glyph* g = FindGlyph(ch);
  return g ? static_cast<int>(std::char_traits<char>::length(g->rows[0])) : 3;
}

// (x, y) is the top-left corner, and each set cell becomes a scale x scale block. At (10, 20) with
// scale 2, the cell in row 1, column 3 covers x 16 to 17 and y 22 to 23. Unset cells are not
// plotted, so the background stays.
void DrawGlyph(Canvas& c, char ch, int x, int y, int scale, int ramp, int level) {
  const Glyph* g = FindGlyph(ch);
  if (!g) return;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; g->rows[row][col] != '\0'; ++col)
      if (g->rows[row][col] == '#')
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx)
            c.Plot(x + col * scale + sx, y + row * scale + sy, ramp, level);
}

}  // namespace art
}  // namespace mk
