// The script language and the harness, in process: what a script's errors and failures
// report, and the harness commands the scenarios rely on.
#include "app/harness/script_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/harness/harness.h"
#include "common/temp_dir.h"
#include "engine/input/text_entry.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

// Each test gets its own harness on its own temporary folder, so records set by one test are not
// seen by the next. The harness stands in the lobby from the start: the tests tap lobby widgets
// without loading a scene first.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() {
    setenv("MURKHOLD_LANG", "en", 1);
    harness = std::make_unique<Harness>(HarnessOptions{.dataDir = dir.path()});
  }
  // Gives the script to a new ScriptRunner under the name "case.mks", which is why the expected
  // messages begin with it. Both streams are emptied first, so out and err hold the last run only.
  // The harness is kept: scene and record changes carry over from one Run to the next within a
  // test.
  int Run(const std::string& script) {
    out.str("");
    err.str("");
    std::istringstream in(script);
    return ScriptRunner(*harness, out, err).Run(in, "case.mks");
  }

  // Declared before harness: the constructor reads its path, and members are destroyed in reverse
  // order, so the harness is gone before the folder object is.
  test::TempDir dir{"mk-script"};
  std::unique_ptr<Harness> harness;
  std::ostringstream out, err;
};

TEST(ScriptTokens, QuotesKeepSpacesAndCommentsEndTheLine) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(TokenizeScriptLine(R"(tap "Sprite Quest Close")"),
            (Tokens{"tap", "Sprite Quest Close"}));
  // In a raw string the backslashes reach the tokenizer as written, so it is the tokenizer that
  // turns \" into a quote and \n into a line break.
  EXPECT_EQ(TokenizeScriptLine(R"(  expect label "Label A" "say \"hi\"\n"  # why)"),
            (Tokens{"expect", "label", "Label A", "say \"hi\"\n"}));
  EXPECT_EQ(TokenizeScriptLine(R"(expect label X "# not a comment")"),
            (Tokens{"expect", "label", "X", "# not a comment"}));
  // An empty pair of quotes is still a token; without it a script could not expect an empty label.
  EXPECT_EQ(TokenizeScriptLine(R"(expect label X "")"), (Tokens{"expect", "label", "X", ""}));
  // A line with nothing to run gives a result that tests false, not a list of no tokens.
  EXPECT_FALSE(TokenizeScriptLine("   # only a comment"));
  EXPECT_FALSE(TokenizeScriptLine(""));
  // Three malformed lines: a quote never closed, an escape that is not known, and a quote opening
  // in the middle of a word.
  EXPECT_THROW(TokenizeScriptLine(R"(tap "Sprite)"), std::invalid_argument);
  EXPECT_THROW(TokenizeScriptLine(R"(tap "a\q")"), std::invalid_argument);
  EXPECT_THROW(TokenizeScriptLine(R"(tap Spr"ite)"), std::invalid_argument);
}

TEST_F(ScriptTest, ErrorsOfTheScriptNameTheirLineAndRunNothing) {
  struct Row {
    const char* script;
    const char* message;
  };
  const Row rows[] = {
      {"tap \"Sprite Start\"\n\nfly away\n", "case.mks:3: fly away\n  error: unknown command\n"},
      {"expect scene\n", "case.mks:1: expect scene\n  error: usage: expect scene NAME\n"},
      {"# fine\nwait soon\n", "case.mks:2: wait soon\n  error: SECONDS must be a number"},
      {"touch 1 2 pinched\n", "case.mks:1: touch 1 2 pinched\n  error: a touch phase is"},
      {"tap \"Sprite Nowhere\"\n", "case.mks:1: tap \"Sprite Nowhere\"\n  error: no widget named"},
      {"expect record QmkSlot.NOPE 1\n", "error: no record field \"QmkSlot.NOPE\""},
      {"set record QmkSlot.LV lots\n", "error: the value lots does not fit QmkSlot.LV"},
      {"joystick 1 0 1\n", "error: no joystick on screen in \"Scene Lobby\""},
      {"wait 1e12\n", "error: SECONDS must be at most 3600 (an hour of game time), not 1e12"},
      {"wait 1e308\n", "error: SECONDS must be at most 3600"},
      {"joystick 1 0 1e12\n", "error: SECONDS must be at most 3600"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "frames 1\n",
       "case.mks:1: \xEF\xBB\xBF"
       "frames 1"},  // only one mark
  };
  // The rows share one harness, and the joystick row expects "Scene Lobby" in its message, so no
  // row may leave the lobby.
  for (const Row& r : rows) {
    EXPECT_EQ(Run(r.script), ScriptRunner::kError) << r.script;
    EXPECT_NE(err.str().find(r.message), std::string::npos) << err.str();
  }
  // A byte-order mark in front of the first line is not part of it.
  EXPECT_EQ(Run("\xEF\xBB\xBF"
                "expect scene \"Scene Lobby\"\n"),
            ScriptRunner::kPassed)
      << err.str();
  // The typo on line 3 was found before line 1 ran.
  Run("tap \"Sprite Start\"\n\nfly away\n");
  EXPECT_EQ(harness->SceneName(), "Scene Lobby");
}

TEST_F(ScriptTest, AFailedExpectationStopsWithItsLineAndWhatWasFound) {
  EXPECT_EQ(Run("expect visible \"Panel Character\" false\n"
                "expect label \"Label Start\" \"Begin\"\n"
                "tap \"Sprite Start\"\n"),
            ScriptRunner::kFailed);
  // The inner find gives the first line break, the outer one the second, and the + 1 keeps that
  // break: the comparison covers exactly the first two lines of the report.
  EXPECT_EQ(err.str().substr(0, err.str().find('\n', err.str().find('\n') + 1) + 1),
            "case.mks:2: expect label \"Label Start\" \"Begin\"\n  found: \"Start\"\n");
  EXPECT_EQ(harness->SceneName(), "Scene Lobby");  // line 3 did not run

  EXPECT_EQ(Run("expect record QmkCommon.POTION_MAX 3.0\nexpect record QmkSlot.LV 1\n"),
            ScriptRunner::kFailed);
  EXPECT_NE(err.str().find("case.mks:2: expect record QmkSlot.LV 1\n  found: 0\n"),
            std::string::npos);
}

TEST_F(ScriptTest, RecordsCanBeSetReadAndDumped) {
  EXPECT_EQ(Run("set record QmkCommon.CHAR_NAME \"Ada Lovelace\"\n"
                "expect record QmkCommon.CHAR_NAME \"Ada Lovelace\"\n"
                "set record QmkSlot.SKILL_LV [1,2,3]\n"
                "expect record QmkSlot.SKILL_LV [1,2,3]\n"
                "set record QmPlayerPrefs.IS_BGM_ON false\n"
                "expect record QmPlayerPrefs.IS_BGM_ON false\n"
                "set record Preferences.LanguageOverride ko\n"
                "expect record Preferences.LanguageOverride ko\n"
                "dump records\n"),
            ScriptRunner::kPassed)
      << err.str();
  // rfind with position 0 can match only at the very start, so this checks what the dump begins
  // with.
  EXPECT_EQ(out.str().rfind("{\"QmkCommon\":{\"GOLD\":0,", 0), 0u);
  EXPECT_NE(out.str().find("\"CHAR_NAME\":\"Ada Lovelace\""), std::string::npos);
  EXPECT_NE(out.str().find("\"QmPlayerPrefs\":{\"CURRENT_SLOT\":1,"), std::string::npos);
}

TEST_F(ScriptTest, ListElementsGearFieldsAndListLengthsAreRecordFields) {
  // Indexes count from 0: setting [1] in [1,2,3] to 7 gives [1,7,3], and the count stays 3.
  EXPECT_EQ(Run("set record QmkSlot.SKILL_LV [1,2,3]\n"
                "set record QmkSlot.SKILL_LV[1] 7\n"
                "expect record QmkSlot.SKILL_LV[1] 7\n"
                "expect record QmkSlot.SKILL_LV [1,7,3]\n"
                "expect record QmkSlot.SKILL_LV.count 3\n"
                "set record QmkSlot.WORLDMAP_UNLOCK [false,false]\n"
                "set record QmkSlot.WORLDMAP_UNLOCK[1] true\n"
                "expect record QmkSlot.WORLDMAP_UNLOCK [false,true]\n"
                "expect record QmkSlot.lstEquipInvenR.count 0\n"),
            ScriptRunner::kPassed)
      << err.str();
  // The list grows through the record itself, since a script cannot set a length. Two entries are
  // needed to show that writing to [1] leaves [0] at 0.
  harness->world().Get<QmkSlot>().lstEquipInvenR.resize(2);
  harness->SetRecordField("QmkSlot.lstEquipInvenR[1].UpgLv", "4");
  EXPECT_EQ(harness->RecordField("QmkSlot.lstEquipInvenR[1].UpgLv"), "4");
  EXPECT_EQ(harness->world().Get<QmkSlot>().lstEquipInvenR[1].UpgLv, 4);
  EXPECT_EQ(harness->RecordField("QmkSlot.lstEquipInvenR[0].UpgLv"), "0");

  // Past the end, a field a gear entry has not, an element of a plain number, a set length.
  for (const char* path :
       {"QmkSlot.lstEquipInvenR[2].UpgLv", "QmkSlot.lstEquipInvenR[0].Nothing", "QmkSlot.LV[0]",
        "QmkSlot.SKILL_LV[x]", "QmkSlot.SKILL_LV[1", "QmkSlot.LV.count"}) {
    EXPECT_THROW(harness->RecordField(path), HarnessError) << path;
  }
  // The refused write must also leave the list as it was, with its three elements.
  EXPECT_THROW(harness->SetRecordField("QmkSlot.SKILL_LV.count", "9"), HarnessError);
  EXPECT_EQ(harness->RecordField("QmkSlot.SKILL_LV.count"), "3");
}

TEST_F(ScriptTest, AGridCellIsNamedByItsGridAndItsPlaceAmongTheShownCells) {
  Scene& lobby = harness->scene();
  SceneObject& grid = lobby.CreateObject("Test Grid");
  grid.AddComponent<Grid>();
  lobby.CreateObject("Cell A", &grid);
  lobby.CreateObject("Cell B", &grid).SetActive(false);  // takes no cell
  SceneObject& c = lobby.CreateObject("Cell C", &grid);
  harness->Frames(1);
  // Only active children are counted, in order from 0: Cell A is 0, Cell B is passed over, and
  // Cell C is 1.
  EXPECT_TRUE(harness->IsVisible("Test Grid/1"));
  EXPECT_EQ(Run("expect visible \"Test Grid/0\" true\n"), ScriptRunner::kPassed) << err.str();
  c.SetActive(false);
  // With Cell C hidden, only place 0 is left. Exists answers false for a missing cell, while
  // IsVisible throws, so a wrong cell name is not mistaken for a hidden widget.
  EXPECT_FALSE(harness->Exists("Test Grid/1"));
  EXPECT_THROW(harness->IsVisible("Test Grid/1"), HarnessError);
  EXPECT_THROW(harness->IsVisible("Test Grid/x"), HarnessError);
}

TEST_F(ScriptTest, ATappableWidgetIsShownWithAnEnabledButton) {
  EXPECT_EQ(Run("expect tappable \"Sprite Start\" true\n"), ScriptRunner::kPassed) << err.str();
  Button* start = harness->scene().Find("Sprite Start")->GetComponent<Button>();
  ASSERT_NE(start, nullptr);
  // A disabled button stays on screen: the visible line passes and the tappable line is the one
  // that fails.
  start->SetState(false);
  EXPECT_EQ(Run("expect visible \"Sprite Start\" true\n"
                "expect tappable \"Sprite Start\" true\n"),
            ScriptRunner::kFailed);
  EXPECT_NE(err.str().find("case.mks:2:"), std::string::npos) << err.str();
  // Enabled again first, so that only the hidden object can make the next answer false.
  start->SetState(true);
  harness->scene().Find("Sprite Start")->SetActive(false);
  EXPECT_FALSE(harness->IsTappable("Sprite Start"));
}

TEST_F(ScriptTest, PoolsStartEmptyInEverySceneTheGameLoads) {
  Scene& lobby = harness->scene();
  auto t = lobby.NewDetached("Spark");
  t->AddComponent<RecyclableObject>();
  SceneObject& spark = lobby.AddTemplate(std::move(t));
  // The pools belong to the world, not to the scene, so this reference is read again after the
  // scene has changed.
  PoolUtil& pools = harness->world().Get<PoolUtil>();
  pools.Instantiate(spark, 0, 0, 0);
  // Without a pool here, the zero at the end would prove nothing.
  ASSERT_EQ(pools.poolCount(), 1u);
  harness->Tap("Sprite Start");  // the prologue
  EXPECT_EQ(harness->SceneName(), "Scene Prologue");
  EXPECT_EQ(pools.poolCount(), 0u);
}

TEST_F(ScriptTest, APressGoesThroughTheTouchScreenOverTwoFramesAndANewSceneStartsAtOnce) {
  // The test compares a difference, so frames already run by the harness do not matter.
  const uint64_t before = harness->engine().time().frameCount();
  harness->Press("Sprite Start");
  // Down, up (the click switches the scene), and the prologue's first frame.
  EXPECT_EQ(harness->engine().time().frameCount() - before, 3u);
  EXPECT_EQ(harness->LabelText("Label Next"), "Next");
  EXPECT_EQ(harness->SceneName(), "Scene Prologue");
  EXPECT_THROW(harness->Press("Label Next"), HarnessError);  // not a button
}

TEST_F(ScriptTest, TypeFinishesTheOpenKeyboardAndIsAnErrorWithoutOne) {
  EXPECT_EQ(Run("type \"Ada\"\n"), ScriptRunner::kError);
  EXPECT_NE(err.str().find("case.mks:1: type \"Ada\"\n  error: no on-screen keyboard"),
            std::string::npos)
      << err.str();
  TextEntry& entry = harness->engine().textEntry();
  // The prefill shows that typing replaces the text: the result is the typed name, not "old" with
  // the name added.
  entry.Open({.prefill = "old"});
  EXPECT_EQ(Run("type \"Ada 용사\"\n"), ScriptRunner::kPassed) << err.str();
  EXPECT_TRUE(entry.done());
  EXPECT_EQ(entry.text(), "Ada 용사");  // as typed: filtering is the game's
}

TEST_F(ScriptTest, AScreenshotIsAPngOfTheFrameAndAFileThatCannotBeWrittenIsAnError) {
  // The folder does not exist yet, so the screenshot has to create it; the space in its name is
  // why the script quotes the path.
  const std::filesystem::path shot = dir.path() / "new folder" / "lobby.png";
  ASSERT_EQ(Run("screenshot \"" + shot.string() + "\"\n"), ScriptRunner::kPassed) << err.str();
  ASSERT_TRUE(std::filesystem::exists(shot));
  std::ifstream png(shot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file starts with an eight-byte signature whose first byte is not a letter; the letters
  // PNG are bytes 1 to 3.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  // A path below a file cannot be made; the error names the line.
  const std::string below = (shot / "x.png").string();
  EXPECT_EQ(Run("frames 1\nscreenshot \"" + below + "\"\n"), ScriptRunner::kError);
  EXPECT_NE(err.str().find("case.mks:2: screenshot"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
  EXPECT_EQ(Run("screenshot\n"), ScriptRunner::kError);  // the file is not optional
  EXPECT_NE(err.str().find("usage: screenshot FILE"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mk
