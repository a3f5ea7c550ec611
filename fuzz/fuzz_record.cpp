// The record reader: any text lays over a record or changes nothing, never a crash; and a
// record that was read writes a text that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace {

template <class R>
void ReadWriteRead(std::string_view text) {
  R record{};
  if (!mk::record_json::OverwriteFromJson(record, text)) return;
  R again{};
  if (!mk::record_json::OverwriteFromJson(again, mk::record_json::ToJson(record))) std::abort();
  if (!(again == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadWriteRead<mk::QmkSlotData>(text);
  ReadWriteRead<mk::QmkCommonData>(text);
  if (auto parsed = mk::record_json::Parse(text)) {
    std::string out;
    mk::record_json::WriteValue(out, *parsed);  // as the import re-emits a document's parts
    if (!mk::record_json::Parse(out)) std::abort();
  }
  return 0;
}
