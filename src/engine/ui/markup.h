#pragma once
// Inline markup of label text: colour codes "[rrggbb]" and "[rrggbbaa]", "[-]" back to the
// previous colour, and the style pairs [b] [/b], [i] [/i], [u] [/u], [s] [/s], [sub] [/sub],
// [sup] [/sup]. Anything else in brackets is plain text ("Hunter [Hard]" keeps its brackets).
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace mk {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false, italic = false, underline = false, strike = false;
  bool sub = false, sup = false;
};

// The text as it reads on screen, tags removed.
std::string StripMarkup(std::string_view text);
// Runs of text with their colour and style; `base` is the colour before any code.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base = {});

}  // namespace mk
