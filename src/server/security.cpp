/*
 * Hashes and checks passwords, judges new ones, and makes and digests tokens. InitSecurity has to
 * run first: it starts libsodium, sizes the gate and prepares the dummy hash. Hashing and
 * verifying each hold a Slot for their whole run, so both share one process-wide limit and either
 * can throw HashBusy.
 */
#include "server/security.h"

// crack.h uses size_t without declaring it.
#include <crack.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "server/rules.h"

namespace mk::server {
namespace {

// Each hash takes tens of megabytes and a core for tens of milliseconds: a few run at once and
// a few more may wait. The rest are turned away at once, so a flood of sign-ins holds a
// bounded number of request threads and every other route keeps answering.
class HashGate {
 public:
  void Configure(int workers, int queue) {
    std::lock_guard lock(m_);
    workers_ = std::max(1, workers);
    queue_ = std::max(0, queue);
  }
  void Enter() {
    std::unique_lock lock(m_);
    if (running_ >= workers_) {
      // Thrown before any counter changes. The Slot being built then never exists, so no Leave
      // follows and the counts stay right.
      if (waiting_ >= queue_) throw HashBusy();
      ++waiting_;
      // A newcomer may take the freed place before the woken thread gets the lock, so the
      // condition is tested again.
      cv_.wait(lock, [&] { return running_ < workers_; });
      --waiting_;
    }
    ++running_;
  }
  void Leave() {
    std::lock_guard lock(m_);
    --running_;
    cv_.notify_one();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int workers_ = 4;
  int queue_ = 8;
  int running_ = 0;
  int waiting_ = 0;
};

HashGate& Gate() {
  static HashGate gate;
  return gate;
}

struct Slot {
  Slot() { Gate().Enter(); }
  ~Slot() { Gate().Leave(); }
};

std::string Hex(const unsigned char* bytes, size_t n) {
  // sodium_bin2hex also writes a closing NUL, which needs the extra byte and is dropped
  // afterwards.
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

std::string& DummyHash() {
  static std::string hash;
  return hash;
}

// cracklib keeps state between calls; its dictionary comes with Debian's cracklib-runtime.
std::mutex& CrackMutex() {
  static std::mutex m;
  return m;
}

bool CrackDictionaryThere() {
  static const bool there =
      access((std::string(GetDefaultCracklibDict()) + ".pwd").c_str(), R_OK) == 0;
  return there;
}

}  // namespace

void InitSecurity(int hashWorkers, int hashQueue) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  // hardware_concurrency may return 0 when the count is unknown. By default 8 cores give 4 workers
  // and 8 waiting places.
  const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  const int workers = hashWorkers > 0 ? hashWorkers : std::max(2, cores / 2);
  Gate().Configure(workers, hashQueue > 0 ? hashQueue : 2 * workers);
  // Comes last because HashPassword needs libsodium started and passes through the gate. A
  // repeated call keeps the existing hash.
  if (DummyHash().empty()) DummyHash() = HashPassword("a password nobody has");
}

std::string HashPassword(std::string_view password) {
  Slot slot;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  // The text holds the salt and the cost settings along with the hash, so VerifyPassword needs
  // nothing else stored.
  return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  Slot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Does the work of a real check and drops the answer, so a caller with no stored hash can spend
// the same time.
void VerifyNothing(std::string_view password) { VerifyPassword(DummyHash(), password); }

std::string WeakPasswordReason(std::string_view password) {
  if (password.size() < kPasswordMin || password.size() > kPasswordMax)
    return "a password is 8 to 128 bytes";
  if (std::any_of(password.begin(), password.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "a password has no control characters";
  // Without the dictionary, only the length and control character rules apply.
  if (!CrackDictionaryThere()) return {};
  // cracklib needs a closing NUL, which a view does not promise. NUL bytes inside were refused
  // above, so the whole password is judged.
  const std::string text(password);
  std::lock_guard lock(CrackMutex());
  if (FascistCheck(text.c_str(), GetDefaultCracklibDict()) != nullptr)
    return "that password is too common or too simple";
  return {};
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenHash(std::string_view token) {
  unsigned char digest[32];
  // Unkeyed and unsalted, so the same token always gives the same 64 digits and can be found by
  // its digest.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

}  // namespace mk::server
