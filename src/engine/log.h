#pragma once
// Diagnostic log: never shown to the player. Keeps the recent lines in memory (tests and
// bug reports read them) and mirrors them to an optional file and to stderr when asked.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace mk {

class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(Level level, std::string_view message);
  void Debug(std::string_view m) { Write(Level::Debug, m); }
  void Info(std::string_view m) { Write(Level::Info, m); }
  void Warning(std::string_view m) { Write(Level::Warning, m); }
  void Error(std::string_view m) { Write(Level::Error, m); }

  void OpenFile(const std::filesystem::path& file);
  void SetEcho(bool echo) { echo_ = echo; }

  const std::deque<std::string>& Recent() const { return recent_; }
  bool Contains(std::string_view fragment) const;
  void ClearRecent() { recent_.clear(); }

 private:
  std::deque<std::string> recent_;
  std::FILE* file_ = nullptr;
  bool echo_ = false;
};

}  // namespace mk
