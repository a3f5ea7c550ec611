#pragma once
// Shared fixtures of the record tests: a World on a fresh data folder, and a filler that
// gives every saved field a distinct, non-default value through the records' field lists.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/world.h"
#include "records/equip_in_inven.h"

namespace mk::test {

inline std::unique_ptr<World> MakeWorld(const std::filesystem::path& dir,
                                        const std::string& deviceId = "device-A") {
  return std::make_unique<World>(WorldOptions{.dataDir = dir, .deviceId = deviceId, .seed = 7});
}

inline std::unique_ptr<World> MakeMemoryWorld(const std::string& deviceId = "device-A") {
  return std::make_unique<World>(WorldOptions{
      .dataDir = "/murkhold-test", .deviceId = deviceId, .seed = 7, .inMemoryPreferences = true});
}

// Fills every field with its own value: integers count up, 64-bit values need more than 32
// bits, floats carry fractions, texts carry quotes and Hangul, lists get `listLength`
// entries (gear lists the lengths given).
class Filler {
 public:
  explicit Filler(int32_t start = 1, size_t listLength = 3) : n_(start), listLength_(listLength) {}
  size_t gearLength = 2;

  void operator()(const char*, int32_t& v) { v = n_++; }
  void operator()(const char*, int64_t& v) { v = int64_t{n_++} * 10'000'000'007LL; }
  void operator()(const char*, float& v) { v = static_cast<float>(n_++) / 3.0f; }
  void operator()(const char*, bool& v) { v = (n_++ % 2) == 1; }
  void operator()(const char*, std::string& v) { v = "\"name\"\\ 고양이 " + std::to_string(n_++); }
  template <class T>
  void operator()(const char* name, std::vector<T>& v) {
    v.clear();
    for (size_t k = 0; k < listLength_; ++k) {
      T item{};
      (*this)(name, item);
      v.push_back(item);
    }
  }
  void operator()(const char*, std::vector<bool>& v) {
    v.clear();
    for (size_t k = 0; k < listLength_; ++k) v.push_back(((n_++) % 3) == 0);
  }
  void operator()(const char*, std::vector<EquipInInven>& v) {
    v.clear();
    for (size_t k = 0; k < gearLength; ++k) {
      EquipInInven item;
      item.VisitFields(*this);
      v.push_back(item);
    }
  }

 private:
  int32_t n_;
  size_t listLength_;
};

// The field names of a record in visiting order.
template <class R>
std::vector<std::string> FieldNames(const R& record) {
  std::vector<std::string> names;
  record.VisitFields([&](const char* name, const auto&) { names.push_back(name); });
  return names;
}

}  // namespace mk::test
