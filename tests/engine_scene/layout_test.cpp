/*
 * Loads layouts from JSON and checks the objects, widgets and bindings that come out, and the
 * errors for bad input. The good path reads a sample file, binds widgets by name and type through
 * a Binder, and copies a template into the live scene. The bad path feeds a table of faulty texts
 * to one parameterised test, which expects a LayoutError carrying file, widget and message, and a
 * scene with no objects left in it.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/joystick.h"
#include "engine/scene/animator.h"
#include "engine/ui/widgets.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::HasSubstr;

class LayoutTest : public SceneTest {};

TEST_F(LayoutTest, SampleBuildsItsTreeAndBindsTypedWidgets) {
  const Layout layout =
      LoadLayout(scene(), std::string(ENGINE_SCENE_TEST_DATA) + "/scene_sample.json");
  Binder bind(scene(), layout);
  Label& gold = bind.Bind<Label>("Label Gold");
  EXPECT_EQ(gold.plainText(), "0");
  EXPECT_EQ(gold.fontSize, 36);
  EXPECT_EQ(gold.alignment, TextAlign::Right);
  EXPECT_EQ(gold.PanelDepth(), 1);
  EXPECT_EQ(bind.Bind<Sprite>("Sprite Quit").DesignRect(), (Rect{832, 432, 928, 528}));

  FillBar& radar = bind.Bind<FillBar>("Sprite Monster Radar");
  // The bar fills the sprite on its own object, so one name bound as two types leads to the same
  // Sprite.
  EXPECT_EQ(radar.foreground, &bind.Bind<Sprite>("Sprite Monster Radar"));
  EXPECT_EQ(radar.foreground->fillAmount, 0);
  radar.SetValue(0.85f);
  EXPECT_FLOAT_EQ(radar.foreground->fillAmount, 0.85f);

  SceneObject& quest = bind.Object("Panel Quest");  // inactive panels bind too
  EXPECT_FALSE(quest.activeInHierarchy());
  EXPECT_EQ(quest.localPosition().y, -1400);
  EXPECT_EQ(bind.Bind<Joystick>("Movement").radius, 120);

  // A copy's animator has the template's controller and triggers of its own.
  Animator* templateAnim = bind.Template("Quest Row").GetComponent<Animator>();
  ASSERT_NE(templateAnim, nullptr);
  // Set on the template before copying, so that the copy's unset trigger below proves trigger
  // state is not carried over.
  templateAnim->SetTrigger("DoFX");
  SceneObject& row = scene().Instantiate(bind.Template("Quest Row"), &bind.Object("Grid Quests"));
  EXPECT_EQ(row.name(), "Quest Row(Clone)");
  EXPECT_NE(row.Find("Label Quest Done"), nullptr);
  Animator* copyAnim = row.GetComponent<Animator>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_EQ(copyAnim->controller, "Anim/FX/QuestAnimController");
  EXPECT_FALSE(copyAnim->IsTriggerSet("DoFX"));
  copyAnim->SetTrigger("DoFX");
  // Consuming clears the trigger, so the first call answers true and the second false.
  EXPECT_TRUE(copyAnim->ConsumeTrigger("DoFX"));
  EXPECT_FALSE(copyAnim->ConsumeTrigger("DoFX"));
  ASSERT_EQ(layout.roots.size(), 1u);
  ASSERT_EQ(layout.templates.size(), 1u);
}

TEST_F(LayoutTest, BindingAMissingOrWrongWidgetNamesTheFileAndTheWidget) {
  LoadLayout(scene(), std::string(ENGINE_SCENE_TEST_DATA) + "/scene_sample.json");
  // This Binder gets a file name instead of a Layout; it still searches the scene, and the name is
  // what its errors carry.
  Binder bind(scene(), "ui/scene_sample.json");
  try {
    bind.Bind<Label>("Label Ruby");
    FAIL();
  } catch (const LayoutError& e) {
    EXPECT_THAT(e.what(), HasSubstr("ui/scene_sample.json"));
    EXPECT_THAT(e.what(), HasSubstr("\"Label Ruby\""));
    EXPECT_EQ(e.widget(), "Label Ruby");
  }
  try {
    bind.Bind<Label>("Sprite Quit");
    FAIL();
  } catch (const LayoutError& e) {
    EXPECT_THAT(e.what(), HasSubstr("widget \"Sprite Quit\": has no Label"));
  }
  // The mismatch that makes Bind throw gives null here.
  EXPECT_EQ(bind.TryBind<Label>("Sprite Quit"), nullptr);
}

// One faulty layout and the error expected for it; "what" also becomes part of the test's name.
struct BadFile {
  const char* what;
  const char* json;
  const char* widget;   // the widget the message must name ("" for the file as a whole)
  const char* message;  // a part of the message
};

class BadLayoutTest : public LayoutTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLayoutTest, IsRefusedWithAMessageNamingFileAndWidget) {
  const BadFile& c = GetParam();
  LayoutOptions options;
  // Serves the "component error" case: the loader must turn this plain runtime_error into a
  // LayoutError that names the file and the widget.
  options.components["ScenePlayButtons"] = [](SceneObject&, const nlohmann::json& j) {
    if (j.contains("idx")) throw std::runtime_error("\"idx\" is set by the name");
  };
  try {
    LoadLayoutText(scene(), c.json, "ui/scene_bad.json", options);
    FAIL() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_EQ(e.file(), "ui/scene_bad.json");
    EXPECT_EQ(e.widget(), c.widget);
    EXPECT_THAT(e.what(), HasSubstr("ui/scene_bad.json: "));
    // For an error of the file as a whole the expected widget is empty, and the message is not
    // searched for a widget part.
    if (*c.widget) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("widget \"") + c.widget + "\""));
    }
    EXPECT_THAT(e.what(), HasSubstr(c.message));
  }
  EXPECT_EQ(scene().rootCount(), 0u);  // nothing half-built is left behind
}

// Each entry becomes one test. Positions in messages count from one: in "number overflow" the
// second line has two spaces, the quoted key (10 characters), a colon, a space and a bracket
// before the number, 15 in all, so 1e400 starts at column 16. The "duplicate" case puts its equal
// names at different depths, since a name must be unique across the tree and not just among
// siblings.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLayoutTest,
    ::testing::Values(
        BadFile{"syntax", R"({"objects": [ {"name": "A"} )", "", "invalid JSON"},
        BadFile{"number overflow",
                "{\"objects\": [{\"name\": \"A\",\n  \"position\": [1e400, 0]}]}", "",
                "line 2, column 16: number out of range: 1e400"},
        BadFile{"top key", R"({"object": []})", "", "unknown key \"object\" at the top"},
        BadFile{"no name", R"({"objects": [{"name": "A"}, {"label": {}}]})", "",
                "object 2 of \"objects\" has no \"name\""},
        BadFile{"object key", R"({"objects": [{"name": "Label Gold", "colour": "fff"}]})",
                "Label Gold", "unknown key \"colour\""},
        BadFile{"widget key", R"({"objects": [{"name": "Label Gold", "label": {"fontsize": 3}}]})",
                "Label Gold", "unknown key \"fontsize\" in \"label\""},
        BadFile{"type", R"({"objects": [{"name": "Label Gold", "label": {"wrapWidth": "big"}}]})",
                "Label Gold", "\"wrapWidth\" must be a number, not text"},
        BadFile{"choice", R"({"objects": [{"name": "Label Gold", "label": {"align": "middle"}}]})",
                "Label Gold", "\"align\" must be one of \"left\", \"center\", \"right\""},
        BadFile{"anchor", R"({"objects": [{"name": "P", "children": [{"name": "Sprite Quit",
                    "anchor": "upper_right"}]}]})",
                "Sprite Quit", "\"anchor\" must be one of \"center\", \"left\""},
        BadFile{"colour", R"({"objects": [{"name": "Sprite Bar", "sprite": {"color": "ff84"}}]})",
                "Sprite Bar", "\"color\" must be a colour"},
        BadFile{"duplicate",
                R"({"objects": [{"name": "P", "children": [{"name": "Sprite Quit"},
                    {"name": "Q", "children": [{"name": "Sprite Quit"}]}]}]})",
                "Sprite Quit", "duplicate name"},
        BadFile{"missing reference",
                R"({"objects": [{"name": "Bar HP", "fillbar": {"foreground": "Fill"}}]})", "Bar HP",
                "\"foreground\" names \"Fill\", which is not below it"},
        BadFile{"reference of the wrong kind",
                R"({"objects": [{"name": "Bar HP", "fillbar": {"foreground": "Fill"},
                    "children": [{"name": "Fill", "label": {}}]}]})",
                "Bar HP", "which has no sprite"},
        BadFile{"unknown component",
                R"({"objects": [{"name": "Sprite Quit", "components": [{"type": "Dispatch"}]}]})",
                "Sprite Quit", "unknown component \"Dispatch\""},
        BadFile{"component error",
                R"({"objects": [{"name": "Sprite Quit",
                    "components": [{"type": "ScenePlayButtons", "idx": 3}]}]})",
                "Sprite Quit", "\"idx\" is set by the name"},
        BadFile{"deep child key",
                R"({"objects": [{"name": "P", "children": [{"name": "Grid Bag",
                    "grid": {"columns": 1.5}}]}]})",
                "Grid Bag", "\"columns\" must be a whole number"},
        BadFile{"template duplicate", R"({"templates": [{"name": "Box1"}, {"name": "Box1"}]})",
                "Box1", "duplicate template name"}),
    [](const ::testing::TestParamInfo<BadFile>& p) {
      std::string n = p.param.what;
      // Test names may hold only letters, digits and underscores, so "top key" becomes "top_key".
      // Entries must stay distinct after this change, because two tests cannot share a name.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(LayoutTest, DeepNestingIsRefusedWithoutRecursingIntoIt) {
  std::string deep = "{\"objects\": [";
  // Each round opens an object and its children array inside the previous one.
  for (int k = 0; k < 20000; ++k)
    deep += "{\"name\": \"N" + std::to_string(k) + "\", \"children\": [";
  // Runs once more than the opening loop: 20000 rounds close the nested objects, and the last
  // closes the "objects" array and the outer brace.
  for (int k = 0; k <= 20000; ++k) deep += "]}";
  try {
    LoadLayoutText(scene(), deep, "ui/scene_deep.json");
    FAIL() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_THAT(e.what(), HasSubstr("ui/scene_deep.json: line 1, column"));
    EXPECT_THAT(e.what(), HasSubstr("nested deeper than 128 levels"));
  }
  EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(LayoutTest, MissingFileIsAnError) {
  // A file that cannot be read gives the same exception type as bad content, so callers need only
  // one handler.
  EXPECT_THROW(LoadLayout(scene(), "/nonexistent/ui/scene_none.json"), LayoutError);
}

}  // namespace
}  // namespace mk::enginetest
