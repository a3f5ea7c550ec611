#pragma once
// Structured log: one JSON object a line. Callers pass fields they choose; bodies, passwords
// and tokens are never among them. Lines are handed to a writer thread that writes whatever
// has gathered in one go, so no request waits on the log; a crash still writes what is queued.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>

namespace mk::server {

class ServerLog {
 public:
  explicit ServerLog(std::FILE* out = stderr);
  ~ServerLog();  // writes what is still queued
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  void Write(std::string_view level, std::string_view event, nlohmann::json fields = {});
  void Info(std::string_view event, nlohmann::json fields = {}) {
    Write("info", event, std::move(fields));
  }
  void Error(std::string_view event, nlohmann::json fields = {}) {
    Write("error", event, std::move(fields));
  }
  // Returns once every line written before is out.
  void Flush();

 private:
  static void OnCrash(int sig);
  void Run();

  int fd_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::string queued_;
  uint64_t queuedLines_ = 0, writtenLines_ = 0;
  bool stop_ = false;
  std::atomic<bool> writing_{false}, crashing_{false};  // read by the crash handler
  std::thread writer_;
};

}  // namespace mk::server
