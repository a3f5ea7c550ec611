#pragma once
// The entry of a stage scene into the records: loads them once when the scene has loaded
// and saves them (locally, then offered to the cloud) on pause and on quit.
namespace mk {

class World;
class QmkCommon;
class QmkSlot;

class ScenePlayManager {
 public:
  explicit ScenePlayManager(World& world);

  // Scene loaded: account, preferences, the played character's slot, preferences again;
  // only the first call in a scene does anything.
  void OnSceneLoaded();
  // Pause saves; resume is the guarded load, so it reloads nothing in a running scene.
  void OnApplicationPause(bool pause);
  void OnApplicationQuit();

  bool loaded() const { return internalDoubleChecker; }

 private:
  void SaveAll();

  World& world_;
  QmkCommon& qmkCommon;
  QmkSlot& qmkSlot;
  bool internalDoubleChecker = false;
};

}  // namespace mk
