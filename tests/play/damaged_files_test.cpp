// A stage whose map file is damaged is not built at all: the error names the file and the line,
// instead of a black, empty field the player cannot leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/harness/harness.h"
#include "common/temp_dir.h"
#include "engine/scene/engine.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "records/qm_player_prefs.h"
#include "stage/scene_names.h"

namespace mk::playtest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The game's assets with one stage map replaced.
void CopyAssetsWithMap(const fs::path& to, const std::string& stageMap, const std::string& text) {
  const fs::path from = MURKHOLD_ASSETS_DIR;
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().filename() != "maps")
      fs::create_directory_symlink(entry.path(), to / entry.path().filename());
  fs::create_directory(to / "maps");
  for (const auto& entry : fs::directory_iterator(from / "maps"))
    if (entry.path().filename() != stageMap)
      fs::create_symlink(entry.path(), to / "maps" / entry.path().filename());
  std::ofstream(to / "maps" / stageMap) << text;
}

TEST(DamagedFiles, AStageWithADamagedMapIsNotBuilt) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"cut short", "stage 1\nsize 20 20\ntileset forest\n\nlegend\n  . grass open\n\ngrid\n...\n",
       "maps/stage_1.map: line"},
      {"empty", "", "maps/stage_1.map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("MURKHOLD_LANG", "en", 1);
    test::TempDir data, assets;
    CopyAssetsWithMap(assets.path(), "stage_1.map", c.text);
    Harness harness(HarnessOptions{.dataDir = data.path(), .assetsDir = assets.path()});
    QmPlayerPrefs& prefs = harness.world().Get<QmPlayerPrefs>();
    prefs.CURRENT_STAGE_IDX = 1;
    prefs.SavePrefs();
    try {
      harness.engine().LoadScene(*SceneNames::StageScene(1));
      harness.Frames(1);
      FAIL() << "the stage was built on a damaged map";
    } catch (const LayoutError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace mk::playtest
