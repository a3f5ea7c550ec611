// The game's own texts, as shipped in assets/text.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "engine/assets.h"
#include "engine/format.h"
#include "engine/world.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "localization_test_util.h"
#include "records/qm_const.h"

namespace mk {
namespace {

class TextsTest : public ::testing::Test {
 protected:
  TextsTest() : world_({.deviceId = "dev", .seed = 1, .inMemoryPreferences = true}) {}

  const TextTable& Texts(const char* code) { return world_.Get<LanguageStore>().Texts(code); }

  // Switches the store's current language and leaves it switched, so callers name the language on
  // each call.
  std::vector<std::string> List(const char* code, const char* key) {
    world_.Get<LanguageStore>().SetLanguage(code);
    return LocalizationHelper::LocalizeList(world_, key);
  }

  // Every code a gear item can carry: each picture of each type and grade, and the hell gear.
  static std::vector<std::string> AllGearCodes() {
    // Type is one hexadecimal digit, grade one digit and picture three: type 10, grade 2, picture
    // 7 gives "eqa2007". The twelve types run from 0 to b, so type and grade stay at character
    // positions 2 and 3.
    std::vector<std::string> codes;
    for (int t = 0; t < 12; ++t)
      for (int g = 0; g < 6; ++g)
        for (int p = 0; p < QmConst::EquipItemCountPerClass[t][g]; ++p)
          codes.push_back(Format("eq{0:x}{1}{2:000}", t, g, p));
    for (const auto& h : QmConst::HELL_EQCODE) codes.emplace_back(h.code);
    return codes;
  }

  World world_;
};

// Placeholder indices used by a text: "{0}분 {1:00}초" -> {0, 1}.
std::set<int> Placeholders(const std::string& text) {
  // Group 1 is the index alone, with an optional format after the colon left out: "{1:00}" yields
  // 1. Static, so the pattern is compiled once and not for each text.
  static const std::regex re(R"(\{(\d+)(:[^}]*)?\})");
  // A set ignores order and repeats, so a translation may move a placeholder or use it twice and
  // still match.
  std::set<int> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert(std::stoi((*it)[1]));
  return found;
}

TEST_F(TextsTest, BothLanguagesLoadWithTheSameKeysAndNoEmptyText) {
  const TextTable& ko = Texts("ko");
  const TextTable& en = Texts("en");
  // The log is read after both tables were requested above, so that messages from loading them are
  // already there.
  EXPECT_FALSE(world_.log().Contains("texts: cannot open")) << AssetsDir();
  EXPECT_FALSE(world_.log().Contains("is not a JSON object"));
  EXPECT_FALSE(world_.log().Contains("not text"));
  // Two empty tables would pass both loops below without a single check, hence the lower bound
  // first.
  ASSERT_GT(en.size(), 1000u);
  for (const auto& [key, text] : ko) {
    EXPECT_TRUE(en.count(key)) << "English lacks " << key;
    EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos) << "empty Korean text for " << key;
  }
  // The reverse direction is needed too: the loop above finds keys that English lacks, but not
  // keys that Korean lacks.
  for (const auto& [key, text] : en) {
    EXPECT_TRUE(ko.count(key)) << "Korean lacks " << key;
    EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos) << "empty English text for " << key;
  }
}

TEST_F(TextsTest, FormatsTakeTheSameArgumentsInBothLanguagesAndLeaveNoBraces) {
  const TextTable& ko = Texts("ko");
  const TextTable& en = Texts("en");
  for (const auto& [key, koText] : ko) {
    auto it = en.find(key);
    // A key without a partner is reported by the test of equal keys; here it would only end in
    // reading past the table.
    if (it == en.end()) continue;
    EXPECT_EQ(Placeholders(koText), Placeholders(it->second)) << key;
    for (const std::string* text : {&koText, &it->second}) {
      // Four arguments fill indices 0 to 3. A brace still present afterwards means the text holds
      // something that was not filled, and the key is reported.
      std::string filled = Format(*text, 1, 2, 3, 4);
      EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << key << ": " << *text;
    }
  }
  // Formats whose callers fill these arguments.
  const std::map<std::string, std::set<int>> required = {
      {"Balance_TimeRecordFormat", {0, 1}},
      {"Balance_FloorFormat", {0, 1}},
      {"lblGearUpgrade[6]", {0}},
      {"lblInvenLGearInfoCore", {0, 1}},
      {"lblInvenLGearInfoSumEffect", {0, 1, 2}},
      {"lblBossName_WorldBoss", {0, 1}},
      {"lblStageName_Tier1", {0, 1}},
      {"lblStageName_ff8400_Tier", {0, 1}},
      {"lblSelectedAdvantage", {0, 1, 2}},
      {"lblQuestBar_RedDragon", {0, 1}},
      {"lblSkillDescription_FireBall", {0, 1}},
      {"lblSkillDescription_Holy", {0}},
      {"TogglePanelToast_Donated", {0}},
      {"TogglePanelToast_YouNeedLvL", {0}},
      {"lobbyCloudSaveLastSave", {0}},
      {"LoadingManager_lblLoading", {0}},
  };
  // Checking English is enough, since the loop above already holds Korean to the same
  // placeholders. The assertion on the key comes first because at() throws on an absent one.
  for (const auto& [key, args] : required) {
    ASSERT_TRUE(en.count(key)) << key;
    EXPECT_EQ(Placeholders(en.at(key)), args) << key;
  }
}

TEST_F(TextsTest, EveryGearCodeHasANameUniqueWithinItsTypeAndGrade) {
  const std::vector<std::string> codes = AllGearCodes();
  // Pins the size of the list, so that an emptied or shortened table cannot make the loops below
  // pass with fewer names checked.
  ASSERT_EQ(codes.size(), 938u);
  for (const char* lang : {"ko", "en"}) {
    const TextTable& texts = Texts(lang);
    std::map<std::pair<std::string, std::string>, std::string> byName;  // (type+grade, name)
    for (const std::string& code : codes) {
      auto it = texts.find(code);
      ASSERT_NE(it, texts.end()) << lang << " has no name for " << code;
      // For "eqa2007" the key is "a2" plus the name, so equal names are allowed across types or
      // grades. When the key is taken, emplace inserts nothing and returns the earlier entry,
      // which lets the message name both codes.
      auto [at, fresh] = byName.emplace(std::make_pair(code.substr(2, 2), it->second), code);
      EXPECT_TRUE(fresh) << lang << ": " << code << " and " << at->second << " are both '"
                         << it->second << "'";
    }
  }
}

TEST_F(TextsTest, ListsHaveAnEntryForEveryIndex) {
  struct Case {
    const char* key;
    size_t entries;
  } cases[] = {{"StageName", 82}, {"difficulty", 7}, {"EquipClassName", 7}};
  for (const char* lang : {"ko", "en"}) {
    for (const auto& c : cases) {
      std::vector<std::string> items = List(lang, c.key);
      EXPECT_EQ(items.size(), c.entries) << lang << " " << c.key;
      for (size_t i = 0; i < items.size(); ++i)
        EXPECT_NE(items[i].find_first_not_of(' '), std::string::npos)
            << lang << " " << c.key << "[" << i << "]";
    }
    // The last entry must keep its trailing space, so splitting the list may not trim it. Building
    // a std::string makes the comparison look at the characters; two plain pointers would be
    // compared by address.
    EXPECT_EQ(List(lang, "EquipClassName")[6],
              std::string(lang == std::string("ko") ? "[궁극] " : "[Ultimate] "));
  }
}

TEST_F(TextsTest, KeyFamiliesAreComplete) {
  struct Family {
    const char* prefix;
    int count;
    const char* suffix;
  } families[] = {
      {"gear_type_", 12, ""},  {"STAT_TYPE", 2, ""},           {"ATTR_TYPE_", 37, ""},
      {"QuestName_", 16, ""},  {"QuestIdx_", 50, ""},          {"LoadingTips_", 9, ""},
      {"Balloon1_", 7, ""},    {"Balloon2_", 7, ""},           {"BossName_", 18, ""},
      {"SKILL_NAME_", 20, ""}, {"CharOccupation_", 6, ""},     {"charStory_", 4, ""},
      {"charTypeTxt_", 4, ""}, {"lblGuideGearClass[", 8, "]"}, {"Tutorial", 5, ""},
  };
  const TextTable& en = Texts("en");
  for (const auto& f : families)
    for (int i = 0; i < f.count; ++i) {
      // Indices start at 0 without gaps: "gear_type_" with 12 covers 0 to 11, and the suffix
      // closes bracketed keys, as in "lblGuideGearClass[7]". Only English is looked up, because
      // the test of equal keys extends the result to Korean.
      std::string key = f.prefix + std::to_string(i) + f.suffix;
      EXPECT_TRUE(en.count(key)) << key;
    }
  for (const char* key : {"targetEnemy_Boss", "targetEnemy_Transcendent", "targetEnemy_Monsters",
                          "lblQuestProg_Alldone", "lblQuestProg_Getreward",
                          "lblInvenLGearInfoSumEffect1", "TogglePanelToast_NoSpacePouch",
                          "TogglePanelToast_FullInventory", "TogglePanelToast_NotEnoughGold"})
    EXPECT_TRUE(en.count(key)) << key;
}

TEST_F(TextsTest, TheEndingShowsAWholeSentenceBeforeItsFirstComma) {
  for (const char* lang : {"ko", "en"}) {
    std::vector<std::string> parts = List(lang, "SceneEndingLang_TalkText");
    // At least two parts prove that the text was really split; it also guarantees that parts[0]
    // exists.
    ASSERT_GE(parts.size(), 2u) << lang;
    // The first part has to end in a full stop, so the first split falls between two sentences and
    // not inside one.
    EXPECT_EQ(parts[0].back(), '.') << lang << ": " << parts[0];
  }
}

TEST(Assets, TheEnvironmentOverridesTheContentFolder) {
  {
    // The inner scope ends this override before the next one begins.
    ScopedEnv env("MURKHOLD_ASSETS", "/somewhere/else");
    EXPECT_EQ(AssetsDir(), std::filesystem::path("/somewhere/else"));
  }
  ScopedEnv env("MURKHOLD_ASSETS", "");
  // An empty value must count as no override: the folder returned has to be one that really holds
  // the English texts.
  EXPECT_TRUE(std::filesystem::exists(AssetsDir() / "text" / "en.json")) << AssetsDir();
}

}  // namespace
}  // namespace mk
