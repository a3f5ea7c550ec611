#pragma once
// A fresh world and engine with one empty scene, and a component that writes down the
// notifications it gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"

namespace mk::enginetest {

using Log = std::vector<std::string>;

class SceneTest : public ::testing::Test {
 public:
  SceneTest() {
    engine.RegisterScene("Scene Test", {});
    engine.LoadScene("Scene Test");
  }
  Scene& scene() { return *engine.scene(); }

  Log log;  // outlives the engine: components note their goodbyes when the scene ends
  World world{WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
};

class Recorder : public Cloneable<Recorder> {
 public:
  Recorder(Log& log, std::string id) : log_(&log), id_(std::move(id)) {}
  bool noteUpdates = false;
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update(float) override {
    if (noteUpdates) Note("update");
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note("quit"); }
  void OnTriggerEnter(SceneObject& o) override { Note("enter " + o.name()); }
  void OnTriggerExit(SceneObject& o) override { Note("exit " + o.name()); }
  void OnPress(bool down) override { Note(down ? "press" : "release"); }
  void OnClick() override { Note("click"); }

 private:
  void Note(const std::string& what) { log_->push_back(id_ + " " + what); }
  Log* log_;
  std::string id_;
};

}  // namespace mk::enginetest
