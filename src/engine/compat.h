#pragma once
// What the browser's compiler and standard library (clang 14, libc++ 13) name differently or lack:
// coroutines live in std::experimental there, and std::bit_cast is missing.
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace mk::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace mk::co
#else
#include <experimental/coroutine>
namespace mk::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace mk::co
#endif

namespace mk {

// std::bit_cast where the library has none; both compilers have the builtin behind it.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace mk
