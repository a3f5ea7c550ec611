#pragma once
// Token buckets by key (an address, an account): `rate` requests a second on average, up to
// `burst` at once. Kept in the process: several servers behind a proxy each limit their share.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mk::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

  // False when the key has no request left; `retryAfter` then says when one comes back.
  bool Allow(const std::string& key, double* retryAfterSeconds = nullptr);
  bool enabled() const { return rate_ > 0; }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  double rate_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_ = Clock::now();
};

}  // namespace mk::server
