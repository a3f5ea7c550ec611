#pragma once
// Passwords (argon2id) and bearer tokens (random, stored only as their hash).
#include <stdexcept>
#include <string>
#include <string_view>

namespace mk::server {

// Throws when libsodium cannot start. `hashWorkers` hashes run at once, and at most
// `hashQueue` more wait for one; a hash beyond that throws HashBusy at once.
void InitSecurity(int hashWorkers = 0, int hashQueue = 0);

// Every hashing slot and waiting place is taken: the caller answers "try again" at once
// rather than holding a request thread in line.
struct HashBusy : std::runtime_error {
  HashBusy() : std::runtime_error("password hashing is busy") {}
};

std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);
// Spends the time of a verification when there is no account, so the answer time does not
// tell which names exist.
void VerifyNothing(std::string_view password);

// Empty when a new password may be used; otherwise why not. Besides the length, a password
// must not be a common or dictionary one (cracklib's check, when its dictionary is there).
std::string WeakPasswordReason(std::string_view password);

// 32 random bytes as 64 hex digits.
std::string NewToken();
// The stored form of a token: its BLAKE2b digest in hex.
std::string TokenHash(std::string_view token);

}  // namespace mk::server
