// The script reader: any text is a list of checked commands or an error naming its line,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness/script_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream err;
  std::vector<mk::ScriptLine> lines;
  mk::ReadScript(in, "fuzz.mks", lines, err);
  return 0;
}
