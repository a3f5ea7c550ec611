// The browser's C library declares getrandom but has none: it is made from getentropy, which
// the browser's crypto serves.
#include <unistd.h>

#include <cstddef>

// Declared (sys/random.h) with the C library's types; that header does not stand alone there.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
  constexpr size_t kMostPerCall = 256;  // getentropy's limit
  auto* out = static_cast<unsigned char*>(buffer);
  for (size_t done = 0; done < length;) {
    const size_t n = length - done < kMostPerCall ? length - done : kMostPerCall;
    if (getentropy(out + done, n) != 0) return -1;
    done += n;
  }
  return static_cast<ssize_t>(length);
}
