#pragma once
// Drives the game with no window and no sound, as a player would: taps and presses widgets by name,
// holds the joystick, touches the screen, presses the back key, lets game time pass in fixed 60 Hz
// frames, and reads labels, visibility, the scene and the records.
//
// Every action that reaches the game runs inside a frame, as real input does, so a scene switch
// asked for by a button happens at the end of that frame. When a command ends right after a scene
// switch, the harness runs one more frame, so the new scene has started (its controllers have
// bound their widgets and filled their labels) before the next command looks at it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/math.h"

namespace mk {

class Engine;
class Game;
class ScriptedGamesService;
class ScriptedOnlineServices;
class Scene;
class SceneObject;
class World;

// A command that cannot run: an unknown widget or record field, a widget that cannot be tapped, a
// value that does not fit.
class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HarnessOptions {
  std::filesystem::path dataDir;  // with inMemoryPreferences false: where records are stored
  bool inMemoryPreferences = false;
  std::string deviceId = "harness-device";
  uint64_t seed = 1;
  std::filesystem::path assetsDir;  // empty: AssetsDir()
  int asyncLoadFrames = 3;          // frames the loading scene's load takes
  bool start = true;                // choose the language and load the lobby at once
  bool lockDataFolder = false;      // as the game does: refuse a folder another game holds
};

class Harness {
 public:
  static constexpr double kFrameRate = 60;

  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Chooses the language and loads the lobby (done by the constructor unless told not to).
  void Start();

  World& world() { return *world_; }
  Engine& engine() { return *engine_; }
  Scene& scene();

  // ---- acting ----
  // A click on the widget (press, release, click) delivered in the next frame.
  void Tap(std::string_view name);
  // A touch that goes down on the widget's centre in one frame and up in the next; reaches the
  // widget only when nothing covers it there.
  void Press(std::string_view name);
  // Holds the scene's joystick at (x, y) for `seconds` of game time, then lets go.
  void Joystick(float x, float y, double seconds);
  // A touch phase of finger 0 at a design-frame point, then one frame.
  void Touch(Vec2 point, TouchPhase phase);
  // Puts the field character on the named map object ("NPC WorldMap", "GATE 35", "ZONE 2") so that
  // its trigger fires, then runs the frames that deliver it.
  void Enter(std::string_view name);
  void Back();
  // A named key ("1", "q", "escape") goes down in one frame and up in the next, as the window's
  // keyboard gives it; "escape" is also the back key.
  void Key(std::string_view name);
  // Types `text` into the open on-screen keyboard and finishes it (Enter), then one frame. Throws
  // HarnessError when no keyboard is open.
  void Type(std::string_view text);
  void Wait(double gameSeconds);
  void Frames(int frames);
  // The application goes to the background (true) or comes back (false), then one frame.
  void Pause(bool paused);

  // ---- scripted services ----
  // Connects a new scripted games service whose sign-in succeeds (or is refused). In the lobby
  // the lobby starts again, as a start of the game with the service would.
  ScriptedGamesService& ConnectGamesService(bool signsIn);
  // The connected scripted games service; nullptr before ConnectGamesService.
  ScriptedGamesService* gamesService() { return games_.get(); }
  // The scripted online services, connected on first use.
  ScriptedOnlineServices& onlineServices();
  bool onlineServicesConnected() const { return online_ != nullptr; }
  // In the lobby, starts the lobby again (as the game's start would), then one frame.
  void RestartLobby();

  // ---- looking ----
  std::string SceneName();
  bool Exists(std::string_view name);
  // Active in the hierarchy.
  bool IsVisible(std::string_view name);
  // Visible with an enabled button: a tap would reach it.
  bool IsTappable(std::string_view name);
  // A label as read on screen (markup removed) and as written.
  std::string LabelText(std::string_view name);
  std::string LabelMarkup(std::string_view name);
  // Draws the current frame with the software renderer (no display needed) and stores it as PNG,
  // creating missing folders. A relative path is taken from the working directory. Throws
  // HarnessError when the file cannot be written.
  void Screenshot(const std::filesystem::path& file, int width = 1920, int height = 1080);

  // ---- records ----
  // "QmkSlot.LV", "QmkCommon.GOLD", "QmPlayerPrefs.IS_BGM_ON" (the live records) or
  // "Preferences.CURRENT_STAGE_IDX" (the stored value). Numbers and booleans in their JSON form,
  // texts as they are, lists as compact JSON.
  std::string RecordField(std::string_view path);
  // Sets a field from a JSON value (a bare word is taken as a text).
  void SetRecordField(std::string_view path, std::string_view value);
  // Fills the slot's bag with `items` common swords whose pictures vary (35 fill it).
  void FillBag(int items);
  // The live records as one JSON object: QmkCommon, QmkSlot, QmPlayerPrefs.
  std::string DumpRecords();

 private:
  SceneObject& Object(std::string_view name);
  void RunInFrame(SceneObject& target, void (*action)(SceneObject&));
  // One more frame when the scene was built after the last frame.
  void Settle();

  std::unique_ptr<World> world_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Game> game_;
  std::shared_ptr<ScriptedGamesService> games_;
  std::shared_ptr<ScriptedOnlineServices> online_;
  uint64_t loadedAtFrame_ = 0;
  uint64_t sceneLoadedToken_ = 0;
};

}  // namespace mk
