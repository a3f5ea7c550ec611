#pragma once
// Stored preferences: typed int, bool and text values under string keys, kept in one
// SQLite database per installation. Writes collect in memory until Flush(), which commits
// them in one transaction, so a crash leaves every value either old or new, never torn.
// A batch widens that transaction to every flush made while it is open.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace mk {

class Log;

class Preferences {
 public:
  // ":memory:" keeps everything in memory (tests). A read-only database is opened as it is
  // (nothing created, no journal mode changed) and refuses to flush. A database that cannot
  // be written (a read-only file or medium) is opened for reading; flushes fail until it can.
  explicit Preferences(const std::filesystem::path& databaseFile, Log* log = nullptr,
                       bool readOnly = false);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  bool HasKey(const std::string& key) const;
  // A missing key, or a value of another type, gives the default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  bool GetBool(const std::string& key, bool defaultValue = false) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  void SetInt(const std::string& key, int32_t value);
  void SetBool(const std::string& key, bool value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Every stored key, pending changes included, in ascending order.
  std::vector<std::string> Keys() const;

  // Commits every pending change; returns false (and keeps them pending) when the
  // database refused, so a later flush can try again. Inside a batch it commits nothing
  // and returns true: the batch's end commits.
  //
  // A database file that has gone (its folder deleted) is made again at its path, with
  // everything the open database still holds, before the pending changes are written.
  bool Flush();
  bool HasPendingChanges() const { return !pending_.empty(); }

  // Batches nest; closing the outermost commits everything since the first opened, in one
  // transaction, and returns whether that commit succeeded.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }

  // Why the latest flush failed; None once a flush succeeds.
  enum class Failure { None, DiskFull, ReadOnly, FolderGone, Other };
  Failure failure() const { return failure_; }
  // "the disk is full" ...
  static const char* Describe(Failure failure);
  // Called after the database was made again (its folder had gone).
  std::function<void()> onRecreated;

  const std::filesystem::path& File() const { return file_; }

 private:
  enum Kind : int { kInt = 0, kBool = 1, kText = 2 };
  struct Value {
    Kind kind;
    int64_t i = 0;
    std::string s;
  };
  using Pending = std::optional<Value>;  // nullopt = delete

  std::optional<Value> Read(const std::string& key) const;
  void Fail(const char* what) const;
  // Logs a refused write and notes why it was refused.
  void WriteFailed(const char* what);
  // Opens (creating) the database at file_ for writing; nullptr and `error` on failure.
  sqlite3* OpenWritable(std::string& error) const;
  // Opens the database for reading only (also on a medium that takes no files at all).
  sqlite3* OpenReadable(std::string& error);
  // Makes the database file again when it is gone from its path; false when it could not be.
  bool RecreateIfGone();
  bool Commit();

  std::filesystem::path file_;
  Log* log_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  bool writable_ = true;
  bool hasTable_ = true;
  int batchDepth_ = 0;
  Failure failure_ = Failure::None;
  std::map<std::string, Pending> pending_;
};

}  // namespace mk
