#include "server/sql.h"

#include <charconv>

namespace mk::server {

int64_t SqlRow::Int(size_t i) const {
  const SqlValue& v = cells.at(i);
  if (!v) return 0;
  int64_t out = 0;
  const char* begin = v->data();
  const char* end = begin + v->size();
  if (std::from_chars(begin, end, out).ec != std::errc()) {
    // PostgreSQL may hand back "t"/"f" for booleans; the store never reads those as numbers.
    return 0;
  }
  return out;
}

SqlPool::SqlPool(Factory factory, std::string target, size_t size)
    : factory_(factory), target_(std::move(target)), size_(size == 0 ? 1 : size) {
  // Open one at once: a bad address fails at start, not at the first request.
  auto first = factory_(target_);
  dialect_ = first->dialect();
  idle_.push_back(std::move(first));
  open_ = 1;
}

SqlPool::Lease SqlPool::Acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(c));
    }
    if (open_ < size_) {
      ++open_;
      lock.unlock();
      try {
        return Lease(*this, factory_(target_));
      } catch (...) {
        lock.lock();
        --open_;
        throw;
      }
    }
    freed_.wait(lock);
  }
}

void SqlPool::Release(std::unique_ptr<SqlConnection> c, bool broken) {
  std::lock_guard lock(mutex_);
  if (broken || !c) {
    --open_;
    // A lost link means the database went away: the idle ones lost theirs too, and are closed
    // now rather than failing one request each.
    if (c && c->Lost()) {
      open_ -= idle_.size();
      idle_.clear();
    }
  } else {
    idle_.push_back(std::move(c));
  }
  freed_.notify_one();
}

SqlPool::Lease::~Lease() {
  if (pool_ && c_) pool_->Release(std::move(c_), broken_);
}

}  // namespace mk::server
