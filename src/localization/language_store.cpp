/*
 * Keeps one table of texts per language, read from disk on first use and held in memory
 * afterwards, and answers lookups from the current language's table. The constructor and
 * SetLanguage both go through Load, so Find never touches a file. Switching and announcing are
 * separate steps: call SetLanguage first and NotifyLanguageChanged after it, so that listeners
 * already read the new texts. Nothing here takes a lock, so calls from several threads must not
 * overlap.
 */
#include "localization/language_store.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/world.h"

namespace mk {

LanguageStore::LanguageStore(World& world) : LanguageStore(world, AssetsDir() / "text") {}

LanguageStore::LanguageStore(World& world, std::filesystem::path textDir)
    : world_(world), textDir_(std::move(textDir)), current_(kDefaultLanguage) {
  // The pointer survives later loads because a std::map does not move its entries when others are
  // added.
  currentTable_ = &Load(current_);
}

const std::vector<std::string>& LanguageStore::SupportedLanguages() {
  static const std::vector<std::string> kLanguages{"ko", "en"};
  return kLanguages;
}

bool LanguageStore::IsSupported(std::string_view code) {
  for (const auto& c : SupportedLanguages())
    if (c == code) return true;
  return false;
}

std::string LanguageStore::LanguageOfLocale(std::string_view locale) {
  // Without a separator the search gives npos and the whole string is kept; "EN_us.UTF-8" is cut
  // at index 2 and lowered to "en".
  size_t end = locale.find_first_of("_-.@");
  std::string lang(locale.substr(0, end));
  for (char& c : lang)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lang;
}

bool LanguageStore::SetLanguage(std::string_view code) {
  if (!IsSupported(code)) {
    world_.log().Warning("texts: language '" + std::string(code) +
                         "' is not supported; staying with '" + current_ + "'");
    return false;
  }
  current_ = std::string(code);
  currentTable_ = &Load(current_);
  return true;
}

const std::string* LanguageStore::Find(std::string_view key) const {
  if (!currentTable_) return nullptr;
  auto it = currentTable_->find(key);
  return it == currentTable_->end() ? nullptr : &it->second;
}

const TextTable& LanguageStore::Texts(std::string_view code) {
  // Static because a reference to it is returned and must outlive the call.
  static const TextTable kNone;
  if (!IsSupported(code)) return kNone;
  return Load(std::string(code));
}

const TextTable& LanguageStore::Load(const std::string& code) {
  if (auto it = tables_.find(code); it != tables_.end()) return it->second;
  // A table that failed to load stays empty for the rest of the run: the keys show as
  // written and the log says why, once.
  TextTable& table = tables_[code];
  const std::filesystem::path file = textDir_ / (code + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    world_.log().Error("texts: cannot open " + file.string() + "; keys of '" + code +
                       "' will show as written");
    return table;
  }
  // With exceptions off, malformed text comes back as a discarded value, which the next check
  // catches together with arrays and plain values.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    world_.log().Error("texts: " + file.string() +
                       " is not a JSON object of key -> text; keys of '" + code +
                       "' will show as written");
    return table;
  }
  size_t skipped = 0;
  table.reserve(doc.size());
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      table.emplace(key, value.get<std::string>());
    } else {
      ++skipped;
    }
  }
  if (skipped > 0)
    world_.log().Warning("texts: " + file.string() + ": " + std::to_string(skipped) +
                         " entries are not text and were skipped");
  world_.log().Info("texts: " + std::to_string(table.size()) + " texts for '" + code + "'");
  return table;
}

// Parses with exceptions on, unlike Load, so that the parser's own message ends up in the answer.
// It is also stricter: an empty object is a problem here, while Load accepts it.
std::string LanguageStore::TextFileProblem(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + file.string();
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    if (!doc.is_object()) return file.string() + " is not a JSON object of key -> text";
    if (doc.empty()) return file.string() + " holds no texts";
  } catch (const nlohmann::json::exception& e) {
    return file.string() + " is damaged: " + e.what();
  }
  return {};
}

std::vector<std::string> LanguageStore::EnvironmentLocales() {
  // The C library's order for message texts: the first of these that is set and not empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to nothing counts as unset. Only one locale is returned, so with LC_ALL=C and
    // LANG=ko_KR.UTF-8 the answer is "C", and DeviceLanguage finds no supported language.
    if (const char* v = std::getenv(name); v && *v) return {v};
  }
  return {};
}

std::string LanguageStore::DeviceLanguage() const {
  const std::vector<std::string> locales = localeSource_ ? localeSource_() : EnvironmentLocales();
  for (const auto& locale : locales) {
    // Unsupported locales are passed over: "fr", "ko_KR" gives "ko".
    std::string lang = LanguageOfLocale(locale);
    if (IsSupported(lang)) return lang;
  }
  return {};
}

int LanguageStore::AddLanguageChangedListener(Listener listener) {
  // Handles only count up, so a removed listener's handle is not given to a later one.
  int handle = nextHandle_++;
  listeners_.emplace(handle, std::move(listener));
  return handle;
}

void LanguageStore::RemoveLanguageChangedListener(int handle) { listeners_.erase(handle); }

void LanguageStore::NotifyLanguageChanged(const std::string& code) {
  // A listener may add or remove listeners while we call them; call the ones registered now.
  std::vector<int> handles;
  handles.reserve(listeners_.size());
  for (const auto& [h, l] : listeners_) handles.push_back(h);
  for (int h : handles) {
    // Looked up again because an earlier listener may have removed this one. One added during the
    // loop is first called at the next change.
    auto it = listeners_.find(h);
    if (it == listeners_.end()) continue;
    Listener call = it->second;  // the listener may remove itself
    call(code);
  }
}

}  // namespace mk
