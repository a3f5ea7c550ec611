#pragma once
// Where the game's content (texts, layouts, maps, optional art) is read from.
#include <filesystem>

namespace mk {

// The content folder, first match wins:
//   1. the environment variable MURKHOLD_ASSETS, when set and not empty (taken as given);
//   2. an "assets" folder next to the executable;
//   3. the installed layout's folder, "../share/murkhold/assets" from the executable's;
//   4. the source tree's assets folder recorded at build time, for programs in the build
//      folder only (an installed program gets 3 even when it is missing).
std::filesystem::path AssetsDir();

}  // namespace mk
