/*
 * Checks the PNG encoder from the inside out: the checksum against a known value, the compressor
 * by inflating its output with the real zlib, then a whole encoded image. The last test walks the
 * chunks byte by byte, gathers the compressed data and compares the inflated rows with the image.
 * The expected bytes thus come from an independent decoder and not from the encoder's own code.
 */
#include "engine/art/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "engine/art/art_random.h"

namespace mk {
namespace {

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  // Each high byte is widened to unsigned before shifting, so a value of 0x80 or more does not run
  // into the sign bit of an int.
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z, size_t expected) {
  // The 16 spare bytes let a stream that inflates slightly too long show up as a wrong length.
  std::vector<uint8_t> out(expected + 16);
  uLongf len = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &len, z.data(), static_cast<uLong>(z.size())), Z_OK);
  out.resize(len);
  return out;
}

TEST(Png, Crc32KnownAnswer) {
  const char* s = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(s), 9}), 0xCBF43926u);
}

TEST(Png, ZlibStreamsInflateBackExactly) {
  // Inputs that exercise literals only, long runs (matches longer than 258), far matches
  // (distances near the 32 KiB window) and the empty stream.
  art::ArtRng r(7);
  std::vector<uint8_t> noise(5000);
  for (auto& b : noise) b = static_cast<uint8_t>(r.Next());
  std::vector<uint8_t> runs(70000, 0xAB);
  // Leaves runs of 996 equal bytes, each longer than one match can cover.
  for (size_t i = 0; i < runs.size(); i += 997) runs[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> far(noise);
  // Puts the repeated 300 bytes 32,760 after their first copy, 8 short of the window limit.
  far.resize(32760, 0);
  far.insert(far.end(), noise.begin(), noise.begin() + 300);
  const std::vector<uint8_t> inputs[] = {{}, {42}, noise, runs, far};
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.size());
    const std::vector<uint8_t> z = ZlibCompress(in);
    EXPECT_EQ(Inflate(z, in.size()), in);
  }
  EXPECT_LT(ZlibCompress(runs).size(), runs.size() / 20);  // flat data actually shrinks
}

TEST(Png, FileHasValidChunksAndThePixels) {
  Image img(5, 3);
  img.Set(0, 0, {255, 0, 0, 255});
  img.Set(4, 2, {1, 2, 3, 4});
  img.Set(2, 1, {9, 9, 9, 128});
  const std::vector<uint8_t> png = EncodePng(img);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
  // Walk the chunks: each CRC must match, IHDR first, IEND last.
  size_t at = 8;
  std::vector<std::string> types;
  std::vector<uint8_t> idat;
  while (at + 12 <= png.size()) {
    const uint32_t len = BigEndian(png, at);
    const std::string type(png.begin() + static_cast<long>(at) + 4,
                           png.begin() + static_cast<long>(at) + 8);
    // Must stop the test here, since a bad length would send the reads below past the end.
    ASSERT_LE(at + 12 + len, png.size());
    // The checksum covers the four type bytes and the data, but not the length field.
    EXPECT_EQ(Crc32({png.data() + at + 4, len + 4}), BigEndian(png, at + 8 + len)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(BigEndian(png, at + 8), 5u);
      EXPECT_EQ(BigEndian(png, at + 12), 3u);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    if (type == "IDAT")
      idat.insert(idat.end(), png.begin() + static_cast<long>(at) + 8,
                  png.begin() + static_cast<long>(at + 8 + len));
    types.push_back(type);
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  // Three rows of one filter byte plus 5 * 4 pixel bytes, 63 in all.
  const std::vector<uint8_t> raw = Inflate(idat, 3 * (5 * 4 + 1));
  ASSERT_EQ(raw.size(), 3u * (5 * 4 + 1));
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(raw[static_cast<size_t>(y) * 21], 0) << "filter byte";
    EXPECT_EQ(0, std::memcmp(&raw[static_cast<size_t>(y) * 21 + 1],
                             &img.bytes()[static_cast<size_t>(y) * 20], 20));
  }
}

}  // namespace
}  // namespace mk
