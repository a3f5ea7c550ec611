#include "game_icon.h"

#include <algorithm>

namespace mk {

Image GameIcon(SpriteGenerator& gen, int size) {
  const Image portrait = gen.Generate("profile_cat");
  Image icon(size, size);
  // Nearest pixel keeps the pixel art crisp; corners cut by an eighth of the side read as a
  // rounded tile beside other programs' icons.
  const int cut = size / 8;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = std::max({cut - x, x - (size - 1 - cut), 0});
      const int dy = std::max({cut - y, y - (size - 1 - cut), 0});
      if (dx * dx + dy * dy > cut * cut) continue;
      icon.Set(x, y, portrait.At(x * portrait.width() / size, y * portrait.height() / size));
    }
  }
  return icon;
}

}  // namespace mk
