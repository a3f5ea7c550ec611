#pragma once
// Every text the player sees is named by a key and resolved here at display time.
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class World;

struct LocalizationHelper {
  // The current language's text for key; the key itself when there is no store, no text
  // or an empty text.
  static std::string Localize(World& world, std::string_view key);

  // A list-valued text ("StageName", "difficulty", "EquipClassName") split at ",", entries
  // as written (no trimming). A key without a text gives the one entry key.
  static std::vector<std::string> LocalizeList(World& world, std::string_view key);
};

}  // namespace mk
