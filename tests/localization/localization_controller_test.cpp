/*
 * Checks how a language code gets chosen, stored and announced, using a real language store fed
 * from two small JSON files in a temporary folder. The fixture builds a world with in-memory
 * preferences, puts the store in it and records the notices the store sends out. Each test then
 * arranges the environment and preferences, drives the controller, and compares the stored
 * "Language" preference with the store's current language. Arranging must come before the Start
 * call, because that is when the sources are read.
 */
#include "localization/localization_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/world.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "localization_test_util.h"

namespace mk {
namespace {

class LocalizationControllerTest : public ::testing::Test {
 protected:
  // In the POSIX locale order LC_ALL and LC_MESSAGES outrank LANG, so both are held at null here
  // and a test can steer the device language through LANG alone.
  LocalizationControllerTest()
      : world_({.deviceId = "dev", .seed = 1, .inMemoryPreferences = true}),
        dir_(std::filesystem::temp_directory_path() /
             ("mk-texts-" + std::to_string(std::random_device{}()))),
        lcAll_("LC_ALL", nullptr),
        lcMessages_("LC_MESSAGES", nullptr),
        forced_("MURKHOLD_LANG", nullptr) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "en.json") << R"({"greeting": "Hello"})";
    std::ofstream(dir_ / "ko.json") << R"({"greeting": "안녕하세요"})";
    LanguageStore& store = world_.Emplace<LanguageStore>(world_, dir_);
    store.AddLanguageChangedListener([this](const std::string& c) { heard_.push_back(c); });
  }
  ~LocalizationControllerTest() override {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  LanguageStore& Store() { return world_.Get<LanguageStore>(); }
  LocalizationController& Controller() { return world_.Get<LocalizationController>(); }
  // The "<unset>" fallback keeps an absent key apart from a stored empty string, which is a result
  // of its own for an unsupported language.
  std::string StoredLanguage() { return world_.prefs().GetString("Language", "<unset>"); }

  World world_;
  std::filesystem::path dir_;
  ScopedEnv lcAll_, lcMessages_, forced_;
  std::vector<std::string> heard_;
};

TEST_F(LocalizationControllerTest, TheDeviceLanguageDecidesAtStart) {
  ScopedEnv lang("LANG", "ko_KR.UTF-8");
  Controller().Start();
  EXPECT_EQ(StoredLanguage(), "ko");
  EXPECT_EQ(Store().CurrentLanguage(), "ko");
  EXPECT_EQ(LocalizationHelper::Localize(world_, "greeting"), "안녕하세요");
  EXPECT_EQ(heard_, (std::vector<std::string>{"ko"}));
}

TEST_F(LocalizationControllerTest,
       AnUnsupportedDeviceLanguageClearsTheStoredCodeAndKeepsTheDefault) {
  world_.prefs().SetString("Language", "ko");  // a code stored by an earlier start
  ScopedEnv lang("LANG", "fr_FR.UTF-8");
  Controller().Start();
  EXPECT_EQ(StoredLanguage(), "");
  EXPECT_EQ(Store().CurrentLanguage(), "en");
  EXPECT_TRUE(heard_.empty());
}

TEST_F(LocalizationControllerTest, AForcedLanguageWinsOverTheDevice) {
  struct Case {
    const char* name;
    const char* env;   // MURKHOLD_LANG
    const char* pref;  // "LanguageOverride"
    const char* device;
    const char* expected;
  } cases[] = {
      {"environment", "ko", nullptr, "en_US.UTF-8", "ko"},
      {"preference", nullptr, "ko", "en_US.UTF-8", "ko"},
      {"locale form", nullptr, "ko_KR", "en_US.UTF-8", "ko"},
      {"environment before preference", "en", "ko", "ko_KR.UTF-8", "en"},
      {"unsupported environment falls to preference", "fr", "ko", "en_US.UTF-8", "ko"},
      {"unsupported override falls to device", nullptr, "de", "ko_KR.UTF-8", "ko"},
      {"empty override falls to device", "", "", "ko_KR.UTF-8", "ko"},
      {"forced with an unsupported device", nullptr, "ko", "C", "ko"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv env("MURKHOLD_LANG", c.env), lang("LANG", c.device);
    if (c.pref) {
      world_.prefs().SetString("LanguageOverride", c.pref);
    } else {
      world_.prefs().DeleteKey("LanguageOverride");
    }
    // Start from a known language, so that a "ko" result cannot be left over from the previous
    // row. The row that expects "en" still wants one notice, so applying a code notifies even when
    // it is already current.
    Store().SetLanguage("en");
    // Emptied after the reset above, so that the list holds just what Start announces.
    heard_.clear();
    Controller().Start();
    EXPECT_EQ(StoredLanguage(), c.expected);
    EXPECT_EQ(Store().CurrentLanguage(), c.expected);
    EXPECT_EQ(heard_, (std::vector<std::string>{c.expected}));
  }
}

TEST_F(LocalizationControllerTest, SetLocaleStoresSwitchesAndNotifies) {
  Controller().SetLocale("ko");
  EXPECT_EQ(StoredLanguage(), "ko");
  EXPECT_EQ(Store().CurrentLanguage(), "ko");
  Controller().SetLocale("en_GB.UTF-8");
  EXPECT_EQ(StoredLanguage(), "en");
  EXPECT_EQ(Store().CurrentLanguage(), "en");
  EXPECT_EQ(heard_, (std::vector<std::string>{"ko", "en"}));

  Controller().SetLocale("xx");
  EXPECT_EQ(StoredLanguage(), "en") << "an unsupported locale changes nothing";
  EXPECT_EQ(Store().CurrentLanguage(), "en");
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(LocalizationControllerTest, StartCreatesTheStoreWhenThereIsNone) {
  world_.Remove<LanguageStore>();
  ScopedEnv lang("LANG", "ko_KR.UTF-8");
  Controller().Start();
  ASSERT_TRUE(world_.Has<LanguageStore>());
  EXPECT_EQ(Store().CurrentLanguage(), "ko");
}

}  // namespace
}  // namespace mk
