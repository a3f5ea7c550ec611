/*
 * Checks how ScenePlayLang turns field names into text keys and fills labels with the texts of
 * those keys. The first test compares KeyOf with a table of plain and array fields. The second
 * registers labels under field names, runs a frame and compares what they show with a direct
 * lookup through LocalizationHelper.
 */
#include "stage/play/scene_play_lang.h"

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "ui_fixture.h"

namespace mk::uitest {
namespace {

TEST(ScenePlayLangKeys, FieldsTakeTheirOwnNameSaveTheExceptions) {
  struct Row {
    const char* field;
    int index;  // -1: a plain field
    const char* key;
  };
  // Mostly exceptions. The wheel fields count from one and their keys from zero, so Ticket6 reads
  // Ticket5. Ruby descriptions 5 and 6 read names 7 and 8, while gold description 5 keeps its own
  // name. Array fields add their index in brackets, but the rent and apply labels share one key
  // for all positions.
  const Row rows[] = {
      {"lblCurseNote", -1, "lblCurseNote"},
      {"lblNPCWheelTicket1", -1, "lblNPCWheelTicket0"},
      {"lblNPCWheelTicket6", -1, "lblNPCWheelTicket5"},
      {"lblNPCWheelButton1", -1, "lblNPCWheelButton0"},
      {"lblNPCWheelButton3", -1, "lblNPCWheelButton2"},
      {"lblAskReviewOK", -1, "AskReview_OK"},
      {"lblResearchRubyNameDes5", -1, "lblResearchRubyName7"},
      {"lblResearchRubyNameDes6", -1, "lblResearchRubyName8"},
      {"lblResearchGoldNameDes5", -1, "lblResearchGoldNameDes5"},
      {"lblSellWarningOK", -1, "lblDifficultyYes"},
      {"lblQuestTitle", 0, "lblQuestTitle[0]"},
      {"lblQuestContent", 15, "lblQuestContent[15]"},
      {"lblSkinsRent", 4, "lblSkinsRent"},
      {"lblSkinsApply", 8, "lblSkinsApply"},
      {"lblSkinsName", 8, "lblSkinsName[8]"},
  };
  for (const Row& r : rows) {
    // A negative index picks the overload for plain fields; cast to size_t it would become a huge
    // position.
    const std::string key = r.index < 0
                                ? ScenePlayLang::KeyOf(r.field)
                                : ScenePlayLang::KeyOf(r.field, static_cast<size_t>(r.index));
    EXPECT_EQ(key, r.key) << r.field << " " << r.index;
  }
}

TEST_F(ProgressionTest, StaticLabelsShowTheTextsOfTheirKeysWhenTheSceneStarts) {
  world.Get<LanguageStore>().SetLanguage("en");
  Load(R"({"objects": [{"name": "A", "label": {}}, {"name": "B", "label": {}},
                        {"name": "C0", "label": {}}, {"name": "C1", "label": {}},
                        {"name": "D", "label": {}}]})");
  const auto label = [&](const char* n) { return scene().Find(n)->GetComponent<Label>(); };
  auto& lang = scene().CreateObject("ScenePlayLang").AddComponent<ScenePlayLang>();
  lang.AddLabel("lblAskReviewOK", *label("A"));
  lang.AddLabel("lblNPCWheelTicket1", *label("B"));
  // Both labels are expected to show the same text, since this field's key carries no index.
  lang.AddArray("lblSkinsRent", {label("C0"), label("C1")});
  lang.AddLabel("lblNoSuchField", *label("D"));
  // The texts are filled in when the scene starts, so the labels have to be registered before this
  // frame.
  engine.RunFrames(1);
  const auto text = [&](const char* key) {
    std::string t = LocalizationHelper::Localize(world, key);
    // A missing text comes back as the key itself, so without this check a label showing its bare
    // key would pass as correct.
    EXPECT_NE(t, key) << "no text for " << key;
    return t;
  };
  EXPECT_EQ(label("A")->text, text("AskReview_OK"));
  EXPECT_EQ(label("B")->text, text("lblNPCWheelTicket0"));
  EXPECT_EQ(label("C0")->text, text("lblSkinsRent"));
  EXPECT_EQ(label("C1")->text, text("lblSkinsRent"));
  EXPECT_EQ(label("D")->text,
            "lblNoSuchField");  // a key without a text shows itself
}

}  // namespace
}  // namespace mk::uitest
