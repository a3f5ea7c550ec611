/*
 * Turns text into password-protected Base64 records and back. Encrypt draws a random IV and hands
 * over to EncryptWithIv, which derives the key from password and IV, pads, enciphers and puts the
 * IV in front of the result. Decrypt reads that IV back, derives the same key and undoes the steps
 * in reverse. There is no authentication tag: a wrong key or damaged data shows only through the
 * padding and UTF-8 checks, so a failure is likely to be noticed but not certain.
 */
#include "records/encryption.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace mk {

namespace {

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, hence the loop. Any
// other error throws, so a partly filled IV is never used.
void FillRandom(uint8_t* out, size_t length) {
  size_t got = 0;
  while (got < length) {
    ssize_t n = getrandom(out + got, length - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<size_t>(n);
  }
}

bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp, min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates: C0 80 decodes to 0,
    // below the minimum of 0x80 for two bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Returns empty text so that Decrypt can log and leave in one statement; without a log it stays
// silent.
std::string Fail(Log* log, const char* why) {
  if (log) log->Warning(std::string("A stored record could not be deciphered: ") + why);
  return {};
}

}  // namespace

std::array<uint8_t, 8> Encryption::DeriveKey(std::string_view password, const Iv& salt) {
  std::array<uint8_t, 8> key{};
  pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const uint8_t*>(password.data()), Iterations,
                   salt.size(), salt.data(), key.size(), key.data());
  return key;
}

std::string Encryption::Base64Encode(const uint8_t* data, size_t length) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(length), '\0');
  base64_encode_raw(out.data(), length, data);
  return out;
}

bool Encryption::Base64Decode(std::string_view text, std::string& bytes) {
  // Strict form only: whole groups of four, padding only at the very end.
  if (text.size() % 4 != 0) return false;
  // The size test keeps the index from running past the start when the text is empty.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  // Nettle's decoder skips whitespace, so the strict form has to be enforced before it runs.
  for (size_t k = 0; k + pad < text.size(); ++k)
    if (!IsBase64Char(text[k])) return false;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
  size_t outLength = out.size();
  if (!base64_decode_update(&ctx, &outLength, reinterpret_cast<uint8_t*>(out.data()), text.size(),
                            text.data()))
    return false;
  if (!base64_decode_final(&ctx)) return false;
  // The macro gives only an upper bound: "TQ==" reserves 3 bytes and decodes to 1.
  out.resize(outLength);
  // Assigned only on success, so a failed call leaves the caller's string as it was.
  bytes = std::move(out);
  return true;
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view password) {
  if (password.empty()) throw std::invalid_argument("password");
  Iv iv;
  FillRandom(iv.data(), iv.size());
  return EncryptWithIv(plainText, password, iv);
}

std::string Encryption::EncryptWithIv(std::string_view plainText, std::string_view password,
                                      const Iv& iv) {
  if (password.empty()) throw std::invalid_argument("password");
  std::array<uint8_t, 8> key = DeriveKey(password, iv);
  des_ctx des;
  des_set_key(&des, key.data());  // a weak key still enciphers; the result is not a check

  // PKCS#7: always 1..8 bytes of padding, each holding the padding length.
  size_t padding = kBlockSize - plainText.size() % kBlockSize;
  // Thirteen bytes of text get 3 of padding, for 8 + 13 + 3 = 24 in all; sixteen get a full extra
  // block of 8.
  std::vector<uint8_t> buffer(iv.size() + plainText.size() + padding);
  std::copy(iv.begin(), iv.end(), buffer.begin());
  uint8_t* body = buffer.data() + iv.size();
  std::copy(plainText.begin(), plainText.end(), body);
  std::fill(body + plainText.size(), body + plainText.size() + padding,
            static_cast<uint8_t>(padding));

  // cbc_encrypt overwrites the IV it is given with the last cipher block, so it works on a copy.
  uint8_t chain[kBlockSize];
  std::copy(iv.begin(), iv.end(), chain);
  size_t bodyLength = plainText.size() + padding;
  cbc_encrypt(&des, reinterpret_cast<nettle_cipher_func*>(des_encrypt), kBlockSize, chain,
              bodyLength, body, body);
  return Base64Encode(buffer.data(), buffer.size());
}

std::string Encryption::Decrypt(std::string_view cipherText, std::string_view password, Log* log) {
  // Nothing stored or no password returns empty text without a warning, unlike the failures below.
  if (cipherText.empty() || password.empty()) return {};
  std::string bytes;
  if (!Base64Decode(cipherText, bytes)) return Fail(log, "not Base64");
  // The minimum is the IV plus one block, since padding gives even empty text a block of its own.
  if (bytes.size() < 2 * kBlockSize || bytes.size() % kBlockSize != 0)
    return Fail(log, "wrong length");

  Iv iv;
  std::copy(bytes.begin(), bytes.begin() + kBlockSize, iv.begin());
  // Has to come before cbc_decrypt, which changes iv while it runs.
  std::array<uint8_t, 8> key = DeriveKey(password, iv);
  des_ctx des;
  des_set_key(&des, key.data());

  uint8_t* body = reinterpret_cast<uint8_t*>(bytes.data()) + kBlockSize;
  size_t bodyLength = bytes.size() - kBlockSize;
  cbc_decrypt(&des, reinterpret_cast<nettle_cipher_func*>(des_decrypt), kBlockSize, iv.data(),
              bodyLength, body, body);

  uint8_t padding = body[bodyLength - 1];
  if (padding < 1 || padding > kBlockSize) return Fail(log, "bad padding");
  for (size_t k = bodyLength - padding; k < bodyLength; ++k)
    if (body[k] != padding) return Fail(log, "bad padding");

  std::string plain(reinterpret_cast<const char*>(body), bodyLength - padding);
  // A wrong key still produces valid padding about once in 256 tries; this catches most of those.
  if (!IsUtf8(plain)) return Fail(log, "not UTF-8 text");
  return plain;
}

}  // namespace mk
