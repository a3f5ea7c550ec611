// The decipher path of a stored record: any stored text gives a plain text or nothing, never a
// crash, and whatever is enciphered comes back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "records/encryption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The device of the known answer in the save format's description, so its seed deciphers.
  constexpr const char* kDevice = "test-device-0001";
  mk::Encryption::Decrypt(text, kDevice);
  // The raw bytes as a stored value: Base64 of an IV and cipher blocks.
  mk::Encryption::Decrypt(mk::Encryption::Base64Encode(data, size), kDevice);
  if (size <= 4096) {
    mk::Encryption::Iv iv{};
    for (size_t k = 0; k < iv.size() && k < size; ++k) iv[k] = data[k];
    const std::string stored = mk::Encryption::EncryptWithIv(text, kDevice, iv);
    const std::string back = mk::Encryption::Decrypt(stored, kDevice);
    // Texts that are not UTF-8 are refused on the way back; the others return whole.
    if (!back.empty() && back != text) std::abort();
  }
  return 0;
}
