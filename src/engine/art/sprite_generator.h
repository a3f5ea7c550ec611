#pragma once
// Pictures for every sprite name the game uses, drawn procedurally when no art file exists.
// The same name gives the same pixels on every machine: the name is hashed with a fixed hash
// and drives the generator's own random stream. The name families are listed in docs/art.md.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/image.h"

namespace mk {

// A named group of sprite names, in display order (the contact sheets and the tests use it).
struct SpriteFamily {
  std::string id;
  std::string description;
  std::vector<std::string> names;
  int columns = 8;
};

class SpriteGenerator {
 public:
  // True for names of a known family, including names the game never asks for but the family
  // scheme covers (every well-formed gear code, for example).
  bool Knows(std::string_view name) const;
  // The picture for `name`; a magenta checker placeholder for unknown names.
  Image Generate(std::string_view name) const;

  static Image UnknownPlaceholder();
  static const std::vector<SpriteFamily>& Families();
  static const SpriteFamily* FindFamily(std::string_view id);
};

// Panel frames and buttons, drawn to be cut in nine pieces: a drawer keeps their borders at the
// pixel scale of the screen, whatever the shape and size they fill.
bool IsNineSliced(std::string_view name);

// Sprite names become file names: only letters, digits, '_', '-', '.', ' ', '(' and ')' are
// allowed, with no leading '.', so a name can never leave the art folder.
bool IsSafeSpriteName(std::string_view name);

// The art file that overrides the generator for `name`: <root>/<name>.png when it exists.
std::optional<std::filesystem::path> FindArtFile(std::string_view name,
                                                 const std::filesystem::path& root);
// The same under the content folder's "art" directory.
std::optional<std::filesystem::path> FindArtFile(std::string_view name);

}  // namespace mk
