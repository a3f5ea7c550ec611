/*
 * Carries the saved records between this device's storage and a single JSON document with one
 * member per record. Records() is the table the code walks, tying each member name to its storage
 * key and slot number. Dump and Export begin with CheckStored, so one unreadable record fails the
 * whole call; Import parses the document and checks the stored records before it applies anything,
 * then commits the writes as one batch. ListKept and RecoverKept decipher kept records instead,
 * and RecoverKept wraps its result in the same document form that Import reads.
 */
#include "records/save_transfer.h"

#include <functional>
#include <optional>
#include <vector>

#include "engine/world.h"
#include "records/encryption.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk {

namespace {

// One row of the table that links a document member to its stored record. Slot 0 marks the common
// record, and Dump, Export and Import branch on it.
struct StoredRecord {
  std::string member;  // "QmkCommon", "QmkSlot1" ...
  std::string key;     // "MURKH0LD_COMMON", "MURKH0LD_SLOT_1" ...
  std::string holder;  // "QmkCommon", "QmkSlot"
  int32_t slot = 0;    // 1..4 for slots
};

// The order matters to users of the list: the common record comes first, then slots 1 to 4, so
// documents are written, and incoming records applied, in that order.
std::vector<StoredRecord> Records() {
  std::vector<StoredRecord> list = {{"QmkCommon", "MURKH0LD_COMMON", "QmkCommon", 0}};
  for (int32_t n = 1; n <= 4; ++n)
    list.push_back({QmSocial::FileName(n), "MURKH0LD_SLOT_" + std::to_string(n), "QmkSlot", n});
  return list;
}

TransferResult Fail(std::string error) {
  TransferResult r;
  r.error = std::move(error);
  return r;
}

// Checks that every stored record opens on this device; `found` lists the stored ones.
bool CheckStored(World& world, std::vector<StoredRecord>& found, std::string& error) {
  const std::string& folder = world.PersistentDataPath();
  for (const StoredRecord& r : Records()) {
    std::string name = FileManager::RecordName(r.key, r.holder);
    // A record that was never stored is no error, since a player may have used just some of the
    // slots; only finding none at all fails, further down.
    if (!FileManager::HasStored(world, folder, name)) continue;
    FileManager::Stored stored = FileManager::ReadStored(world, folder, name);
    if (!stored.parsed) {
      // The device hint is added only when there is no JSON text at all. Text that is there but
      // does not parse gets just the problem.
      error = "the stored record " + r.member + " cannot be read: " + stored.problem +
              (stored.json.empty() ? " (see --device-id)" : "");
      return false;
    }
    found.push_back(r);
  }
  if (found.empty()) {
    error = "no saved records in " + folder;
    return false;
  }
  return true;
}

// Writes the separator and the name but not the value, which the caller must append next. `first`
// belongs to one object: the first call gives "QmkCommon": and the second ,"QmkSlot1": with its
// leading comma.
void Member(std::string& out, bool& first, std::string_view name) {
  if (!first) out.push_back(',');
  first = false;
  record_json::Write(out, name);
  out.push_back(':');
}

// The type of the value picks the Write overload, so integer and float stats each get their own
// number format.
template <class T>
void Stat(std::string& out, bool& first, const char* name, T value) {
  Member(out, first, name);
  record_json::Write(out, value);
}

// These figures come from the slot's methods rather than from its stored fields. They depend on
// more than the slot, which is why Dump loads the common record and sets CURRENT_CHAR_IDX before
// calling this.
std::string DerivedStats(const QmkSlot& s) {
  std::string out = "{";
  bool first = true;
  Stat(out, first, "ATK_FINAL_BASE", s.ATK_FINAL_BASE());
  Stat(out, first, "MAIN_STAT", s.MAIN_STAT());
  Stat(out, first, "ATK_FINAL", s.ATK_FINAL());
  Stat(out, first, "ATK_FINAL_EXTRA", s.ATK_FINAL_EXTRA());
  Stat(out, first, "DEF_FINAL", s.DEF_FINAL());
  Stat(out, first, "STRENGTH_FINAL", s.STRENGTH_FINAL());
  Stat(out, first, "DEXTERITY_FINAL", s.DEXTERITY_FINAL());
  Stat(out, first, "INTELLIGENCE_FINAL", s.INTELLIGENCE_FINAL());
  Stat(out, first, "VITALITY_FINAL", s.VITALITY_FINAL());
  Stat(out, first, "MPMAX_FOR_INTELLIGENCE", s.MPMAX_FOR_INTELLIGENCE());
  Stat(out, first, "HPMAX_FINAL", s.HPMAX_FINAL());
  Stat(out, first, "MPMAX_FINAL", s.MPMAX_FINAL());
  Stat(out, first, "MP_RECOVERY_FINAL", s.MP_RECOVERY_FINAL());
  Stat(out, first, "COOL_DOWN_FINAL", s.COOL_DOWN_FINAL());
  Stat(out, first, "CRITDMG_FINAL", s.CRITDMG_FINAL());
  Stat(out, first, "CRITRATE_FINAL", s.CRITRATE_FINAL());
  Stat(out, first, "ATTACK_SPEED_FINAL", s.ATTACK_SPEED_FINAL());
  Stat(out, first, "TARGET_FINAL", s.TARGET_FINAL());
  Stat(out, first, "DODGE_FINAL", s.DODGE_FINAL());
  Stat(out, first, "LUCK_FINAL", s.LUCK_FINAL());
  out.push_back('}');
  return out;
}

}  // namespace

// Builds two objects side by side, the records and their computed stats, and appends the second as
// the last member: {"QmkCommon":{..},"QmkSlot1":{..},"derived":{"QmkSlot1":{..}}}. ReadDocument
// looks up only the names from Records(), so "derived" is ignored if the text is imported.
TransferResult SaveTransfer::Dump(World& world) {
  std::vector<StoredRecord> found;
  std::string error;
  if (!CheckStored(world, found, error)) return Fail(error);

  world.Get<QmPlayerPrefs>().LoadPrefs();
  world.Get<QmkCommon>().Load();  // the skin and research the stats read
  std::string out = "{";
  std::string derived = "{";
  bool first = true;
  bool firstDerived = true;
  for (const StoredRecord& r : found) {
    Member(out, first, r.member);
    // The text from LoadText goes in as it is, not rebuilt through ToJson as in Export.
    out += FileManager::LoadText(world, world.PersistentDataPath(),
                                 FileManager::RecordName(r.key, r.holder));
    if (r.slot == 0) continue;
    QmkSlot& slot = world.Emplace<QmkSlot>(world);
    slot.Load(r.key);
    world.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX = r.slot - 1;  // slot n holds character n - 1
    Member(derived, firstDerived, r.member);
    derived += DerivedStats(slot);
  }
  derived.push_back('}');
  Member(out, first, "derived");
  out += derived;
  out.push_back('}');
  TransferResult result;
  result.ok = true;
  result.text = std::move(out);
  return result;
}

// Each record is loaded into its type and written again from its field list, so the result has the
// declared fields in declared order, whatever the stored text held, and no computed stats.
TransferResult SaveTransfer::Export(World& world) {
  std::vector<StoredRecord> found;
  std::string error;
  if (!CheckStored(world, found, error)) return Fail(error);
  std::string out = "{";
  bool first = true;
  for (const StoredRecord& r : found) {
    Member(out, first, r.member);
    if (r.slot == 0) {
      QmkCommon& common = world.Get<QmkCommon>();
      common.Load();
      out += record_json::ToJson(common);
    } else {
      // A slot is set up anew for each record, because laying JSON over a used one could leave the
      // previous character's values in fields the text lacks.
      QmkSlot& slot = world.Emplace<QmkSlot>(world);
      slot.Load(r.key);
      out += record_json::ToJson(slot);
    }
  }
  out.push_back('}');
  TransferResult result;
  result.ok = true;
  result.text = std::move(out);
  return result;
}

namespace {

// The records a document carries, each as its compact text; an error text when unusable.
std::string ReadDocument(std::string_view json,
                         std::vector<std::pair<StoredRecord, std::string>>& incoming) {
  auto doc = record_json::Parse(json);
  if (!doc || doc->kind != record_json::Value::Kind::Object)
    return "the input is not a JSON object";
  // Walking the table instead of the document makes the result independent of the input's member
  // order. For a repeated name, Member yields the last one.
  for (const StoredRecord& r : Records()) {
    const record_json::Value* member = doc->Member(r.member);
    if (!member) continue;
    if (member->kind != record_json::Value::Kind::Object)
      return "the member " + r.member + " of the input is not a JSON object";
    std::string text;
    // The parsed member is turned back into text because LoadFromCloud takes one record's JSON,
    // not a Value.
    record_json::WriteValue(text, *member);
    incoming.emplace_back(r, std::move(text));
  }
  if (incoming.empty()) return "the input holds none of QmkCommon, QmkSlot1 .. QmkSlot4";
  return {};
}

}  // namespace

namespace {

// "QmkCommon", "QmkSlot1" ... for a record name; empty for none.
std::string MemberOfRecordName(std::string_view recordName) {
  for (const StoredRecord& r : Records())
    if (FileManager::RecordName(r.key, r.holder) == recordName) return r.member;
  return {};
}

// The kept text deciphered with this device's identifier, or why it does not open.
std::optional<record_json::Value> OpenKept(World& world, const FileManager::KeptRecord& kept,
                                           std::string& problem) {
  std::string json = Encryption::Decrypt(kept.text, world.DeviceUniqueIdentifier());
  // An empty result is the sign that deciphering failed, so it is reported apart from text that
  // deciphers but does not parse.
  if (json.empty()) {
    problem = "does not open with this device identifier (or is damaged)";
    return std::nullopt;
  }
  std::string error;
  auto parsed = record_json::Parse(json, &error);
  if (!parsed) {
    problem = "deciphers, but is not valid JSON (" + error + ")";
  } else if (parsed->kind != record_json::Value::Kind::Object) {
    problem = "deciphers to valid JSON that is not an object";
    // Callers test only whether a value came back, so a parsed non-object must be dropped here to
    // count as a failure.
    parsed.reset();
  }
  return parsed;
}

}  // namespace

TransferResult SaveTransfer::ListKept(World& world) {
  std::vector<FileManager::KeptRecord> kept = FileManager::KeptRecords(world);
  if (kept.empty()) return Fail("no kept records in " + world.PersistentDataPath());
  std::string out;
  for (size_t k = 0; k < kept.size(); ++k) {
    std::string problem;
    bool opens = OpenKept(world, kept[k], problem).has_value();
    // The number shown is the position in KeptRecords plus one, the same number RecoverKept takes.
    // Both read the list afresh, so a number is good only while that list stays the same.
    out += std::to_string(k + 1) + "  " + MemberOfRecordName(kept[k].recordName) + "  " +
           (opens ? "opens with this device identifier" : problem) + "  (" + kept[k].key + ")\n";
  }
  TransferResult result;
  result.ok = true;
  result.text = std::move(out);
  return result;
}

TransferResult SaveTransfer::RecoverKept(World& world, size_t number) {
  std::vector<FileManager::KeptRecord> kept = FileManager::KeptRecords(world);
  // Zero is refused explicitly because number is unsigned and number - 1 would wrap to a huge
  // index.
  if (number < 1 || number > kept.size())
    return Fail("there is no kept record " + std::to_string(number) + " (see kept)");
  const FileManager::KeptRecord& record = kept[number - 1];
  std::string problem;
  auto parsed = OpenKept(world, record, problem);
  if (!parsed)
    return Fail("kept record " + std::to_string(number) + " " + problem +
                "; give the identifier of the device that wrote it with --device-id");
  std::string out = "{";
  record_json::Write(out, MemberOfRecordName(record.recordName));
  out.push_back(':');
  // The parsed value is written out directly, without passing through a record type, so members
  // that the record types do not declare are kept.
  record_json::WriteValue(out, *parsed);
  out.push_back('}');
  TransferResult result;
  result.ok = true;
  result.text = std::move(out);
  return result;
}

// Runs just the document half of Import's checks and needs no World. An empty string means the
// document is usable; the stored records are not looked at.
std::string SaveTransfer::CheckDocument(std::string_view json) {
  std::vector<std::pair<StoredRecord, std::string>> incoming;
  return ReadDocument(json, incoming);
}

TransferResult SaveTransfer::Import(World& world, std::string_view json) {
  std::vector<std::pair<StoredRecord, std::string>> incoming;
  if (std::string error = ReadDocument(json, incoming); !error.empty()) return Fail(error);

  // Records of another device stay untouched: importing over them would mix two players.
  for (const StoredRecord& r : Records()) {
    // All five records are checked, including those the document does not carry. Empty stored text
    // counts as absent and passes.
    std::string name = FileManager::RecordName(r.key, r.holder);
    if (FileManager::Stored stored =
            FileManager::ReadStored(world, world.PersistentDataPath(), name);
        !stored.text.empty() && !stored.parsed)
      return Fail("the stored record " + r.member + " cannot be read: " + stored.problem +
                  (stored.json.empty() ? " (see --device-id)" : "") + "; nothing imported");
  }

  QmkCommon& common = world.Get<QmkCommon>();
  // Loaded before any incoming text is applied, so LoadFromCloud starts from the stored record,
  // not a blank one.
  common.Load();
  std::string summary;
  // The batch has to be open before the first LoadFromCloud, so that the writes of the separate
  // records succeed or fail together at Commit.
  FileManager::SaveBatch batch(world);
  for (auto& [r, text] : incoming) {
    if (r.slot == 0) {
      common.LoadFromCloud(text);
      summary += "stored " + r.member + "\n";
    } else {
      QmkSlot& slot = world.Emplace<QmkSlot>(world);
      slot.LoadFromCloud(text, r.slot);
      // LV is read after the incoming text has been applied, so it is the imported level that
      // decides which line is reported.
      summary += (slot.LV > 0 ? "stored " : "level 0, not stored: ") + r.member + "\n";
    }
  }
  // The summary is returned only once the commit succeeds; on failure its "stored" lines are
  // dropped and the reason is given instead.
  if (!batch.Commit())
    return Fail(std::string("the records could not be written: ") +
                Preferences::Describe(world.prefs().failure()) + "; nothing imported");
  TransferResult result;
  result.ok = true;
  result.text = std::move(summary);
  return result;
}

}  // namespace mk
