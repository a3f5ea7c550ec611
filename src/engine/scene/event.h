#pragma once
// A list of listeners that a widget or component raises ("event list"). Listeners are called
// in the order they were added; one added or removed while the event is being raised takes
// effect from the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace mk {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a token for Remove.
  uint64_t Add(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void Remove(uint64_t token) {
    for (auto& l : listeners_)
      if (l.id == token) l.id = 0;
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.id = 0;
    if (raising_ == 0) listeners_.clear();
  }
  bool empty() const {
    for (auto& l : listeners_)
      if (l.id != 0) return false;
    return true;
  }

  void Raise(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener fn = listeners_[i].fn;  // a copy: the listener may remove itself
      fn(args...);
    }
    if (--raising_ == 0) Compact();
  }

  // Copies of a widget start with no listeners: a listener belongs to whoever added it.
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace mk
