// The stage controller as the dispatcher sees it: every button of a stage speaks to it by name,
// and numbered widget names read back their number.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/ui/widgets.h"
#include "localization/language_store.h"
#include "play/play_fixture.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/stage_scene.h"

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
    if (c.ok) {
      EXPECT_EQ(n, c.n) << c.name;
    }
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

TEST_F(StageSceneTest, EveryStaticLabelOfEveryStageKindHasItsTextInBothLanguages) {
  for (const int32_t stage : {0, 1, 6, 8, 9, 10, 81}) {
    SCOPED_TRACE(stage);
    ScenePlayUI& ui = EnterStage(stage);
    const std::vector<std::string> keys = ui.lang().Keys();
    EXPECT_GT(keys.size(), 100u);
    for (const char* language : {"en", "ko"}) {
      LanguageStore& store = world().Get<LanguageStore>();
      ASSERT_TRUE(store.SetLanguage(language));
      for (const std::string& key : keys) {
        const std::string* text = store.Find(key);
        EXPECT_TRUE(text && !text->empty()) << language << ": " << key;
      }
    }
    world().Get<LanguageStore>().SetLanguage("en");
  }
}

// Binding finds the first object of a name in the whole scene, so a name used by two of the
// stage's layouts would bind one part to another part's widget.
TEST(StageLayouts, NoTwoLayoutsOfAStageShareAnObjectName) {
  std::map<std::string, std::string> owner;
  for (std::string_view file : kStageLayouts) {
    std::ifstream in(std::string(MURKHOLD_ASSETS_DIR) + "/ui/" + std::string(file));
    ASSERT_TRUE(in) << file;
    const nlohmann::json layout = nlohmann::json::parse(in);
    std::vector<const nlohmann::json*> todo;
    for (const auto& o : layout.at("objects")) todo.push_back(&o);
    while (!todo.empty()) {
      const nlohmann::json& o = *todo.back();
      todo.pop_back();
      const std::string name = o.at("name");
      const auto [it, fresh] = owner.emplace(name, std::string(file));
      EXPECT_TRUE(fresh || it->second == file) << name << " in " << file << " and " << it->second;
      if (o.contains("children"))
        for (const auto& c : o.at("children")) todo.push_back(&c);
    }
  }
}

}  // namespace
}  // namespace mk::playtest
