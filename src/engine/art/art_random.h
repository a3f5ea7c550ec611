#pragma once
// The generator's own randomness: a fixed hash of the sprite name seeds a small PRNG, so a
// name draws the same pixels on every machine and in every build. Integer maths only.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace mk::art {

// FNV-1a, 64 bit.
constexpr uint64_t HashName(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : s) {
    h ^= static_cast<uint8_t>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

class ArtRng {
 public:
  explicit constexpr ArtRng(uint64_t seed) : state_(seed ^ 0x9e3779b97f4a7c15ULL) {}
  explicit constexpr ArtRng(std::string_view name) : ArtRng(HashName(name)) {}

  // splitmix64
  constexpr uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // a <= r < b; a when b <= a.
  constexpr int Range(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a));
  }
  // True with probability percent / 100.
  constexpr bool Chance(int percent) { return Range(0, 100) < percent; }
  template <class T>
  constexpr T Pick(std::initializer_list<T> items) {
    return items.begin()[Range(0, static_cast<int>(items.size()))];
  }
  // A child stream: drawing from it leaves this one where it was.
  constexpr ArtRng Fork(uint64_t salt) { return ArtRng(Next() ^ (salt * 0xd6e8feb86659fd93ULL)); }

 private:
  uint64_t state_;
};

}  // namespace mk::art
