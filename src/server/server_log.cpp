/*
 * Builds each log entry as one JSON line stamped with UTC time in milliseconds, and writes and
 * flushes it under a mutex so lines from different threads do not mix.
 */
#include "server/server_log.h"

#include <chrono>
#include <ctime>

namespace mk::server {

void ServerLog::Write(std::string_view level, std::string_view event, nlohmann::json fields) {
  if (!out_) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms.count()));
  nlohmann::json line = {{"ts", stamp}, {"level", level}, {"event", event}};
  // Caller fields named ts, level or event replace the values set above.
  if (fields.is_object()) line.update(fields);
  // Invalid UTF-8 is replaced here instead of making dump throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
}

}  // namespace mk::server
