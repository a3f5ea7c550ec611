#pragma once
// Record storage: a record's JSON text, enciphered for this device, kept as one stored
// preference under "{folder}/{recordKey}_{holderName}". Records that an older build left as
// files at that path are still read when no preference value exists.
//
// A stored text the game cannot read (another device's identifier, damage, a record beyond
// any real size) is never lost: it is copied to "{key}.kept.NNNNNN" before anything is
// written over it, the few latest per record are kept, and the player is told once. When a
// kept copy opens with this device's identifier (the folder is shared by two devices), the
// newest such copy is put back instead of starting afresh, and the player is told.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "records/record_json.h"

namespace mk {

class FileManager {
 public:
  // Every record and preference saved while a batch lives is committed together when the
  // outermost batch ends, so a kill at any point leaves all of them new or all of them old.
  // A save sequence that writes several records opens one first.
  class SaveBatch {
   public:
    explicit SaveBatch(World& world);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    // Ends the batch now (the destructor does otherwise); false when what it held could not
    // be written (it stays pending, and the next flush tries again).
    bool Commit();

   private:
    World& world_;
    bool open_ = true;
  };

  // "{0}_{1}" of the record key and the holder name: "MURKH0LD_SLOT_1_QmkSlot".
  static std::string RecordName(std::string_view filename, std::string_view holderName);
  // "{0}/{1}" of the folder and the record name; also the legacy file's path.
  static std::string StorageKey(std::string_view folder, std::string_view fileName);

  template <class R>
  static void JsonSaveObject(World& world, const R& obj, std::string_view filename) {
    JsonSaveObject(world, obj, world.PersistentDataPath(), filename);
  }
  template <class R>
  static void JsonSaveObject(World& world, const R& obj, std::string_view folder,
                             std::string_view filename) {
    JsonSaveData(world, folder, RecordName(filename, R::kHolderName), obj);
  }
  template <class R>
  static void JsonSaveData(World& world, std::string_view folder, std::string_view fileName,
                           const R& obj) {
    StoreText(world, folder, fileName, record_json::ToJson(obj));
  }

  template <class R>
  static void JsonLoadObject(World& world, R& obj, std::string_view filename) {
    JsonLoadObject(world, obj, world.PersistentDataPath(), filename);
  }
  template <class R>
  static void JsonLoadObject(World& world, R& obj, std::string_view folder,
                             std::string_view filename) {
    JsonOverwrite(world, folder, RecordName(filename, R::kHolderName), obj);
  }
  // Lays the stored record over `obj`; nothing stored or nothing readable changes nothing.
  template <class R>
  static bool JsonOverwrite(World& world, std::string_view folder, std::string_view fileName,
                            R& obj) {
    Stored stored = ReadStored(world, folder, fileName);
    if (!stored.parsed) {
      if (stored.text.empty()) return false;
      KeepUnreadable(world, folder, fileName, stored);
      stored = RestoreKept(world, folder, fileName);
      if (!stored.parsed) return false;
    }
    record_json::ApplyObject(obj, *stored.parsed);
    return true;
  }

  // What is stored under a key: the stored text (empty: nothing), and when it opens on
  // this device, its JSON and the parsed object; otherwise why not.
  struct Stored {
    std::string text;
    std::string json;
    std::optional<record_json::Value> parsed;
    std::string problem;
    bool fromLegacyFile = false;
  };
  static Stored ReadStored(World& world, std::string_view folder, std::string_view fileName);

  // A stored text set aside because it could not be read.
  struct KeptRecord {
    std::string key;         // its own preference key
    std::string recordName;  // "MURKH0LD_COMMON_QmkCommon" ...
    std::string text;        // the stored text as it was
  };
  // The kept texts of the data folder, oldest first.
  static std::vector<KeptRecord> KeptRecords(World& world);
  // True once after a text was kept (the lobby tells the player), then false.
  static bool TakeKeptNotice(World& world);
  // True once after a kept copy was put back, then false.
  static bool TakeRestoredNotice(World& world);
  // Puts back the newest kept copy of the key that opens with this device's identifier, as
  // the stored value, and drops the older ones that open here (the restored one supersedes
  // them). What was restored; nothing parsed when no kept copy opens here.
  static Stored RestoreKept(World& world, std::string_view folder, std::string_view fileName);
  // Copies the unreadable stored text aside (once per distinct text) and raises the notice.
  static void KeepUnreadable(World& world, std::string_view folder, std::string_view fileName,
                             const Stored& stored);

  // Enciphers `json` for this device, stores it and flushes the stored preferences, so a
  // written record survives a crash right after.
  static void StoreText(World& world, std::string_view folder, std::string_view fileName,
                        std::string_view json);
  // The deciphered JSON text stored under the key (or in the legacy file); empty when
  // there is none or it cannot be deciphered.
  static std::string LoadText(World& world, std::string_view folder, std::string_view fileName);

  // Whether anything is stored under the key (a preference value or a legacy file),
  // readable or not.
  static bool HasStored(World& world, std::string_view folder, std::string_view fileName);

  // Stored texts longer than this are refused (and kept aside): real records are a few
  // tens of kilobytes, and a giant one would stall every load and save.
  static constexpr size_t kMaxStoredText = 2u << 20;
  // Legacy files larger than this are not read.
  static constexpr uintmax_t kMaxLegacyFileSize = kMaxStoredText;
  static constexpr size_t kMaxKeptPerRecord = 3;
  // The stored preference that asks the lobby to tell the player about a kept record.
  static constexpr const char* kKeptNoticeKey = "KEPT_RECORD_NOTICE";
  // The stored preference that asks the game to say a kept copy was put back.
  static constexpr const char* kRestoredNoticeKey = "KEPT_RECORD_RESTORED";
};

}  // namespace mk
