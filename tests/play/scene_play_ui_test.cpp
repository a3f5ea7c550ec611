// The stage controller as the dispatcher sees it: every button of a stage speaks to it by name,
// and numbered widget names read back their number.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "play/play_fixture.h"

namespace mk::playtest {
namespace {

TEST(ParseNumbered, ReadsTheLastWordOnlyWhenItIsADecimalNumber) {
  struct Case {
    const char* name;
    bool ok;
    int32_t n;
  };
  const Case cases[] = {{"Sprite Skill Blue 3", true, 3},   {"Sprite Skill Blue 12", true, 12},
                        {"Sprite Skill Blue", false, 0},    {"Sprite Skill Blue x", false, 0},
                        {"Sprite Skill Blue 3a", false, 0}, {"Sprite Skill Red 3", false, 0}};
  for (const Case& c : cases) {
    int32_t n = 0;
    EXPECT_EQ(ParseNumbered(c.name, "Sprite Skill Blue ", n), c.ok) << c.name;
    if (c.ok) EXPECT_EQ(n, c.n) << c.name;
  }
}

class StageSceneTest : public PlayTest {};

TEST_F(StageSceneTest, EveryButtonOfTheStageCarriesTheDispatcher) {
  EnterStage(0);
  size_t buttons = 0;
  scene().Visit(Search::All, [&](SceneObject& o) {
    if (o.GetComponent<Button>()) {
      ++buttons;
      EXPECT_NE(o.GetComponent<ScenePlayButtons>(), nullptr) << o.name();
    }
    return true;
  });
  EXPECT_GT(buttons, 0u);
}

}  // namespace
}  // namespace mk::playtest
