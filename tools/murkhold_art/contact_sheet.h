#pragma once
// A grid of sprites on a neutral backdrop, each scaled up, for looking at a whole family.
#include <string>
#include <vector>

#include "engine/art/image.h"

namespace mk {

struct ContactSheetOptions {
  int columns = 8;
  int scale = 0;  // 0: chosen from the sprite size
};

Image ContactSheet(const std::vector<Image>& sprites, ContactSheetOptions options);

}  // namespace mk
