#pragma once
// The game's icon for desktops: the cat lady's portrait, scaled to a square of any size.
#include "engine/art/image.h"
#include "engine/art/sprite_generator.h"

namespace mk {

constexpr int kMinIconSize = 16, kMaxIconSize = 1024;

Image GameIcon(SpriteGenerator& gen, int size);

}  // namespace mk
