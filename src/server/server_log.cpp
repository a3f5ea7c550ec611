/*
 * Request threads format their own lines and append them to one shared queue; a single writer
 * thread swaps the whole queue out under the mutex and writes it with the mutex released. Counts
 * of queued and written lines let Flush wait for exactly what came before it. The first live log
 * also registers for crash signals, whose handler writes the queue itself.
 */
#include "server/server_log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

namespace mk::server {
namespace {

// A writer that cannot keep up (a stalled pipe) holds requests back rather than memory.
constexpr size_t kMostQueued = 4 * 1024 * 1024;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

std::atomic<ServerLog*> gCrashLog{nullptr};

// Carries on after short writes and EINTR. Any other failure drops the rest unreported, and Run
// still counts those lines as written, so Flush does not hang on a broken output.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

ServerLog::ServerLog(std::FILE* out) {
  if (!out) return;
  std::fflush(out);
  fd_ = fileno(out);
  writer_ = std::thread([this] { Run(); });
  ServerLog* none = nullptr;
  if (gCrashLog.compare_exchange_strong(none, this)) {
    struct sigaction action {};
    action.sa_handler = &ServerLog::OnCrash;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kCrashSignals) sigaction(sig, &action, nullptr);
  }
}

ServerLog::~ServerLog() {
  if (fd_ < 0) return;
  ServerLog* self = this;
  gCrashLog.compare_exchange_strong(self, nullptr);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

// Best effort in a dying process: the writer's batch under way is let finish, then the queue
// is written as it stands, without the lock a crashed thread may hold, and the signal then does
// what it would have done.
void ServerLog::OnCrash(int sig) {
  if (ServerLog* log = gCrashLog.load()) {
    // Set before the wait, so that a writer done with its batch returns on its next pass instead
    // of taking the queue written here.
    log->crashing_ = true;
    const timespec pause{0, 1000000};
    for (int i = 0; i < 200 && log->writing_; ++i) nanosleep(&pause, nullptr);
    WriteAll(log->fd_, log->queued_.data(), log->queued_.size());
  }
  std::raise(sig);
}

void ServerLog::Write(std::string_view level, std::string_view event, nlohmann::json fields) {
  if (fd_ < 0) return;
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
  if (fields.is_object()) line.update(fields);
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  std::unique_lock lock(mutex_);
  // The size is tested before the append, so the queue can pass the limit by one line.
  written_.wait(lock, [&] { return queued_.size() < kMostQueued; });
  const bool wasEmpty = queued_.empty();
  queued_ += text;
  ++queuedLines_;
  lock.unlock();
  // The writer sleeps only on an empty queue, so only the append that ends the emptiness has to
  // wake it.
  if (wasEmpty) wake_.notify_one();
}

void ServerLog::Flush() {
  if (fd_ < 0) return;
  std::unique_lock lock(mutex_);
  const uint64_t target = queuedLines_;
  written_.wait(lock, [&] { return writtenLines_ >= target; });
}

void ServerLog::Run() {
  std::string batch;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
    if (queued_.empty() && stop_) return;
    if (crashing_) return;
    writing_ = true;
    batch.swap(queued_);
    // Read under the same lock as the swap, so it counts exactly the lines up to the end of this
    // batch.
    const uint64_t lines = queuedLines_;
    lock.unlock();
    WriteAll(fd_, batch.data(), batch.size());
    batch.clear();
    // Cleared before the lock is retaken: the crash handler polls this flag while the crashed
    // thread may hold the mutex.
    writing_ = false;
    lock.lock();
    writtenLines_ = lines;
    written_.notify_all();
  }
}

}  // namespace mk::server
