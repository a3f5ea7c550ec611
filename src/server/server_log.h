#pragma once
// Structured log: one JSON object a line. Callers pass fields they choose; bodies, passwords
// and tokens are never among them.
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

namespace mk::server {

class ServerLog {
 public:
  explicit ServerLog(std::FILE* out = stderr) : out_(out) {}
  void Write(std::string_view level, std::string_view event, nlohmann::json fields = {});
  void Info(std::string_view event, nlohmann::json fields = {}) {
    Write("info", event, std::move(fields));
  }
  void Error(std::string_view event, nlohmann::json fields = {}) {
    Write("error", event, std::move(fields));
  }

 private:
  std::FILE* out_;
  std::mutex mutex_;
};

}  // namespace mk::server
