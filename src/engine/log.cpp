/*
 * Formats each message as one "level: text" line, keeps it in a bounded queue that Contains
 * searches, and copies it to the file and stderr when those are on.
 */
#include "engine/log.h"

namespace mk {
namespace {
constexpr size_t kRecentLines = 512;
const char* LevelName(Log::Level l) {
  switch (l) {
    case Log::Level::Debug:
      return "debug";
    case Log::Level::Info:
      return "info";
    case Log::Level::Warning:
      return "warning";
    case Log::Level::Error:
      return "error";
  }
  return "?";
}
}  // namespace

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::Write(Level level, std::string_view message) {
  std::string line = std::string(LevelName(level)) + ": " + std::string(message);
  if (recent_.size() >= kRecentLines) recent_.pop_front();
  recent_.push_back(line);
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    // Flushed per line, so a crash does not take buffered lines with it.
    std::fflush(file_);
  }
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::OpenFile(const std::filesystem::path& file) {
  if (file_) std::fclose(file_);
  // Append mode keeps earlier content; a failed open leaves null, and Write then skips the file.
  file_ = std::fopen(file.c_str(), "a");
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : recent_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace mk
