/*
 * Stores game records as enciphered JSON in preferences under folder-based keys, falling back to a
 * file at the same path when the preference is empty. ReadStored is the common way in: it adopts
 * records of a moved folder, deciphers, parses and reports why a text cannot be used. StoreText
 * enciphers the new text first, has an unreadable predecessor kept aside, then writes and flushes.
 * KeepUnreadable and RestoreKept form the recovery path and belong in that order, because a
 * restore overwrites the record's own key. Small per-World states remember whether adoption was
 * tried and what this run last wrote.
 */
#include "records/file_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "engine/format.h"
#include "engine/preferences.h"
#include "records/encryption.h"

namespace mk {

namespace {

// The whole text of a legacy record file, or empty text.
std::string ReadLegacyFile(World& world, const std::string& path) {
  std::error_code ec;
  std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before any content is read, so an oversized file costs no memory.
  // Returning empty text makes the caller treat it as nothing stored.
  if (ec || size > FileManager::kMaxLegacyFileSize) {
    world.log().Warning("A legacy record file is unreadable or too large: " +
                        file.filename().string());
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    world.log().Warning("A legacy record file could not be read: " + file.filename().string());
    return {};
  }
  return text;
}

}  // namespace

FileManager::SaveBatch::SaveBatch(World& world) : world_(world) { world_.prefs().BeginBatch(); }

// Commit closes the batch at most once, so an explicit Commit followed by the destructor ends it a
// single time and keeps nested batches balanced.
FileManager::SaveBatch::~SaveBatch() { Commit(); }

bool FileManager::SaveBatch::Commit() {
  // The batch is already ended, so a repeated call reports the present state of the preferences
  // instead of the result of this batch.
  if (!open_) return world_.prefs().failure() == Preferences::Failure::None;
  open_ = false;
  return world_.prefs().EndBatch();
}

std::string FileManager::RecordName(std::string_view filename, std::string_view holderName) {
  return Format("{0}_{1}", filename, holderName);
}

std::string FileManager::StorageKey(std::string_view folder, std::string_view fileName) {
  return Format("{0}/{1}", folder, fileName);
}

namespace {

// The game's own records, as their names end the storage keys.
constexpr std::string_view kRecordNames[] = {"MURKH0LD_COMMON_QmkCommon", "MURKH0LD_SLOT_1_QmkSlot",
                                             "MURKH0LD_SLOT_2_QmkSlot", "MURKH0LD_SLOT_3_QmkSlot",
                                             "MURKH0LD_SLOT_4_QmkSlot"};

constexpr std::string_view kKeptMark = ".kept.";

// Per World: whether the records of a moved folder were looked for already.
struct StorageState {
  bool adoptionChecked = false;
};

// The record a stored text holds when it opens with this device's identifier.
std::optional<record_json::Value> OpenHere(World& world, const std::string& text,
                                           std::string* json = nullptr) {
  // Size is tested before deciphering, because key derivation and parsing on a giant text would be
  // slow. No log is passed on: failing to open is an expected answer here, not an event worth a
  // warning.
  if (text.empty() || text.size() > FileManager::kMaxStoredText) return std::nullopt;
  std::string plain = Encryption::Decrypt(text, world.DeviceUniqueIdentifier(), nullptr);
  if (plain.empty()) return std::nullopt;
  std::optional<record_json::Value> parsed = record_json::Parse(plain, nullptr);
  if (!parsed || parsed->kind != record_json::Value::Kind::Object) return std::nullopt;
  if (json) *json = std::move(plain);
  return parsed;
}

// "{folder}/{recordName}.kept.{n}" split into its parts; false for any other key.
bool SplitKeptKey(const std::string& key, std::string& storageKey, std::string& recordName,
                  uint64_t& number) {
  // The last mark is taken, so a folder path that itself contains ".kept." still splits correctly.
  // For example "data/MURKH0LD_SLOT_1_QmkSlot.kept.000012" gives the storage key
  // "data/MURKH0LD_SLOT_1_QmkSlot", the record name "MURKH0LD_SLOT_1_QmkSlot" and the number 12.
  size_t mark = key.rfind(kKeptMark);
  if (mark == std::string::npos) return false;
  std::string_view digits = std::string_view(key).substr(mark + kKeptMark.size());
  if (digits.empty()) return false;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole tail must be digits and fit 64 bits: "12x" stops before the end and is refused, and
  // an overflowing number sets ec.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  storageKey = key.substr(0, mark);
  size_t slash = storageKey.rfind('/');
  recordName = slash == std::string::npos ? storageKey : storageKey.substr(slash + 1);
  // Matching against the known names keeps unrelated preferences out. A new kind of record needs
  // its name in kRecordNames, or its kept copies are not found, numbered onward, evicted or
  // restored.
  for (std::string_view name : kRecordNames)
    if (recordName == name) return true;
  return false;
}

// The kept copies of one stored record, oldest first: (number, key).
std::vector<std::pair<uint64_t, std::string>> KeptCopiesOf(const Preferences& prefs,
                                                           const std::string& key) {
  std::vector<std::pair<uint64_t, std::string>> kept;
  for (const std::string& k : prefs.Keys()) {
    std::string storageKey, recordName;
    uint64_t number = 0;
    if (SplitKeptKey(k, storageKey, recordName, number) && storageKey == key)
      kept.emplace_back(number, k);
  }
  // Pairs sort by number first, so the order stays right once numbers outgrow their six padded
  // digits: 1000000 follows 999999, although it sorts before it as text.
  std::sort(kept.begin(), kept.end());
  return kept;
}

// When the current folder has no record at all but the same database holds records under
// another folder's keys (the folder was moved or renamed), they are copied to the current
// keys; the originals stay.
void AdoptMovedRecords(World& world, std::string_view folder) {
  StorageState& state = world.Get<StorageState>();
  if (state.adoptionChecked) return;
  // Set before the outcome is known, so the scan over all keys runs once per World, for the first
  // folder that asks. A different folder asked for later in the same World is not checked.
  state.adoptionChecked = true;
  Preferences& prefs = world.prefs();
  for (std::string_view name : kRecordNames)
    if (!prefs.GetString(FileManager::StorageKey(folder, name), "").empty()) return;
  // Folder -> the records stored under it.
  std::map<std::string, std::vector<std::string_view>> others;
  for (const std::string& key : prefs.Keys()) {
    for (std::string_view name : kRecordNames) {
      // The length test comes first and guards the index below: the key must hold the name, a
      // slash and at least one folder character. Kept copies do not match, since they end in
      // digits instead of a record name.
      if (key.size() <= name.size() + 1 || !key.ends_with(name) ||
          key[key.size() - name.size() - 1] != '/')
        continue;
      std::string other = key.substr(0, key.size() - name.size() - 1);
      // Empty values are left out so that they cannot raise a folder's count.
      if (other != folder && !prefs.GetString(key, "").empty()) others[other].push_back(name);
    }
  }
  if (others.empty()) return;
  // The folder with the most records; on a tie the last in key order.
  auto best = others.begin();
  // The map iterates in key order and >= lets a later equal count win: with "a" holding 2 records,
  // "b" 3 and "c" 3, "c" is chosen. Records come from that one folder and are not mixed with those
  // of others.
  for (auto it = others.begin(); it != others.end(); ++it)
    if (it->second.size() >= best->second.size()) best = it;
  for (std::string_view name : best->second)
    prefs.SetString(FileManager::StorageKey(folder, name),
                    prefs.GetString(FileManager::StorageKey(best->first, name), ""));
  prefs.Flush();
  world.log().Warning("The data folder has moved: " + std::to_string(best->second.size()) +
                      " records stored for " + best->first + " were copied for " +
                      std::string(folder) + " (the originals are kept)");
}

}  // namespace

FileManager::Stored FileManager::ReadStored(World& world, std::string_view folder,
                                            std::string_view fileName) {
  // Adoption has to come before the lookup, so that the first read after a move already finds the
  // copied record.
  AdoptMovedRecords(world, folder);
  Stored stored;
  std::string key = StorageKey(folder, fileName);
  stored.text = world.prefs().GetString(key, "");
  if (stored.text.empty()) {
    // The storage key doubles as the file path. The file is consulted only when the preference is
    // empty, so a saved value takes precedence over an old file.
    stored.text = ReadLegacyFile(world, key);
    stored.fromLegacyFile = !stored.text.empty();
  }
  // Legacy files may end with a line break.
  while (!stored.text.empty() && (stored.text.back() == '\n' || stored.text.back() == '\r'))
    stored.text.pop_back();
  // Base64Decode refuses whitespace, hence the trimming above. Empty text with an empty problem
  // means nothing is stored; from here on, a text that cannot be used gets a problem, and callers
  // tell the two cases apart by that.
  if (stored.text.empty()) return stored;
  if (stored.text.size() > kMaxStoredText) {
    stored.problem =
        "it is longer than any real record (" + std::to_string(stored.text.size()) + " characters)";
  } else {
    stored.json = Encryption::Decrypt(stored.text, world.DeviceUniqueIdentifier(), &world.log());
    if (stored.json.empty()) {
      stored.problem = "it cannot be deciphered: it belongs to another device or is damaged";
    } else {
      std::string error;
      stored.parsed = record_json::Parse(stored.json, &error);
      if (!stored.parsed) {
        stored.problem = "it deciphers, but is not valid JSON (" + error + ")";
      } else if (stored.parsed->kind != record_json::Value::Kind::Object) {
        // Dropping the value keeps the rule that a set `parsed` is an object, which JsonOverwrite
        // relies on when it applies the fields. The deciphered JSON stays in `json`, so that field
        // alone does not prove the record usable.
        stored.parsed.reset();
        stored.problem = "it deciphers to valid JSON that is not an object";
      }
    }
  }
  if (!stored.parsed)
    world.log().Warning("A stored record was left as it is: " + std::string(fileName) + ": " +
                        stored.problem);
  return stored;
}

void FileManager::KeepUnreadable(World& world, std::string_view folder, std::string_view fileName,
                                 const Stored& stored) {
  Preferences& prefs = world.prefs();
  const std::string key = StorageKey(folder, fileName);
  std::vector<std::pair<uint64_t, std::string>> kept = KeptCopiesOf(prefs, key);
  // A repeated load of the same bad text ends here, without a second copy and without raising the
  // player's notice again.
  for (const auto& [number, k] : kept)
    if (prefs.GetString(k, "") == stored.text) return;  // this very text is kept already
  // Numbers continue from the highest one present, so a new copy sorts as the newest even after
  // older ones were deleted: copies 4 and 6 are followed by 7, written as "000007". The buffer
  // holds the 20 digits of the largest 64-bit number and the terminator.
  uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
  char digits[24];
  std::snprintf(digits, sizeof digits, "%06llu", static_cast<unsigned long long>(next));
  const std::string keptKey = key + std::string(kKeptMark) + digits;
  prefs.SetString(keptKey, stored.text);
  kept.emplace_back(next, keptKey);
  // The oldest go, but never a copy that opens here: it may be this device's latest record,
  // to be put back.
  std::vector<std::string> evictable;
  for (const auto& [number, k] : kept)
    if (!OpenHere(world, prefs.GetString(k, ""))) evictable.push_back(k);
  // Deletes from the oldest until kMaxKeptPerRecord remain: with 4 evictable copies, 0 + 3 < 4
  // drops the first and 1 + 3 < 4 stops. Adding on the left avoids subtracting from an unsigned
  // size, which would wrap for fewer than 3. Copies that open here do not count towards the limit.
  for (size_t k = 0; k + kMaxKeptPerRecord < evictable.size(); ++k) prefs.DeleteKey(evictable[k]);
  // Set before the flush, so the notice and the copy are written out together.
  prefs.SetBool(kKeptNoticeKey, true);
  if (!prefs.Flush())
    world.log().Error("An unreadable record could not be kept aside: the preferences refused");
  world.log().Warning("The stored record " + std::string(fileName) + " could not be read (" +
                      stored.problem + "); it was kept as " + keptKey);
}

std::vector<FileManager::KeptRecord> FileManager::KeptRecords(World& world) {
  std::vector<std::pair<std::pair<std::string, uint64_t>, KeptRecord>> found;
  for (const std::string& k : world.prefs().Keys()) {
    std::string storageKey, recordName;
    uint64_t number = 0;
    if (!SplitKeptKey(k, storageKey, recordName, number)) continue;
    found.push_back({{storageKey, number}, {k, recordName, world.prefs().GetString(k, "")}});
  }
  // Groups the copies by storage key and orders them by number within each, so "oldest first"
  // holds per record, not across records. The comparison looks at the first part alone because
  // KeptRecord has no ordering of its own.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<KeptRecord> list;
  for (auto& [order, record] : found) list.push_back(std::move(record));
  return list;
}

FileManager::Stored FileManager::RestoreKept(World& world, std::string_view folder,
                                             std::string_view fileName) {
  Preferences& prefs = world.prefs();
  const std::string key = StorageKey(folder, fileName);
  const std::vector<std::pair<uint64_t, std::string>> kept = KeptCopiesOf(prefs, key);
  Stored restored;
  // The first copy that opens becomes the record; older ones that open are then merely deleted.
  // Copies that do not open are skipped and stay, since another device may still read them.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {  // newest first
    const std::string& keptKey = it->second;
    std::string text = prefs.GetString(keptKey, "");
    std::string json;
    std::optional<record_json::Value> parsed = OpenHere(world, text, &json);
    if (!parsed) continue;
    if (!restored.parsed) {
      restored.text = std::move(text);
      restored.json = std::move(json);
      restored.parsed = std::move(parsed);
      // Overwrites the current value without looking at it, so the caller must have kept that one
      // aside first, as JsonOverwrite does through KeepUnreadable.
      prefs.SetString(key, restored.text);
      world.log().Warning("The stored record " + std::string(fileName) +
                          " was restored from its kept copy " + keptKey +
                          ", which opens on this device");
    }
    // Reached for the restored copy too, whose text now lives under the record's own key. The
    // write and the deletions share the one flush below.
    prefs.DeleteKey(keptKey);
  }
  if (restored.parsed) {
    prefs.SetBool(kRestoredNoticeKey, true);
    if (!prefs.Flush())
      world.log().Error("A restored record stays pending: the preferences refused");
  }
  return restored;
}

bool FileManager::TakeRestoredNotice(World& world) {
  if (!world.prefs().GetBool(kRestoredNoticeKey, false)) return false;
  // Cleared and flushed before the caller shows anything, so the message is not repeated in the
  // next run.
  world.prefs().DeleteKey(kRestoredNoticeKey);
  world.prefs().Flush();
  return true;
}

bool FileManager::TakeKeptNotice(World& world) {
  if (!world.prefs().GetBool(kKeptNoticeKey, false)) return false;
  world.prefs().DeleteKey(kKeptNoticeKey);
  world.prefs().Flush();
  return true;
}

namespace {

// What this run last stored under each key, and for whom: while the stored value is still that
// one, it is known to be readable without deciphering it again.
struct LastStored {
  struct Entry {
    std::string device, value;
  };
  // Keyed by the full storage key, so the same record name in two folders has separate entries.
  std::map<std::string, Entry, std::less<>> byKey;
};

}  // namespace

void FileManager::StoreText(World& world, std::string_view folder, std::string_view fileName,
                            std::string_view json) {
  std::string key = StorageKey(folder, fileName);
  LastStored& last = world.Get<LastStored>();
  const auto mine = last.byKey.find(key);
  // All three conditions matter: a changed device identifier would make the old text unreadable,
  // and a differing value means something else wrote the key since. When they hold, the read and
  // its costly key derivation are skipped.
  const bool ours = mine != last.byKey.end() &&
                    mine->second.device == world.DeviceUniqueIdentifier() &&
                    mine->second.value == world.prefs().GetString(key, "");
  std::string value;
  try {
    // Enciphering precedes any change to the preferences, so a failure here returns with the
    // stored record untouched.
    value = Encryption::Encrypt(json, world.DeviceUniqueIdentifier());
  } catch (const std::exception& e) {
    // No device identifier or no random source: keep what is stored rather than lose it.
    world.log().Error(std::string("A record was not saved (") + e.what() +
                      "): " + std::string(fileName));
    return;
  }
  // Whatever this write replaces must be readable, or it is kept aside first.
  if (!ours) {
    // Besides checking the old text, this read lets adoption happen before the first write.
    // Writing first would give the folder a record, and the moved folder's other records would
    // then no longer be adopted.
    if (Stored current = ReadStored(world, folder, fileName);
        !current.text.empty() && !current.parsed)
      KeepUnreadable(world, folder, fileName, current);
  }
  world.prefs().SetString(key, value);
  if (!world.prefs().Flush())
    world.log().Error("Saved records stay pending: the preferences could not be flushed");
  // Noted even when the flush failed; the next save still compares this value with what the
  // preferences hold before relying on it.
  last.byKey[key] = {world.DeviceUniqueIdentifier(), value};
}

bool FileManager::HasStored(World& world, std::string_view folder, std::string_view fileName) {
  // A moved folder's records count as stored, as the game finds them.
  AdoptMovedRecords(world, folder);
  std::string key = StorageKey(folder, fileName);
  if (!world.prefs().GetString(key, "").empty()) return true;
  std::error_code ec;
  // A plain existence test: the file is neither read nor deciphered, and an error while checking
  // counts as no file.
  return std::filesystem::is_regular_file(std::filesystem::path(key), ec);
}

std::string FileManager::LoadText(World& world, std::string_view folder,
                                  std::string_view fileName) {
  Stored stored = ReadStored(world, folder, fileName);
  // ReadStored may leave JSON behind together with a problem, for instance a valid array instead
  // of an object. Such text is withheld here, so callers get an object's JSON or an empty string.
  return stored.parsed || stored.problem.empty() ? stored.json : std::string();
}

}  // namespace mk
