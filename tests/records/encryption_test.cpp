/*
 * Pins the encrypted text format to fixed answers and shows what damaged input turns into. A
 * stored text is Base64 over the eight IV bytes followed by the cipher blocks, and the key comes
 * from the password and that IV, so decrypting needs only the text and the password. The damaged
 * texts are mostly made by decoding a good one, changing its bytes and encoding it again.
 */
#include "records/encryption.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace mk {
namespace {

// Reads two hex digits per byte without looking for the end, so the string needs twice as many
// digits as an Iv has bytes. With "0123456789abcdef", k = 1 reads "23" and gives 0x23.
Encryption::Iv IvFromHex(const char* hex) {
  Encryption::Iv iv{};
  for (size_t k = 0; k < iv.size(); ++k)
    iv[k] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * k, 2), nullptr, 16));
  return iv;
}

// Computed outside this code: the key with Python's hashlib.pbkdf2_hmac("sha1", password,
// iv, 1000, 8), the cipher text with "openssl enc -des-cbc -K key -iv iv" (PKCS#7 padding).
struct KnownAnswer {
  const char* password;
  const char* ivHex;
  const char* plain;
  const char* keyHex;
  const char* stored;
};
// In the first row the text is 10 bytes, padded to 16; with the 8 IV bytes that makes 24, or 32
// Base64 characters.
const KnownAnswer kKnownAnswers[] = {
    {"test-device-0001", "0123456789abcdef", R"({"GOLD":1})", "f8b7fa9a09aee813",
     "ASNFZ4mrze9HIEm/U9j9z1bvhFX2Aw2b"},
    // A whole block of text gets a whole block of padding.
    {"test-device-0001", "0123456789abcdef", "12345678", "f8b7fa9a09aee813",
     "ASNFZ4mrze/YRD39FptdMVJqNTnn7k6m"},
    {"기기-ü", "f0e1d2c3b4a59687", R"({"CHAR_NAME":"고양이"})", "3717f424712fd4fa",
     "8OHSw7Slloe3/LJx3BriFtT+ACSEkO52OV8RJu3Uazvt7LQoHgiCSw=="},
    {"x", "0000000000000000", "", "8b6ff50c70989cf5", "AAAAAAAAAADobqsRJ6nldQ=="},
};

TEST(Encryption, MatchesIndependentlyComputedTexts) {
  for (const KnownAnswer& k : kKnownAnswers) {
    Encryption::Iv iv = IvFromHex(k.ivHex);
    auto key = Encryption::DeriveKey(k.password, iv);
    Encryption::Iv expectedKey = IvFromHex(k.keyHex);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), expectedKey.begin())) << k.password;
    EXPECT_EQ(Encryption::EncryptWithIv(k.plain, k.password, iv), k.stored) << k.plain;
    EXPECT_EQ(Encryption::Decrypt(k.stored, k.password), k.plain) << k.stored;
  }
}

TEST(Encryption, FreshIvEveryTimeAndBothOpen) {
  const std::string plain = R"({"LV":12,"CHAR_NAME":"고양이"})";
  std::string a = Encryption::Encrypt(plain, "device-A");
  std::string b = Encryption::Encrypt(plain, "device-A");
  EXPECT_NE(a, b);
  EXPECT_EQ(Encryption::Decrypt(a, "device-A"), plain);
  EXPECT_EQ(Encryption::Decrypt(b, "device-A"), plain);
}

TEST(Encryption, AnyDamageOrForeignKeyGivesEmptyTextAndALogLine) {
  const std::string plain = R"({"GOLD":123456789,"GEMSTONE":5})";
  // The fixed IV makes each damaged case below give the same bytes on every run.
  std::string good = Encryption::EncryptWithIv(plain, "device-A", IvFromHex("0011223344556677"));
  std::string bytes;
  ASSERT_TRUE(Encryption::Base64Decode(good, bytes));
  auto reencode = [](std::string b) {
    return Encryption::Base64Encode(reinterpret_cast<const uint8_t*>(b.data()), b.size());
  };
  // The IV also salts the key, so one flipped bit spoils every block, not just the first.
  std::string alteredIv = bytes;
  alteredIv[0] = static_cast<char>(alteredIv[0] ^ 0x01);
  // 31 bytes of text pad to 32, so 40 with the IV; cutting three leaves 29 cipher bytes, not a
  // multiple of eight.
  std::string truncated = bytes.substr(0, bytes.size() - 3);
  std::string ivOnly = bytes.substr(0, 8);

  struct Case {
    const char* what;
    std::string text;
    const char* password;
  };
  const Case cases[] = {
      {"another device", good, "device-B"},
      {"altered IV", reencode(alteredIv), "device-A"},
      {"length not whole blocks", reencode(truncated), "device-A"},
      {"IV and no block", reencode(ivOnly), "device-A"},
      {"not Base64", "@@@@" + good.substr(4), "device-A"},
      {"line break inside", good.substr(0, 8) + "\n" + good.substr(8), "device-A"},
      {"missing padding", good.substr(0, good.size() - 1), "device-A"},
  };
  for (const Case& c : cases) {
    // A new log per case ties the one expected line to that case; the ASSERT below guards the
    // index.
    Log log;
    EXPECT_EQ(Encryption::Decrypt(c.text, c.password, &log), "") << c.what;
    ASSERT_EQ(log.Recent().size(), 1u) << c.what;
    EXPECT_EQ(log.Recent()[0].find("device-"), std::string::npos) << "key material logged";
    EXPECT_EQ(log.Recent()[0].find("GOLD"), std::string::npos) << "content logged";
  }
  // Empty text or an empty password gives empty text without a log line, unlike damage.
  Log quiet;
  EXPECT_EQ(Encryption::Decrypt("", "device-A", &quiet), "");
  EXPECT_EQ(Encryption::Decrypt(good, "", &quiet), "");
  EXPECT_TRUE(quiet.Recent().empty());
}

TEST(Encryption, EmptyPasswordIsRefused) {
  try {
    Encryption::Encrypt("{}", "");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "password");
  }
}

}  // namespace
}  // namespace mk
