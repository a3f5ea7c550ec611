#pragma once
// The one object that owns a running game: its services and every single instance the
// rules share (records, controllers, pools). Nothing is global, so a test builds a fresh
// World and nothing leaks between tests.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"

namespace mk {

struct WorldOptions {
  std::filesystem::path dataDir;     // empty: the default data folder
  std::string deviceId;              // empty: resolved from the machine
  uint64_t seed = 0;                 // 0: seeded from the OS
  bool inMemoryPreferences = false;  // tests that need no file
  bool readOnlyPreferences = false;  // tools that only read: the database is never changed
  bool logToFile = false;            // mirror the diagnostic log to murkhold.log
  // One game per data folder: an advisory lock on "murkhold.lock" in it, held for the life of
  // the World and let go by the system however the process ends. Another holder makes the
  // constructor throw DataFolderInUse.
  bool lockDataFolder = false;
};

class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  Log& log() { return log_; }
  Preferences& prefs() { return *prefs_; }

  const std::string& DeviceUniqueIdentifier() const { return deviceId_; }
  void SetDeviceUniqueIdentifier(std::string id) { deviceId_ = std::move(id); }
  // The folder path as the records' storage keys spell it: canonical (symbolic links
  // resolved, so one folder has one spelling), no trailing slash.
  const std::string& PersistentDataPath() const { return dataPath_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  static std::filesystem::path DefaultDataDir();

  // The single instance of T, created on first use (with World& when T takes one).
  template <class T>
  T& Get() {
    if (T* p = Find<T>()) return *p;
    if constexpr (std::is_constructible_v<T, World&>) {
      return Store(std::make_unique<T>(*this));
    } else {
      return Store(std::make_unique<T>());
    }
  }

  template <class T>
  T* Find() {
    auto it = index_.find(std::type_index(typeid(T)));
    return it == index_.end() ? nullptr : static_cast<T*>(slots_[it->second].ptr);
  }

  template <class T>
  bool Has() {
    return Find<T>() != nullptr;
  }

  // Replaces (or installs) the instance of T.
  template <class T, class... A>
  T& Emplace(A&&... args) {
    Remove<T>();
    return Store(std::make_unique<T>(std::forward<A>(args)...));
  }

  template <class T>
  void Remove() {
    auto it = index_.find(std::type_index(typeid(T)));
    if (it == index_.end()) return;
    size_t at = it->second;
    index_.erase(it);
    auto slot = std::move(slots_[at]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [k, v] : index_)
      if (v > at) --v;
    slot.destroy(slot.ptr);
  }

 private:
  struct Slot {
    void* ptr;
    void (*destroy)(void*);
  };

  template <class T>
  T& Store(std::unique_ptr<T> p) {
    T* raw = p.release();
    index_[std::type_index(typeid(T))] = slots_.size();
    slots_.push_back(Slot{raw, [](void* q) { delete static_cast<T*>(q); }});
    return *raw;
  }

  Log log_;
  Random random_;
  Clock clock_;
  std::filesystem::path dataDir_;
  std::string dataPath_;
  std::string deviceId_;
  void LockDataFolder();

  std::unique_ptr<Preferences> prefs_;
  int lockFd_ = -1;
  std::vector<Slot> slots_;
  std::unordered_map<std::type_index, size_t> index_;
};

// The records' access style: Singleton<QmkSlot>(world).
template <class T>
T& Singleton(World& world) {
  return world.Get<T>();
}

}  // namespace mk
