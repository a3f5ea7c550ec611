/*
 * Breaks runs of text into lines no wider than a limit, using the caller's measuring function.
 * Wrapper decodes the runs into one flat list of glyphs, so a word may span several runs.
 * SplitWords groups the glyphs, Run places the words greedily as glyph ranges, and MakeLine turns
 * the ranges back into text pieces by run.
 */
#include "engine/sdl/text_layout.h"

namespace mk {
namespace {

struct Glyph {
  size_t run;
  size_t begin, length;  // bytes within runs[run].text
  char32_t code;
};

// Characters that must not begin a line (they close what came before).
bool IsClosingPunctuation(char32_t c) {
  switch (c) {
    case '.':
    case ',':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case ':':
    case ';':
    case '%':
    case U'\u3001':
    case U'\u3002':
    case U'\uFF01':
    case U'\uFF09':
    case U'\uFF0C':
    case U'\uFF0E':
    case U'\uFF1F':
    case U'\u300D':
    case U'\u300F':
      return true;
    default:
      return false;
  }
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// A word with the spaces after it; glyph indices [begin, end), spaces [end, spaceEnd).
struct Word {
  size_t begin, end, spaceEnd;
  bool hardBreak = false;  // a line feed follows
};

// Keeps references to the runs and the measuring function, so both must outlive it.
class Wrapper {
 public:
  Wrapper(const std::vector<TextRun>& runs, const MeasureText& measure)
      : runs_(runs), measure_(measure) {
    for (size_t r = 0; r < runs.size(); ++r) {
      const std::string& t = runs[r].text;
      size_t i = 0;
      while (i < t.size()) {
        const size_t at = i;
        const char32_t c = NextCodePoint(t, i);
        glyphs_.push_back({r, at, i - at, c});
      }
    }
  }

  // Spaces after a word stay pending until the next word lands on the same line, so a wrap drops
  // them. With characters 10 wide and a limit of 50, "abc de" needs 30 + 10 + 20 = 60 and becomes
  // "abc" and "de". A limit of 0 or less leaves only line feeds to break lines.
  std::vector<TextLine> Run(float maxWidth) {
    const std::vector<Word> words = SplitWords();
    std::vector<TextLine> lines;
    std::vector<std::pair<size_t, size_t>> spans;  // glyph ranges on the current line
    float width = 0, pendingSpace = 0;
    size_t pendingFrom = 0, pendingTo = 0;
    bool lineHasWord = false;
    auto finishLine = [&] {
      lines.push_back(MakeLine(spans));
      spans.clear();
      width = 0;
      pendingSpace = 0;
      lineHasWord = false;
    };
    for (const Word& w : words) {
      const float ww = Width(w.begin, w.end);
      if (lineHasWord && maxWidth > 0 && width + pendingSpace + ww > maxWidth) finishLine();
      if (lineHasWord && pendingTo > pendingFrom) {
        spans.push_back({pendingFrom, pendingTo});
        width += pendingSpace;
      }
      if (maxWidth > 0 && ww > maxWidth) {
        // Too wide for any line: cut it between characters.
        size_t from = w.begin;
        while (from < w.end) {
          // Starting with one character keeps the loop moving even when that character alone is
          // too wide. Twelve characters of width 10 under a limit of 50 are cut into 5, 5 and 2,
          // and the next word may follow the last 2.
          size_t to = from + 1;
          while (to < w.end && width + Width(from, to + 1) <= maxWidth) ++to;
          if (lineHasWord && width + Width(from, to) > maxWidth) {
            finishLine();
            continue;
          }
          spans.push_back({from, to});
          width += Width(from, to);
          lineHasWord = true;
          from = to;
          if (from < w.end) finishLine();
        }
      } else {
        spans.push_back({w.begin, w.end});
        width += ww;
        lineHasWord = true;
      }
      pendingFrom = w.end;
      pendingTo = w.spaceEnd;
      pendingSpace = Width(w.end, w.spaceEnd);
      // A line feed ends the line even when it is empty, so "a\n\nb" gives three lines. Spaces
      // before it are kept.
      if (w.hardBreak) {
        if (pendingTo > pendingFrom) spans.push_back({pendingFrom, pendingTo});
        finishLine();
        pendingFrom = pendingTo = 0;
      }
    }
    // Empty input still gives one empty line, while a line feed at the very end adds none.
    // Trailing spaces of the last line survive only without a width limit.
    if (lineHasWord || !spans.empty() || lines.empty()) {
      if (maxWidth <= 0 && pendingTo > pendingFrom) spans.push_back({pendingFrom, pendingTo});
      lines.push_back(MakeLine(spans));
    }
    return lines;
  }

 private:
  std::vector<Word> SplitWords() const {
    std::vector<Word> words;
    size_t i = 0;
    const size_t n = glyphs_.size();
    while (i < n) {
      // Each pass consumes at least one glyph. Leading spaces form an empty word with spaces after
      // it, which is how they keep their width on the line.
      Word w{i, i, i};
      // The word: up to a space, a line feed, or a break between wide characters.
      while (i < n && !IsSpace(glyphs_[i].code) && glyphs_[i].code != '\n') {
        ++i;
        // Hangul, kana and ideographs may break without a space, so three syllables make three
        // words; a full-width "！" stays with the syllable before it.
        if (i < n && IsWideCharacter(glyphs_[i - 1].code) && IsWideCharacter(glyphs_[i].code) &&
            !IsClosingPunctuation(glyphs_[i].code))
          break;
      }
      w.end = i;
      while (i < n && IsSpace(glyphs_[i].code)) ++i;
      w.spaceEnd = i;
      // The line feed belongs to no glyph range, so it never reaches a piece.
      if (i < n && glyphs_[i].code == '\n') {
        w.hardBreak = true;
        ++i;
      }
      words.push_back(w);
    }
    return words;
  }

  // Width of glyphs [from, to), measured piece by piece (one piece per run).
  float Width(size_t from, size_t to) const {
    float w = 0;
    while (from < to) {
      const size_t run = glyphs_[from].run;
      size_t end = from;
      while (end < to && glyphs_[end].run == run) ++end;
      const size_t begin = glyphs_[from].begin;
      // A run's glyphs lie next to each other in its text, so the stretch is measured as one
      // string.
      const size_t bytes = glyphs_[end - 1].begin + glyphs_[end - 1].length - begin;
      w += measure_(std::string_view(runs_[run].text).substr(begin, bytes), runs_[run]);
      from = end;
    }
    return w;
  }

  TextLine MakeLine(const std::vector<std::pair<size_t, size_t>>& spans) const {
    TextLine line;
    for (auto [from, to] : spans) {
      for (size_t g = from; g < to; ++g) {
        const Glyph& gl = glyphs_[g];
        if (line.pieces.empty() || line.pieces.back().run != gl.run)
          line.pieces.push_back({std::string(), gl.run});
        line.pieces.back().text.append(runs_[gl.run].text, gl.begin, gl.length);
      }
    }
    // Measured again on the joined pieces, since widths added word by word can differ from that of
    // the whole text.
    for (const TextPiece& p : line.pieces) line.width += measure_(p.text, runs_[p.run]);
    return line;
  }

  const std::vector<TextRun>& runs_;
  const MeasureText& measure_;
  std::vector<Glyph> glyphs_;
};

}  // namespace

// Decodes one UTF-8 character at i, which must be inside s, and moves i past it. E2 82 AC gives
// 0x02, 0x82, then 0x20AC, and i grows by 3. Malformed input yields U+FFFD and skips a single
// byte, so decoding always advances and can pick up at the next good character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return U'\uFFFD';
  }
  // i + extra is the index of the character's last byte.
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
    ++i;
    return U'\uFFFD';
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
         (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3130 && c <= 0x318F) ||  // Hangul compatibility jamo
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK ideographs
         (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0xFF01 && c <= 0xFF60);    // full-width forms
}

std::vector<TextLine> WrapText(const std::vector<TextRun>& runs, float maxWidth, int maxLines,
                               const MeasureText& measure) {
  // The whole text is wrapped before lines beyond maxLines are dropped, with no mark of the cut; 0
  // or less means no limit.
  std::vector<TextLine> lines = Wrapper(runs, measure).Run(maxWidth);
  if (maxLines > 0 && lines.size() > static_cast<size_t>(maxLines))
    lines.resize(static_cast<size_t>(maxLines));
  return lines;
}

}  // namespace mk
