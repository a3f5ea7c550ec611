/*
 * Sets up and tears down the services of one running game. The constructor settles the data folder
 * first, because the log file, lock, device id and preferences all depend on it. The destructor
 * goes the other way: stored instances, then preferences, then the lock.
 */
#include "engine/world.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/device_id.h"

namespace mk {

std::filesystem::path World::DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "murkhold";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "murkhold";
  return std::filesystem::current_path() / "murkhold-data";
}

World::World(WorldOptions options) {
  dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  if (!options.inMemoryPreferences && !options.readOnlyPreferences)
    std::filesystem::create_directories(dataDir_, ec);
  dataDir_ = std::filesystem::absolute(dataDir_, ec).lexically_normal();
  // The keys hold the folder path: a folder reached through a link keys like the real one.
  if (std::filesystem::path real = std::filesystem::weakly_canonical(dataDir_, ec); !ec)
    dataDir_ = real;
  // Drops trailing slashes but keeps a lone "/" for the root folder.
  dataPath_ = dataDir_.string();
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  if (options.logToFile) log_.OpenFile(dataDir_ / "murkhold.log");

  uint64_t seed = options.seed;
  // A seed of 0 is replaced with bytes from the system; if that fails or comes up short, the seed
  // is 1.
  if (seed == 0 && getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) seed = 1;
  random_.Seed(seed);

  // Taken before the device id and preferences, so a second game throws before it reaches either.
  if (options.lockDataFolder) LockDataFolder();

  deviceId_ =
      options.deviceId.empty() ? ResolveDeviceIdentifier(dataDir_, &log_) : options.deviceId;
  prefs_ =
      std::make_unique<Preferences>(options.inMemoryPreferences ? std::filesystem::path(":memory:")
                                                                : dataDir_ / "preferences.sqlite3",
                                    &log_, options.readOnlyPreferences);
  // A folder made again after it was deleted gets its lock again.
  if (options.lockDataFolder)
    prefs_->onRecreated = [this] {
      // The old descriptor locks a file in the deleted folder, so it is closed and the new file is
      // locked instead.
      if (lockFd_ >= 0) close(lockFd_);
      lockFd_ = -1;
      try {
        LockDataFolder();
      } catch (const DataFolderInUse& e) {
        // The game is already running here, so another holder is only logged and play goes on
        // without the lock.
        log_.Error(e.what());
      }
    };
}

void World::LockDataFolder() {
  const std::filesystem::path file = dataDir_ / "murkhold.lock";
  lockFd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    // A read-only medium takes no lock file; nothing can be written there either.
    log_.Warning("The data folder cannot be locked (" + std::string(std::strerror(errno)) +
                 "): " + file.string());
    return;
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
  // Saved first, because close may change errno.
  const int err = errno;
  close(lockFd_);
  // Marks the descriptor as closed, so the destructor does not close it again.
  lockFd_ = -1;
  if (err == EWOULDBLOCK)
    throw DataFolderInUse("another Murkhold is already running with the data folder " +
                          dataDir_.string() + "; close it first (one game per data folder)");
  log_.Warning("The data folder cannot be locked (" + std::string(std::strerror(err)) + ")");
}

World::~World() {
  // Newest first, so an instance can still use what existed before it.
  while (!slots_.empty()) {
    // The slot leaves the vector before its instance is destroyed, and back() is read afresh each
    // round, so an instance stored by a destructor is destroyed too.
    Slot s = slots_.back();
    slots_.pop_back();
    s.destroy(s.ptr);
  }
  index_.clear();
  // Closed before the lock is released, so the lock covers the database to the end.
  prefs_.reset();
  if (lockFd_ >= 0) close(lockFd_);
}

}  // namespace mk
