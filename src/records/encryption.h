#pragma once
// Enciphering of stored records: Base64(IV[8] || DES-CBC(PKCS#7(UTF-8 text))), the DES key
// derived per record with PBKDF2-HMAC-SHA1 from the password and the IV as salt. The
// password is the device identifier, so stored data opens only on the device that wrote it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

class Log;

class Encryption {
 public:
  static constexpr unsigned Iterations = 1000;
  static constexpr size_t kBlockSize = 8;
  using Iv = std::array<uint8_t, kBlockSize>;

  // Enciphers with a fresh random IV. An empty password is refused with
  // std::invalid_argument naming "password".
  static std::string Encrypt(std::string_view plainText, std::string_view password);
  // The same with a given IV, for reproducible output; never reuse an IV for real data.
  static std::string EncryptWithIv(std::string_view plainText, std::string_view password,
                                   const Iv& iv);

  // The plain text, or empty text on any failure (bad Base64, short input, wrong key, bad
  // padding, text that is not UTF-8). A failure is logged without key or content.
  static std::string Decrypt(std::string_view cipherText, std::string_view password,
                             Log* log = nullptr);

  // The 8-byte DES key for a password and salt.
  static std::array<uint8_t, 8> DeriveKey(std::string_view password, const Iv& salt);

  // Standard-alphabet Base64 with "=" padding and no line breaks.
  static std::string Base64Encode(const uint8_t* data, size_t length);
  // False on any character outside the alphabet (whitespace included) or bad padding.
  static bool Base64Decode(std::string_view text, std::string& bytes);
};

}  // namespace mk
