/*
 * Grants or refuses requests key by key, refilling a bucket from the time elapsed only when its
 * key asks again.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace mk::server {

bool RateLimiter::Allow(const std::string& key, double* retryAfterSeconds) {
  if (rate_ <= 0) return true;
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  // Full buckets carry no information: drop them now and then so the map stays small.
  if (now - lastSweep_ > std::chrono::seconds(60)) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double idle = std::chrono::duration<double>(now - it->second.last).count();
      it = it->second.tokens + idle * rate_ >= burst_ ? buckets_.erase(it) : std::next(it);
    }
    lastSweep_ = now;
  }
  // A new key starts with a full bucket.
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
    b.last = now;
  }
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return true;
  }
  // The time until one whole token is back: with 0.25 tokens at 0.5 a second, 0.75 / 0.5 = 1.5
  // seconds.
  if (retryAfterSeconds) *retryAfterSeconds = (1 - b.tokens) / rate_;
  return false;
}

}  // namespace mk::server
