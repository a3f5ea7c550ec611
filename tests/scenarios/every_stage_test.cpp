// Every stage of the game is reached the way a player reaches it: a new knight, with the records a
// player has by then (levels, gold, the hunting bosses beaten), walks from the town through the
// world map, the keepers' panels and the gates, and sets foot on each stage the game has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/harness/harness.h"
#include "common/temp_dir.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "field/map_stages.h"
#include "field/map_triggers.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/scene_names.h"

namespace mk {
namespace {

class EveryStageTest : public ::testing::Test {
 protected:
  EveryStageTest() {
    setenv("MURKHOLD_LANG", "en", 1);
    h = std::make_unique<Harness>(HarnessOptions{.dataDir = dir.path()});
  }

  QmkSlot& slot() { return h->world().Get<QmkSlot>(); }
  QmkCommon& common() { return h->world().Get<QmkCommon>(); }

  // Frames until stage `stage` has started; records it as reached.
  void Arrive(int32_t stage) {
    const std::string name = *SceneNames::StageScene(stage);
    for (int i = 0; i < 30 && h->SceneName() != name; ++i) h->Frames(1);
    ASSERT_EQ(h->SceneName(), name);
    reached.insert(stage);
  }

  // The back panel's way home (a stage's own exits are tried elsewhere).
  void BackToTown() {
    h->Back();
    h->Tap("Sprite BackToTown");
    Arrive(0);
  }

  // The stage numbers of the gates on the current map.
  std::vector<int32_t> GatesHere() {
    std::vector<int32_t> gates;
    h->scene().Visit(Search::ActiveOnly, [&gates](SceneObject& o) {
      const auto t = ParseTriggerName(o.name());
      if (t && t->kind == TriggerKind::Gate) gates.push_back(t->number);
      return true;
    });
    std::sort(gates.begin(), gates.end());
    return gates;
  }

  // Through every gate of `stage` to the stages not reached yet, and back through theirs.
  void WalkGates(int32_t stage) {
    for (int32_t next : GatesHere()) {
      if (reached.count(next)) continue;
      h->Enter("GATE " + std::to_string(next));
      Arrive(next);
      WalkGates(next);
      const std::vector<int32_t> back = GatesHere();
      ASSERT_TRUE(std::count(back.begin(), back.end(), stage))
          << "no gate back from " << next << " to " << stage;
      h->Enter("GATE " + std::to_string(stage));
      Arrive(stage);
    }
  }

  test::TempDir dir{"mk-every-stage"};
  std::unique_ptr<Harness> h;
  std::set<int32_t> reached;
};

TEST_F(EveryStageTest, ANewCharacterReachesEveryStageThroughPanelsAndGates) {
  h->Tap("Sprite Start");
  h->Tap("Sprite Next");
  h->Tap("Sprite Start");
  h->Tap("Sprite Knight");
  h->Tap("Sprite CharOK");
  Arrive(0);
  // What a player has when all of the game is open: the levels, the gold, the five hunting
  // grounds' bosses beaten, and one kill short of a hundred.
  slot().LV = 300;
  slot().WORLDMAP_UNLOCK.assign(5, true);
  slot().BOSS_HUNTER_QUEST = {1, 1, 1, 1, 1};
  common().HUNTING = 99;

  // The hunting grounds through the world map; the first one's boss leaves the crystal of the
  // hidden stage behind.
  for (int32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(testing::Message() << "hunting ground " << n);
    h->Enter("NPC WorldMap");
    h->Wait(1.2);
    h->Tap("Sprite Stage Prog " + std::to_string(n));
    h->Tap("Sprite Difficulty Yes");
    Arrive(n);
    if (n == 1) {
      h->Enter("Boss 1");
      slot().MobHP = 1;
      slot().HP = int64_t{1} << 50;
      h->Wait(5);
      ASSERT_TRUE(h->IsVisible("panelBattleResult"));
      h->Enter("Crystal(Clone)");
      Arrive(7);
    }
    BackToTown();
  }

  // The hunter's reward opens the first Murkhold floor and gives the stones to enter it.
  slot().BOSS_HUNTER_QUEST = {1, 1, 1, 1, 1};
  h->Enter("NPC Hunter");
  h->Tap("Sprite NPC Hunter Reward");
  h->Wait(1.5);
  h->Enter("NPC Murkhold");
  h->Wait(1.2);
  h->Tap("Sprite NPC Murkhold OK");
  Arrive(6);
  BackToTown();

  common().GOLD = 45'000'001;
  h->Enter("NPC Assassin");
  h->Wait(1.2);
  h->Tap("Sprite NPC Assassin Enter Gold");
  Arrive(8);
  BackToTown();

  h->Enter("NPC Maze");
  Arrive(9);
  h->Enter("Maze Exit");
  Arrive(0);

  h->Enter("AREA 6");
  h->Wait(1.2);
  h->Tap("Sprite Armendis Enter");
  Arrive(81);
  BackToTown();

  // Act 2: the east road to the hub, then every map through its gates.
  h->Enter("AREA 5");
  h->Wait(1.2);
  h->Tap("Sprite Act2 Diff 1");
  Arrive(10);
  WalkGates(10);

  std::set<int32_t> named(kStages.begin(), kStages.end());
  for (const StartArrival& a : StartArrivals()) named.insert(a.stage);
  EXPECT_EQ(reached, named);
  EXPECT_EQ(reached.size(), kStages.size());
}

}  // namespace
}  // namespace mk
