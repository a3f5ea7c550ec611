// The cost of one field tick (stage clock, mana, skill gauges, then the radar or the battle
// gauges) and of one movement step of the character, on a real stage scene.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/harness/harness.h"
#include "engine/input/joystick.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "field/field_components.h"
#include "field/field_part.h"
#include "records/qm_player_prefs.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"
#include "stage/scene_names.h"

namespace {

// Times the field's tick by calling it directly, with no engine frames inside the timed loops.
// Each benchmark builds its own Stage, which loads the scene, runs one frame and only then looks
// up the ui pointer the loops reach the field through. That pointer is not owned and must not
// outlive the harness.
struct Stage {
  std::filesystem::path dir;
  std::unique_ptr<mk::Harness> harness;
  mk::ScenePlayUI* ui = nullptr;

  Stage() {
    setenv("MURKHOLD_LANG", "en", 1);
    dir = std::filesystem::temp_directory_path() / "mk-field-bench";
    // The path is fixed, so files left by an interrupted run would otherwise carry over.
    std::filesystem::remove_all(dir);
    harness = std::make_unique<mk::Harness>(mk::HarnessOptions{.dataDir = dir, .seed = 3});
    auto& prefs = harness->world().Get<mk::QmPlayerPrefs>();
    prefs.CURRENT_CHAR_IDX = 1;
    prefs.CURRENT_SLOT = 2;
    prefs.CURRENT_STAGE_IDX = 1;
    harness->engine().LoadScene(*mk::SceneNames::StageScene(1));
    harness->Frames(1);
    ui = mk::ScenePlayUI::Of(harness->scene());
    auto& statics = harness->world().Get<mk::PlayStatics>();
    statics.SetPanelOpen(false);
    statics.MonsterEncounterCurrentMax = 1e9f;  // never an encounter
  }
  ~Stage() {
    // The harness was given this directory, so it is destroyed before the files are.
    harness.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_FieldTickWalking(benchmark::State& state) {
  Stage s;
  auto& mover = *s.ui->field().character()->GetComponent<mk::PhysicCharBehaviour>();
  auto& stick = *s.harness->scene().Find("Movement")->GetComponent<mk::Joystick>();
  int i = 0;
  for (auto _ : state) {
    // Integer division flips the direction every 200 steps: i = 199 gives x = 1, i = 200 gives -1.
    stick.SetAxes((++i / 200) % 2 ? -1.0f : 1.0f, 0);
    mover.Update(1.0f / 60);
    s.ui->field().CheckMonsterRadar();
  }
}
BENCHMARK(BM_FieldTickWalking);

void BM_FieldTickInBattle(benchmark::State& state) {
  Stage s;
  // Set before timing; no movement step runs here, so only the tick is measured.
  s.ui->isBattleOver = false;
  for (auto _ : state) s.ui->field().CheckMonsterRadar();
}
BENCHMARK(BM_FieldTickInBattle);

}  // namespace
