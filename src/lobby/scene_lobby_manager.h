#pragma once
// The lobby's start-up and life: the account and the preferences read once per scene, the back
// key, saving on pause and quit, and the timed restore from the cloud.
#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "records/qm_social.h"

namespace mk {

class SceneLobbyUI;

class SceneLobbyManager : public Component {
 public:
  static constexpr int kCloudLoadSeconds = 15;
  static constexpr double kCloudFailToastSeconds = 2;

  // What the restore's completion action shares with the sequence. The action outlives the
  // scene's objects, so this is all of the scene it touches.
  struct CloudLoad {
    bool started = false;
    bool finished = false;
    int elapsed = 0;
    ObjectRef loadingPanel;
  };

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Shows the loading panel and waits, up to 15 s, for the restore to read every file.
  void StartLoad();
  Sequence Load();

  bool loaded() const { return internalDoubleChecker; }
  const CloudLoad* cloudLoad() const { return cloud_.get(); }

 private:
  void LoadRecords();
  void SaveRecords();

  bool internalDoubleChecker = false;
  SceneLobbyUI* ui_ = nullptr;
  std::shared_ptr<CloudLoad> cloud_;
  QmSocial::LoadEndedToken loadEndedToken_ = 0;
};

}  // namespace mk
