#include "engine/sdl/text_layout.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

// Latin letters and spaces 10 units, wide characters 20: easy sums.
float FakeWidth(std::string_view text, const TextRun&) {
  float w = 0;
  size_t i = 0;
  while (i < text.size()) w += IsWideCharacter(NextCodePoint(text, i)) ? 20.0f : 10.0f;
  return w;
}

std::vector<std::string> Lines(std::string_view text, float width, int maxLines = 0) {
  const auto runs = ParseMarkup(text);
  std::vector<std::string> out;
  for (const TextLine& l : WrapText(runs, width, maxLines, FakeWidth)) {
    std::string s;
    for (const TextPiece& p : l.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

using V = std::vector<std::string>;

TEST(TextLayout, BreaksAtSpacesBetweenHangulSyllablesAndAtLineFeeds) {
  struct Case {
    const char* text;
    float width;
    V lines;
  };
  const Case cases[] = {
      {"gold and glory", 0, {"gold and glory"}},      // no width: one line
      {"gold and glory", 90, {"gold and", "glory"}},  // the space at the break is dropped
      {"gold and glory", 80, {"gold and", "glory"}},  // exactly full fits
      {"gold and glory", 70, {"gold", "and", "glory"}},
      {"가나다라마바", 60, {"가나다", "라마바"}},  // between any two syllables
      {"가나다라마바", 70, {"가나다", "라마바"}},
      {"골드가 부족합니다", 100, {"골드가 부", "족합니다"}},    // syllables fill the line
      {"골드가 부족합니다", 80, {"골드가", "부족합니", "다"}},  // the space at the break goes
      {"가나다.", 60, {"가나", "다."}},                         // a full stop never starts a line
      {"HP 가나다", 80, {"HP 가나", "다"}},
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // a word wider than a line is cut
      {"one\ntwo three", 0, {"one", "two three"}},
      {"one\n\nthree", 100, {"one", "", "three"}},
      {"", 50, {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, ColourRunsSurviveTheBreaks) {
  const auto runs = ParseMarkup("[ff0000]red words[-] then white", Color{1, 1, 1, 1});
  const auto lines = WrapText(runs, 100, 0, FakeWidth);
  ASSERT_EQ(lines.size(), 2u);  // "red words" / "then white"
  ASSERT_FALSE(lines[0].pieces.empty());
  EXPECT_EQ(lines[0].pieces[0].text, "red words");
  EXPECT_EQ(runs[lines[0].pieces[0].run].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(lines[1].pieces[0].text, "then white");
  EXPECT_EQ(runs[lines[1].pieces[0].run].color, (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(lines[0].width, 90);
  // A word split over two colours stays one word.
  EXPECT_EQ(Lines("[ffcc00]12[-]% up", 40), (V{"12%", "up"}));
}

TEST(TextLayout, MaxLinesKeepsTheFirstLines) { EXPECT_EQ(Lines("a b c d", 10, 2), (V{"a", "b"})); }

TEST(TextLayout, DecodesUtf8AndSurvivesBrokenBytes) {
  const std::string s = "A\xea\xb0\x80\xff\xe2\x82";  // 'A', U+AC00, a stray byte, a cut sequence
  size_t i = 0;
  EXPECT_EQ(NextCodePoint(s, i), U'A');
  EXPECT_EQ(NextCodePoint(s, i), U'\uAC00');
  EXPECT_EQ(NextCodePoint(s, i), U'\uFFFD');
  EXPECT_EQ(NextCodePoint(s, i), U'\uFFFD');
  while (i < s.size()) NextCodePoint(s, i);
  EXPECT_EQ(i, s.size());
  EXPECT_TRUE(IsWideCharacter(U'\uD7A3'));
  EXPECT_FALSE(IsWideCharacter(U'z'));
}

}  // namespace
}  // namespace mk
