/*
 * Picks the language code from the environment, a preference or the device, then records it and
 * applies it to the LanguageStore. Start and SetLocale finish with the same sequence: save the
 * preference, switch the store, notify. Both reduce a locale to its language part before testing
 * whether it is supported.
 */
#include "localization/localization_controller.h"

#include <cstdlib>

#include "engine/world.h"
#include "localization/language_store.h"

namespace mk {
namespace {

// The supported language of a forced setting, or empty (with a log line when the setting is
// there but names a language we do not have).
std::string Supported(World& world, std::string_view value, std::string_view from) {
  if (value.empty()) return {};
  std::string lang = LanguageStore::LanguageOfLocale(value);
  if (LanguageStore::IsSupported(lang)) return lang;
  world.log().Warning("texts: " + std::string(from) + " = '" + std::string(value) +
                      "' is not a supported language; ignored");
  return {};
}

}  // namespace

std::string LocalizationController::ForcedLanguage() const {
  const std::string env(kOverrideEnvironment);
  if (const char* v = std::getenv(env.c_str()); v && *v) {
    // An unsupported environment value does not end the search: "fr" here with "ko" in the
    // preference logs a warning and gives "ko".
    if (std::string lang = Supported(world_, v, kOverrideEnvironment); !lang.empty()) return lang;
  }
  const std::string pref =
      world_.prefs().GetString(std::string(kOverridePreference), std::string());
  return Supported(world_, pref, kOverridePreference);
}

void LocalizationController::Start() {
  LanguageStore& store = world_.Get<LanguageStore>();
  std::string code = ForcedLanguage();
  if (code.empty()) code = store.DeviceLanguage();
  world_.prefs().SetString(std::string(kLanguagePreference), code);
  if (code.empty()) return;
  // The switch comes before the notification so that listeners fetching texts in their callback
  // already get the new language.
  store.SetLanguage(code);
  store.NotifyLanguageChanged(code);
}

void LocalizationController::SetLocale(std::string_view locale) {
  std::string lang = LanguageStore::LanguageOfLocale(locale);
  if (!LanguageStore::IsSupported(lang)) {
    world_.log().Warning("texts: cannot switch to '" + std::string(locale) +
                         "', not a supported language");
    return;
  }
  LanguageStore& store = world_.Get<LanguageStore>();
  world_.prefs().SetString(std::string(kLanguagePreference), lang);
  store.SetLanguage(lang);
  store.NotifyLanguageChanged(lang);
}

}  // namespace mk
