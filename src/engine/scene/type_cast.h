#pragma once
// dynamic_cast with its answer remembered per concrete type. A cast that has to walk the class
// tree compares type names as strings; finding components and sorting widgets by kind does it
// thousands of times a frame, which cost more than the drawing. The answer for one concrete type
// never changes (nor where the T lies inside it), so it is looked up once per type and thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace mk {

template <class T, class From>
T* CachedCast(From* from) {
  static_assert(std::is_polymorphic_v<From>);
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
    return from;  // an upcast: nothing to find out
  } else {
    if (!from) return nullptr;
    using Bytes = std::conditional_t<std::is_const_v<From>, const char*, char*>;
    constexpr ptrdiff_t kNotOne = std::numeric_limits<ptrdiff_t>::min();
    struct Seen {
      const std::type_info* type = nullptr;
      ptrdiff_t offset = kNotOne;
    };
    // Direct-mapped: two types on one slot only cost a cast each.
    constexpr size_t kSlots = 64;
    thread_local std::array<Seen, kSlots> seen{};
    const std::type_info* type = &typeid(*from);
    Seen& s = seen[(reinterpret_cast<uintptr_t>(type) >> 3) % kSlots];
    if (s.type != type) {
      T* to = dynamic_cast<T*>(from);
      s.type = type;
      s.offset = to ? reinterpret_cast<Bytes>(to) - reinterpret_cast<Bytes>(from) : kNotOne;
      return to;
    }
    if (s.offset == kNotOne) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<Bytes>(from) + s.offset);
  }
}

}  // namespace mk
