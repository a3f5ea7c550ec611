/*
 * Checks how texts are loaded for a language, how keys are looked up, and how the device's
 * language is worked out. The fixture writes small en.json and ko.json files into its own folder,
 * and Store() then builds the store over them inside a World. Lookups go through that World and
 * give back the key wherever no text is found. The device's language comes from the environment
 * variables or from a list of locales handed in, and listeners are told of a change through the
 * store.
 */
#include "localization/language_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/world.h"
#include "localization/localization_helper.h"
#include "localization_test_util.h"

namespace mk {
namespace {

class LanguageStoreTest : public ::testing::Test {
 protected:
  // The random part of the folder name keeps test runs at the same time apart, and the preferences
  // stay in memory so that no run sees those of another.
  LanguageStoreTest()
      : world_({.deviceId = "dev", .seed = 1, .inMemoryPreferences = true}),
        dir_(std::filesystem::temp_directory_path() /
             ("mk-texts-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(dir_);
    // Only the English file has "list", which lets a test see whether Korean falls back to
    // English. "blank" is present but empty in both.
    Write("en.json", R"({"greeting": "Hello", "blank": "", "list": "a,,b,"})");
    Write("ko.json", R"({"greeting": "안녕하세요", "blank": ""})");
  }
  ~LanguageStoreTest() override {
    // With an error code a failed removal is not thrown, since an exception leaving a destructor
    // would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode writes the bytes exactly as given, which the case with broken UTF-8 needs.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // The files have to be written before this call, because the store starts out with the English
  // texts loaded.
  LanguageStore& Store() { return world_.Emplace<LanguageStore>(world_, dir_); }

  World world_;
  std::filesystem::path dir_;
};

TEST_F(LanguageStoreTest, LookupFallsBackToTheKey) {
  EXPECT_EQ(LocalizationHelper::Localize(world_, "greeting"), "greeting") << "no store yet";
  EXPECT_FALSE(world_.Has<LanguageStore>()) << "a lookup must not create the store";

  Store();
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"greeting", "Hello"},
      {"blank", "blank"},  // an empty text shows the key, never an empty label
      {"no such key", "no such key"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocalizationHelper::Localize(world_, c.key), c.expected) << c.key;
}

TEST_F(LanguageStoreTest, StartsInEnglishAndSwitchesOnlyToSupportedLanguages) {
  LanguageStore& store = Store();
  EXPECT_EQ(store.CurrentLanguage(), "en");
  EXPECT_EQ(store.DefaultLanguage(), "en");

  EXPECT_TRUE(store.SetLanguage("ko"));
  EXPECT_EQ(store.CurrentLanguage(), "ko");
  EXPECT_EQ(LocalizationHelper::Localize(world_, "greeting"), "안녕하세요");
  EXPECT_EQ(LocalizationHelper::Localize(world_, "list"), "list")
      << "no English fallback inside Korean";

  EXPECT_FALSE(store.SetLanguage("fr"));
  EXPECT_FALSE(store.SetLanguage("ko_KR")) << "codes only; locales are the controller's business";
  // Both refused calls leave the language chosen before them in place.
  EXPECT_EQ(store.CurrentLanguage(), "ko");
  EXPECT_TRUE(world_.log().Contains("'fr' is not supported"));
}

TEST_F(LanguageStoreTest, BrokenTextFilesLeaveTheKeysAndSayWhy) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
    const char* logged;
  } cases[] = {
      {"missing", nullptr, "cannot open"},
      {"not JSON", "{\"greeting\": \"Hi\"", "is not a JSON object"},
      {"an array", "[\"greeting\", \"Hi\"]", "is not a JSON object"},
      {"bad UTF-8", "{\"greeting\": \"\xff\xfe\"}", "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The Korean file of the case before must go first, or the case without a file would read that
    // one.
    std::filesystem::remove(dir_ / "ko.json");
    if (c.content) Write("ko.json", c.content);
    // Three cases expect the same message, so an old entry in the log would let a later case pass
    // without logging anything.
    world_.log().ClearRecent();
    LanguageStore& store = Store();
    EXPECT_TRUE(store.SetLanguage("ko")) << "the language is still the chosen one";
    EXPECT_EQ(LocalizationHelper::Localize(world_, "greeting"), "greeting");
    EXPECT_TRUE(world_.log().Contains(c.logged));
  }
}

TEST_F(LanguageStoreTest, EntriesThatAreNotTextAreSkipped) {
  // The number, the object and the null are the three entries counted in the log. The greeting
  // beside them is still loaded.
  Write("en.json", R"({"greeting": "Hello", "count": 3, "nested": {"a": "b"}, "flag": null})");
  Store();
  EXPECT_EQ(LocalizationHelper::Localize(world_, "greeting"), "Hello");
  EXPECT_EQ(LocalizationHelper::Localize(world_, "count"), "count");
  EXPECT_TRUE(world_.log().Contains("3 entries are not text"));
}

TEST_F(LanguageStoreTest, ListsSplitAtEveryComma) {
  Store();
  // "a,,b," has three commas and so gives four parts. The empty ones between two commas and after
  // the last are kept, so positions in a list stay fixed.
  EXPECT_EQ(LocalizationHelper::LocalizeList(world_, "list"),
            (std::vector<std::string>{"a", "", "b", ""}));
  // A missing key falls back to its own name, which has no comma and becomes a list of one.
  EXPECT_EQ(LocalizationHelper::LocalizeList(world_, "absent"),
            (std::vector<std::string>{"absent"}));
}

TEST_F(LanguageStoreTest, LanguageOfALocale) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"ko_KR.UTF-8", "ko"}, {"en-US", "en"}, {"EN_gb", "en"},  {"ko", "ko"},
      {"ko@euro", "ko"},     {"C", "c"},      {"C.UTF-8", "c"}, {"", ""},
  };
  // The language is what stands before the first '_', '-', '.' or '@', in small letters. Whether
  // it is supported is not asked here, so "C" gives "c".
  for (const auto& c : cases)
    EXPECT_EQ(LanguageStore::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(LanguageStoreTest, DeviceLanguageFollowsTheCLibraryOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "ko_KR.UTF-8", "ko"},
      {nullptr, "en_US.UTF-8", "ko_KR.UTF-8", "en"},
      {"ko_KR", "en_US", "en_US", "ko"},
      {"", nullptr, "ko_KR.UTF-8", "ko"},  // an empty variable counts as unset
      {"C", nullptr, "ko_KR.UTF-8", ""},   // the first set one decides, even when unsupported
      {nullptr, nullptr, "fr_FR.UTF-8", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  LanguageStore& store = Store();
  for (const auto& c : cases) {
    // All three variables are set or removed in every case, so the settings of the machine running
    // the test cannot decide the result. LC_ALL goes before LC_MESSAGES, and that before LANG.
    ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
    EXPECT_EQ(store.DeviceLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(LanguageStoreTest, AFrontEndCanSupplyThePreferredLocales) {
  LanguageStore& store = Store();
  ScopedEnv l("LANG", "en_US.UTF-8"), a("LC_ALL", nullptr), m("LC_MESSAGES", nullptr);
  // Unlike with the environment, an unsupported first entry does not end the search: fr-FR is
  // passed over and ko-KR wins, although LANG names English.
  store.SetDeviceLocaleSource([] { return std::vector<std::string>{"fr-FR", "ko-KR", "en-US"}; });
  EXPECT_EQ(store.DeviceLanguage(), "ko") << "first supported of the preferred list";
  // An empty list is still an answer, so the result is empty and LANG is not asked.
  store.SetDeviceLocaleSource([] { return std::vector<std::string>{}; });
  EXPECT_EQ(store.DeviceLanguage(), "");
}

TEST_F(LanguageStoreTest, ListenersHearEveryNotificationUntilRemoved) {
  LanguageStore& store = Store();
  std::vector<std::string> heard;
  int first =
      store.AddLanguageChangedListener([&](const std::string& c) { heard.push_back("1:" + c); });
  // The variable is declared before the listener because the lambda refers to it. The id is filled
  // in when the call returns, in time for the first notification.
  int second = 0;
  second = store.AddLanguageChangedListener([&](const std::string& c) {
    heard.push_back("2:" + c);
    store.RemoveLanguageChangedListener(second);  // removing itself while being called
  });
  store.NotifyLanguageChanged("ko");
  store.NotifyLanguageChanged("en");
  store.RemoveLanguageChangedListener(first);
  store.NotifyLanguageChanged("ko");
  // The first notification reaches both listeners in the order they were added, the second only
  // the one that remains, and the third nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{"1:ko", "2:ko", "1:en"}));
}

}  // namespace
}  // namespace mk
