/*
 * Lays sprites out row by row in equal cells sized for the widest and the tallest sprite, each one
 * centred over a checkerboard.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace mk {

Image ContactSheet(const std::vector<Image>& sprites, ContactSheetOptions options) {
  int cellW = 1, cellH = 1;
  for (const Image& s : sprites) {
    cellW = std::max(cellW, s.width());
    cellH = std::max(cellH, s.height());
  }
  int scale = options.scale;
  // With no scale given, narrow cells are enlarged more: a width of 32 gives 3, 96 gives 2 and 97
  // gives 1.
  if (scale <= 0) scale = cellW <= 32 ? 3 : (cellW <= 96 ? 2 : 1);
  // At least one column even for an empty list, because columns is a divisor below.
  const int columns = std::max(1, std::min(options.columns, static_cast<int>(sprites.size())));
  // Rounds up: 9 sprites in 8 columns take (9 + 7) / 8 = 2 rows.
  const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
  const int gap = 4;
  const int cw = cellW * scale + gap, ch = cellH * scale + gap;
  // A two-tone checker shows transparency without fighting the sprites' colours.
  Image sheet(columns * cw + gap, std::max(1, rows) * ch + gap, Rgba{40, 42, 52, 255});
  for (size_t i = 0; i < sprites.size(); ++i) {
    const int ox = gap + static_cast<int>(i % static_cast<size_t>(columns)) * cw;
    const int oy = gap + static_cast<int>(i / static_cast<size_t>(columns)) * ch;
    const Image big = sprites[i].Scaled(scale);
    for (int y = 0; y < cellH * scale; ++y)
      for (int x = 0; x < cellW * scale; ++x) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        sheet.Set(ox + x, oy + y, dark ? Rgba{58, 60, 72, 255} : Rgba{70, 72, 86, 255});
      }
    sheet.Draw(big, ox + (cellW * scale - big.width()) / 2,
               oy + (cellH * scale - big.height()) / 2);
  }
  return sheet;
}

}  // namespace mk
