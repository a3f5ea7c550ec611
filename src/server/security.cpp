/*
 * Hashes and checks passwords with argon2id, and makes and digests tokens, through libsodium.
 * Hashing and verifying both hold one of four process-wide slots while they run, and further
 * callers wait for a free one. InitSecurity has to run before the rest, because it starts the
 * library.
 */
#include "server/security.h"

#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace mk::server {
namespace {

// Each hash takes tens of megabytes: at most a few at a time, whatever the load.
class HashSlots {
 public:
  void Enter() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return free_ > 0; });
    --free_;
  }
  void Leave() {
    std::lock_guard lock(m_);
    ++free_;
    cv_.notify_one();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int free_ = 4;
};

HashSlots& Slots() {
  static HashSlots slots;
  return slots;
}

// Ties a slot to a scope, so it is given back even when HashPassword throws.
struct Slot {
  Slot() { Slots().Enter(); }
  ~Slot() { Slots().Leave(); }
};

std::string Hex(const unsigned char* bytes, size_t n) {
  // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters here, and pop_back
  // leaves 64.
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

const std::string& DummyHash() {
  static const std::string hash = HashPassword("a password nobody has");
  return hash;
}

}  // namespace

void InitSecurity() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  // Built now, so the first VerifyNothing does not pay for a hash on top of its verification.
  DummyHash();
}

std::string HashPassword(std::string_view password) {
  Slot slot;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  Slot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void VerifyNothing(std::string_view password) { VerifyPassword(DummyHash(), password); }

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

// No key goes in, so a token gives the same digest each time and can be looked up by it.
std::string TokenHash(std::string_view token) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

}  // namespace mk::server
