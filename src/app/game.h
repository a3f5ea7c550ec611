#pragma once
// Makes an engine into the game: every scene with its layout, the component types layouts may
// place, the language, and the pools emptied at every scene load.
#include <cstdint>
#include <filesystem>

#include "engine/sdl/scene_drawer.h"
#include "engine/ui/layout.h"

namespace mk {

class Engine;
class World;

// How the game is put together; the player's own options are GameOptions (stage/game_options.h).
struct GameConfig {
  std::filesystem::path assetsDir;  // empty: AssetsDir()
};

class Game {
 public:
  Game(World& world, Engine& engine, GameConfig options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Chooses the language, then loads the first scene (the lobby).
  void Start();

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // Every component type the game's layouts may place.
  static LayoutOptions ComponentTypes();
  // How the game's scenes are drawn: tiles named by the tileset and kind the maps use. The window
  // draws with these; the constructor installs them in the World for screenshots.
  static DrawerOptions DrawerSettings();

 private:
  World& world_;
  Engine& engine_;
  std::filesystem::path assetsDir_;
  uint64_t sceneLoadedToken_ = 0;
};

}  // namespace mk
