#pragma once
// Record storage: a record's JSON text, enciphered for this device, kept as one stored
// preference under "{folder}/{recordKey}_{holderName}". Records that an older build left as
// files at that path are still read when no preference value exists.
#include <string>
#include <string_view>

#include "engine/world.h"
#include "records/record_json.h"

namespace mk {

class FileManager {
 public:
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
    std::string json = LoadText(world, folder, fileName);
    if (json.empty()) return false;
    if (!record_json::OverwriteFromJson(obj, json)) {
      world.log().Warning("A stored record is not a JSON object: " + std::string(fileName));
      return false;
    }
    return true;
  }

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

  // Legacy files larger than this are not read.
  static constexpr uintmax_t kMaxLegacyFileSize = 16u << 20;
};

}  // namespace mk
