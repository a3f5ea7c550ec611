// Tap tables: every tappable widget of every scene has exactly one owner, and a table that no
// longer fits its layouts stops the scene with a LayoutError naming the file and the widget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "lobby/scene_lobby_buttons.h"
#include "play/play_fixture.h"
#include "records/sound_tags.h"
#include "stage/play/stage_scene.h"
#include "stage/scene_names.h"
#include "stage/tap_table.h"

namespace mk::playtest {
namespace {

namespace fs = std::filesystem;

// The widgets of a layout file that take taps (buttons and toggles, templates included), with
// the components the layout itself puts on them.
struct JsonTappable {
  std::string name;
  std::set<std::string> components;
};

// Walks the tree with a stack of pointers into the parsed layout, which must therefore stay alive
// and unchanged until the loop ends. The result does not follow the file's order. A file that
// cannot be read or parsed throws, and so fails the test.
std::vector<JsonTappable> TappablesOf(const fs::path& file) {
  std::ifstream in(file);
  const nlohmann::json layout = nlohmann::json::parse(in);
  std::vector<JsonTappable> out;
  std::vector<const nlohmann::json*> todo;
  // Templates count too, since their copies take taps once they are in the scene.
  for (const char* key : {"objects", "templates"})
    if (layout.contains(key))
      for (const auto& o : layout.at(key)) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    if (o.contains("button") || o.contains("toggle")) {
      JsonTappable t{o.at("name").get<std::string>(), {}};
      if (o.contains("components"))
        for (const auto& c : o.at("components"))
          t.components.insert(c.at("type").get<std::string>());
      out.push_back(std::move(t));
    }
    // Children are visited even under a button, so a tappable widget nested in another is found as
    // well.
    if (o.contains("children"))
      for (const auto& c : o.at("children")) todo.push_back(&c);
  }
  return out;
}

// Every table row's names are tappable widgets of the table's layouts.
void ExpectRowsHaveWidgets(const std::vector<TapTable>& tables,
                           const std::map<std::string, std::vector<JsonTappable>>& byLayout) {
  // A numbered row is spelled out into all its names, and each needs a widget of its own. Being in
  // one of the table's layouts is enough.
  for (const TapTable& table : tables) {
    for (size_t r = 0; r < table.size(); ++r) {
      for (const std::string& name : table.name(r).Names()) {
        bool found = false;
        for (std::string_view layout : table.layouts()) {
          const auto it = byLayout.find(std::string(layout));
          // A layout with no file is passed over, so its names end as failures below and not as an
          // exception.
          if (it == byLayout.end()) continue;
          for (const JsonTappable& w : it->second) found = found || w.name == name;
        }
        EXPECT_TRUE(found) << "row without a widget: " << name;
      }
    }
  }
}

class TapTablesTest : public PlayTest {};

// Checks both directions: each row must have its widget, and each widget its owner. The first
// catches rows left behind by a removed button, the second a new button nobody handles.
TEST_F(TapTablesTest, EveryTappableWidgetOfEverySceneHasExactlyOneOwner) {
  const fs::path ui = fs::path(MURKHOLD_ASSETS_DIR) / "ui";
  std::map<std::string, std::vector<JsonTappable>> byLayout;
  // Keys carry the "ui/" prefix because the tables name their layouts that way; without it no
  // lookup would match.
  for (const auto& entry : fs::directory_iterator(ui))
    byLayout["ui/" + entry.path().filename().string()] = TappablesOf(entry.path());

  std::vector<TapTable> stageTables = EnterStage(0).tapTables();
  std::set<std::string> stageLayouts;
  for (std::string_view f : kStageLayouts) stageLayouts.insert("ui/" + std::string(f));
  ExpectRowsHaveWidgets(stageTables, byLayout);

  for (const auto& [layout, widgets] : byLayout) {
    SCOPED_TRACE(layout);
    for (const JsonTappable& w : widgets) {
      if (stageLayouts.count(layout)) {
        const std::vector<TapOwner> owners = TapOwners({layout, w.name}, stageTables);
        // Must stop the test when the list is empty, because the next line reads owners[0].
        ASSERT_FALSE(owners.empty()) << w.name << " has no row";
        // Several rows may claim one widget as long as they belong to the same table.
        for (const TapOwner& o : owners) EXPECT_EQ(o.table, owners[0].table) << w.name;
      } else if (layout == SceneLobbyButtons::kLayout) {
        continue;  // below, with the lobby running
      } else {
        // The story scenes' one button carries its own dispatcher.
        EXPECT_TRUE(w.components.count("SceneStoryButtons"))
            << w.name << ": a scene whose taps no table owns";
      }
    }
  }

  // This replaces the stage scene, so the stage's tables are done with by now. byLayout holds only
  // what was read from the files and stays good.
  engine().LoadScene(std::string(SceneNames::kLobby));
  harness->Frames(1);
  auto* lobby = scene().FindComponent<SceneLobbyButtons>();
  ASSERT_NE(lobby, nullptr);
  const std::vector<TapTable> lobbyTables = {lobby->Table()};
  ExpectRowsHaveWidgets(lobbyTables, byLayout);
  // Stricter than for the stage: exactly one row per widget, not just one table.
  for (const JsonTappable& w : byLayout.at(SceneLobbyButtons::kLayout))
    EXPECT_EQ(TapOwners({SceneLobbyButtons::kLayout, w.name}, lobbyTables).size(), 1u) << w.name;
}

// The game on a copy of the assets, one of whose layouts is edited.
class EditedLayoutTest : public ::testing::Test {
 protected:
  // Copies the whole asset tree, then changes the first place where the name stands in quotes. The
  // copy does not overwrite, so a second Edit in the same test would throw.
  void Edit(const std::string& layout, const std::string& from, const std::string& to) {
    fs::copy(MURKHOLD_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
    const fs::path file = assets.path() / layout;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The quotes keep a longer name that merely begins with this one from matching. They are part
    // of what is replaced: for "Sprite Quit", 11 + 2 = 13 characters.
    const size_t at = text.find("\"" + from + "\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size() + 2, "\"" + to + "\"");
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // game loads it.
    std::ofstream(file) << text;
  }

  // The LayoutError that entering the town throws, if any.
  std::optional<LayoutError> EnterTown() {
    setenv("MURKHOLD_LANG", "en", 1);
    // Built here and not in the constructor, so that the game starts on the assets after Edit has
    // changed them.
    Harness h(HarnessOptions{.dataDir = data.path(), .seed = 7, .assetsDir = assets.path()});
    try {
      h.engine().LoadScene(*SceneNames::StageScene(0));
      h.Frames(1);
    } catch (const LayoutError& e) {
      // Returned by value, since the game and the caught error are both gone once this returns. An
      // exception of another type passes through and fails the test.
      return e;
    }
    return std::nullopt;
  }

  test::TempDir assets{"mk-assets"};
  test::TempDir data{"mk-play"};
};

TEST_F(EditedLayoutTest, ARenamedButtonStopsTheStageNamingTheFileAndTheWidget) {
  Edit("ui/stage_hud.json", "Sprite Quit", "Sprite Quit Game");
  const std::optional<LayoutError> error = EnterTown();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file(), "ui/stage_hud.json");
  // The error names the new name: the check reports the widget that has no row, not the row whose
  // widget vanished.
  EXPECT_EQ(error->widget(), "Sprite Quit Game");
  EXPECT_NE(std::string(error->what()).find("no tap table"), std::string::npos) << error->what();
}

// A small part and its tables against made-up widgets: each fault the check must name.
struct Dummy {
  int taps = 0;
};

TEST(CheckTapTables, NamesTheFileAndTheWidgetOfEachFault) {
  // One row of each form: a plain name with a handler, a numbered family whose handler gets the
  // number, and a press without a handler. The family covers 1 to 3, both ends included.
  static constexpr Tap<Dummy> kRows[] = {
      {"Sprite Close", SFX_TAG::BUTTON_NORMAL, [](Dummy& d) { ++d.taps; }},
      {Numbered("Sprite Reward ", 1, 3), kOwnSound, [](Dummy& d, int32_t n) { d.taps += n; }},
      {Press("Sprite Open")},
  };
  // Claims "Sprite Close" a second time, for the case of two tables owning one widget.
  static constexpr Tap<Dummy> kOther[] = {{"Sprite Close"}};
  static constexpr std::string_view kPanel[] = {"ui/panel.json"};
  Dummy part;
  // The order matters, as the cases below pick widgets by index.
  const std::vector<TappableWidget> all = {{"ui/panel.json", "Sprite Close"},
                                           {"ui/panel.json", "Sprite Reward 1"},
                                           {"ui/panel.json", "Sprite Reward 2"},
                                           {"ui/panel.json", "Sprite Reward 3"},
                                           {"ui/panel.json", "Sprite Open"}};
  const TapTable table(part, std::span<const Tap<Dummy>>(kRows), kPanel);
  // The untouched set must pass, so that each error below can only come from the one change made
  // to it.
  EXPECT_NO_THROW(CheckTapTables(all, std::vector<TapTable>{table}));

  struct Case {
    const char* what;
    std::vector<TappableWidget> widgets;
    bool secondTable;
    std::string file, widget;
  };
  std::vector<TappableWidget> extra = all;
  extra.push_back({"ui/panel.json", "Sprite Reward 4"});
  std::vector<TappableWidget> gap = all;
  // Index 2 is "Sprite Reward 2". With no widget left to point at, the error is expected to name
  // the row's own layout.
  gap.erase(gap.begin() + 2);
  std::vector<TappableWidget> moved = all;
  // The widget now lacks a row in its new layout, and the row lacks its widget in the old one. The
  // expected error names the file where the widget is.
  moved[0].layout = "ui/hud.json";
  const Case cases[] = {
      {"a widget past the family's end", extra, false, "ui/panel.json", "Sprite Reward 4"},
      {"a family member missing", gap, false, "ui/panel.json", "Sprite Reward 2"},
      {"a widget in a layout the row does not own", moved, false, "ui/hud.json", "Sprite Close"},
      {"two tables for one widget", all, true, "ui/panel.json", "Sprite Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TapTable> tables = {table};
    if (c.secondTable) tables.emplace_back(part, std::span<const Tap<Dummy>>(kOther), kPanel);
    try {
      CheckTapTables(c.widgets, tables);
      // Records a failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const LayoutError& e) {
      EXPECT_EQ(e.file(), c.file) << e.what();
      EXPECT_EQ(e.widget(), c.widget) << e.what();
    }
  }
}

}  // namespace
}  // namespace mk::playtest
