// The stage map parser: any text is a map or a MapError naming file and line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "field/map_stage_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    mk::ParseStageMap(text, "maps/fuzz.map");
  } catch (const mk::MapError&) {
  }
  return 0;
}
