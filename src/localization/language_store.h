#pragma once
// The language store: one table of key -> text per language, loaded from
// <assets>/text/<code>.json (a flat JSON object), and the current language.
//
// One instance lives in the World (world.Get<LanguageStore>()). The program creates it at
// start; LocalizationHelper::Localize only looks it up, so a World without a store shows
// every key as written.
//
// List-valued keys ("EquipClassName", "StageName", "difficulty", ...) are one text whose
// entries are separated by ",".
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mk {

class World;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// key -> text of one language; looked up by string_view without a copy.
using TextTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

class LanguageStore {
 public:
  using Listener = std::function<void(const std::string& code)>;
  // The device's preferred locales, most preferred first ("ko_KR.UTF-8", "en-US", "fr").
  using LocaleSource = std::function<std::vector<std::string>()>;

  // English is the store's own language until something chooses another: a player whose
  // device speaks neither of our languages is more likely to read English than Korean.
  static constexpr std::string_view kDefaultLanguage = "en";

  explicit LanguageStore(World& world);  // texts from AssetsDir() / "text"
  LanguageStore(World& world, std::filesystem::path textDir);
  LanguageStore(const LanguageStore&) = delete;
  LanguageStore& operator=(const LanguageStore&) = delete;

  static const std::vector<std::string>& SupportedLanguages();  // "ko", "en"
  static bool IsSupported(std::string_view code);
  // The language part of a locale, lower case: "ko_KR.UTF-8" -> "ko", "en-US" -> "en",
  // "C" -> "c". Empty for an empty locale.
  static std::string LanguageOfLocale(std::string_view locale);

  const std::string& CurrentLanguage() const { return current_; }
  std::string_view DefaultLanguage() const { return kDefaultLanguage; }

  // Switches to a supported language (loading its texts on first use). An unsupported code
  // changes nothing and returns false. Listeners are not called here: the language choice
  // (LocalizationController) notifies them.
  bool SetLanguage(std::string_view code);

  // The current language's text for key, or nullptr when it has none.
  const std::string* Find(std::string_view key) const;
  // Every text of one supported language (loaded on first use); empty when unsupported.
  const TextTable& Texts(std::string_view code);

  // The first of the device's preferred locales that we support, as a language code;
  // empty when none is. Reads LC_ALL, LC_MESSAGES and LANG (the first set one, as the C
  // library does) unless a front end installed its own source.
  std::string DeviceLanguage() const;
  void SetDeviceLocaleSource(LocaleSource source) { localeSource_ = std::move(source); }
  static std::vector<std::string> EnvironmentLocales();

  int AddLanguageChangedListener(Listener listener);
  void RemoveLanguageChangedListener(int handle);
  void NotifyLanguageChanged(const std::string& code);

  const std::filesystem::path& TextDir() const { return textDir_; }
  // Why a language's text file cannot be used (cannot be read, not a JSON object of texts);
  // empty when it can. The game checks before it starts rather than show raw keys.
  static std::string TextFileProblem(const std::filesystem::path& file);

 private:
  const TextTable& Load(const std::string& code);

  World& world_;
  std::filesystem::path textDir_;
  std::string current_;
  std::map<std::string, TextTable, std::less<>> tables_;
  const TextTable* currentTable_ = nullptr;
  LocaleSource localeSource_;
  std::map<int, Listener> listeners_;
  int nextHandle_ = 1;
};

}  // namespace mk
