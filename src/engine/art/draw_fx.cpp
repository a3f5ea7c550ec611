#include "engine/art/art_detail.h"

namespace mk::art {
namespace {
bool Knows(std::string_view) { return false; }
Image Draw(std::string_view) { return {}; }
void List(std::vector<SpriteFamily>&) {}
}  // namespace
const Drawer kFxDrawer = {Knows, Draw, List};
}  // namespace mk::art
