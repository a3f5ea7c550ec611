#pragma once
// Moving an installation's records in and out as plain JSON: the same text the cloud save
// carries, one object with members "QmkCommon" and "QmkSlot1".."QmkSlot4".
#include <string>
#include <string_view>

namespace mk {

class World;

struct TransferResult {
  bool ok = false;
  std::string text;   // the document (dump, export) or a summary (import)
  std::string error;  // one line when !ok
};

class SaveTransfer {
 public:
  // Every stored record as plain JSON (the deciphered text as stored), plus a "derived"
  // member with each slot's derived stats for its own character.
  static TransferResult Dump(World& world);
  // The records as the cloud save would send them (after their load defaults).
  static TransferResult Export(World& world);
  // Stores the records of a document, enciphered for this device, the way a cloud restore
  // does. Nothing is written unless the whole document is usable.
  static TransferResult Import(World& world, std::string_view json);
  // The stored texts the game kept aside because it could not read them, one line each:
  // number, record, and whether it opens with this device identifier.
  static TransferResult ListKept(World& world);
  // Kept text number `number` (from ListKept), deciphered with this device identifier, as a
  // document Import takes.
  static TransferResult RecoverKept(World& world, size_t number);
  // Why Import would refuse the document itself (empty text: it is usable).
  static std::string CheckDocument(std::string_view json);
};

}  // namespace mk
