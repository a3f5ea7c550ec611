#pragma once
// The choice of the language when the game starts, and later changes of it.
//
// Start(), in order:
//   1. the forced language, when one is set to a supported code (see below), else the
//      device's language when the store supports it, else none;
//   2. the code is stored under the preference "Language" (text; empty when none);
//   3. when there is a code, the store switches to it and its listeners are told.
// With no code the store keeps its own default language. The device decides again at every
// start, so a code stored earlier is overwritten.
//
// Forcing a language (for players whose device language is not the one they want, and for
// testing): the environment variable MURKHOLD_LANG, or else the text preference
// "LanguageOverride", holding "ko" or "en" (a locale such as "ko_KR" works too). A value we
// do not support is ignored with a log line.
//
// The single instance lives in the World: world.Get<LocalizationController>(). The scene
// that carries the language choice calls Start() once when it starts.
#include <string>
#include <string_view>

namespace mk {

class World;

class LocalizationController {
 public:
  static constexpr std::string_view kLanguagePreference = "Language";
  static constexpr std::string_view kOverridePreference = "LanguageOverride";
  static constexpr std::string_view kOverrideEnvironment = "MURKHOLD_LANG";

  explicit LocalizationController(World& world) : world_(world) {}

  void Start();

  // Stores locale's language under "Language", switches the store to it and tells the
  // listeners. A language we do not support changes nothing (logged).
  void SetLocale(std::string_view locale);

  // The supported language forced by MURKHOLD_LANG or "LanguageOverride"; empty when none.
  std::string ForcedLanguage() const;

 private:
  World& world_;
};

}  // namespace mk
