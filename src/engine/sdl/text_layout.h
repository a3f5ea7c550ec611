#pragma once
// Breaking label text into lines, independent of the font: runs of marked-up text are split at
// spaces, at line feeds and between two Hangul syllables (or other wide characters), then filled
// greedily into lines no wider than the wrap width. A word wider than a whole line is cut between
// characters. Widths come from a measuring function, so the same code serves the real font and the
// tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/markup.h"

namespace mk {

// Part of one run that sits on one line.
struct TextPiece {
  std::string text;
  size_t run = 0;  // index into the runs given to WrapText
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
};

using MeasureText = std::function<float(std::string_view text, const TextRun& run)>;

// maxWidth <= 0: no wrapping (line feeds still break). maxLines > 0 keeps that many lines.
std::vector<TextLine> WrapText(const std::vector<TextRun>& runs, float maxWidth, int maxLines,
                               const MeasureText& measure);

// Decodes one UTF-8 code point at text[i], advancing i; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);
// Hangul syllables and jamo, CJK ideographs, kana and full-width forms: text that may break between
// any two such characters.
bool IsWideCharacter(char32_t c);

}  // namespace mk
