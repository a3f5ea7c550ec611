/*
 * Turns text keys into display strings through the World's LanguageStore, falling back to the key
 * itself; lists are split from the same resolved text.
 */
#include "localization/localization_helper.h"

#include "engine/world.h"
#include "localization/language_store.h"

namespace mk {

std::string LocalizationHelper::Localize(World& world, std::string_view key) {
  // Looked up, never created: without a store the labels show their keys.
  const LanguageStore* store = world.Find<LanguageStore>();
  if (!store) return std::string(key);
  const std::string* text = store->Find(key);
  if (!text || text->empty()) return std::string(key);
  return *text;
}

std::vector<std::string> LocalizationHelper::LocalizeList(World& world, std::string_view key) {
  const std::string text = Localize(world, key);
  std::vector<std::string> items;
  size_t start = 0;
  // Each pass adds one entry, so the result is never empty and a trailing comma counts: "a,b,"
  // gives "a", "b" and "".
  while (true) {
    size_t comma = text.find(',', start);
    items.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

}  // namespace mk
