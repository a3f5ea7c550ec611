#pragma once
// Passwords (argon2id) and bearer tokens (random, stored only as their hash).
#include <string>
#include <string_view>

namespace mk::server {

// Throws when libsodium cannot start.
void InitSecurity();

std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);
// Spends the time of a verification when there is no account, so the answer time does not
// tell which names exist.
void VerifyNothing(std::string_view password);

// 32 random bytes as 64 hex digits.
std::string NewToken();
// The stored form of a token: its BLAKE2b digest in hex.
std::string TokenHash(std::string_view token);

}  // namespace mk::server
