/*
 * Encodes an Image as a PNG with its own deflate compressor. EncodePng copies the pixels into
 * filtered rows, ZlibCompress wraps the output of Deflate with a header and an Adler-32 of the
 * uncompressed bytes, and PutChunk frames each part with its length and CRC. Deflate looks for
 * repeats through hash chains and sends literals and matches to BitWriter as fixed Huffman codes.
 */
#include "engine/art/png.h"

#include <array>
#include <cstring>

namespace mk {
namespace {

// Collects bits in acc_ and passes on whole bytes. Put leaves fewer than 8 bits waiting, so there
// is room for up to 32 more. The value must have no bits set above count, or they would mix with
// the next one. Flush has to come last: it pads the final byte with zeros, and without it the
// waiting bits are lost.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Bits go out least significant first, as deflate wants.
  void Put(uint32_t bits, int count) {
    acc_ |= static_cast<uint64_t>(bits) << fill_;
    fill_ += count;
    while (fill_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  // Huffman codes are defined most significant bit first.
  void PutCode(uint32_t code, int length) {
    // Reverses the code, since Put sends the lowest bit first: 0x30 in 8 bits goes out as 0x0C.
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Put(reversed, length);
  }
  void Flush() {
    if (fill_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    fill_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Writes any symbol of the literal and length alphabet, including 256 for the end of the block and
// 257 upward for match lengths. The value 150 becomes 0x196 in 9 bits.
void PutLiteral(BitWriter& w, int v) {
  if (v < 144)
    w.PutCode(0x30 + v, 8);
  else if (v < 256)
    w.PutCode(0x190 + (v - 144), 9);
  else if (v < 280)
    w.PutCode(v - 256, 7);
  else
    w.PutCode(0xC0 + (v - 280), 8);
}

void PutMatch(BitWriter& w, int length, int distance) {
  // Finds the last base not above the length, then sends the rest as extra bits: length 20 uses
  // base 19 at index 12, symbol 269, and a 1 in two bits. The length must be at least 3 and the
  // distance at least 1, or these searches would run off the front of the tables.
  int li = 28;
  while (kLengthBase[li] > length) --li;
  PutLiteral(w, 257 + li);
  if (kLengthExtra[li] > 0)
    w.Put(static_cast<uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  int di = 29;
  while (kDistBase[di] > distance) --di;
  w.PutCode(static_cast<uint32_t>(di), 5);
  if (kDistExtra[di] > 0) w.Put(static_cast<uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

void Deflate(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  constexpr int kWindow = 32768;
  constexpr int kHashBits = 15;
  constexpr int kMaxChain = 48;
  // head holds the newest position for each hash and prev the one before it, so following prev
  // walks back in time until -1.
  std::vector<int> head(1 << kHashBits, -1);
  std::vector<int> prev(in.size(), -1);
  auto hash = [&](size_t i) {
    const uint32_t v = static_cast<uint32_t>(in[i]) | static_cast<uint32_t>(in[i + 1]) << 8 |
                       static_cast<uint32_t>(in[i + 2]) << 16;
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
  };
  auto insert = [&](size_t i) {
    // The hash reads three bytes, so the last two positions cannot be entered.
    if (i + 2 >= in.size()) return;
    const int h = hash(i);
    prev[i] = head[h];
    head[h] = static_cast<int>(i);
  };

  BitWriter w(out);
  w.Put(1, 1);  // the only block
  w.Put(1, 2);  // fixed Huffman codes
  size_t i = 0;
  while (i < in.size()) {
    int bestLen = 0;
    int bestDist = 0;
    // Position i is entered only after this search, so a candidate always lies before it and the
    // distance is at least 1.
    if (i + 2 < in.size()) {
      int cand = head[hash(i)];
      const size_t maxLen = std::min<size_t>(258, in.size() - i);
      for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain, cand = prev[cand]) {
        const int dist = static_cast<int>(i) - cand;
        // Candidates come newest first, so once one is too far away, the rest are too.
        if (dist > kWindow) break;
        // Bytes are compared directly, so a hash collision costs only time. The match may run past
        // i into itself: a long run of one byte is found at distance 1.
        size_t len = 0;
        while (len < maxLen && in[cand + len] == in[i + len]) ++len;
        // Only a longer match replaces the best one, so among equals the nearest wins, and short
        // distances need fewer extra bits.
        if (static_cast<int>(len) > bestLen) {
          bestLen = static_cast<int>(len);
          bestDist = dist;
          if (len == maxLen) break;
        }
      }
    }
    if (bestLen >= 3) {
      PutMatch(w, bestLen, bestDist);
      // Enters every position the match covers, so that later matches can start inside it.
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      PutLiteral(w, in[i]);
      insert(i);
      ++i;
    }
  }
  PutLiteral(w, 256);
  w.Flush();
}

uint32_t Adler32(std::span<const uint8_t> data) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) {
    // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
    // result.
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its range starts here.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(std::span<const uint8_t>(out.data() + start, out.size() - start)));
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The inversions at start and end cancel out between calls, so passing an earlier result as crc
  // continues that checksum.
  crc = ~crc;
  for (uint8_t v : data) crc = table[(crc ^ v) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
  std::vector<uint8_t> out = {0x78, 0x01};
  Deflate(data, out);
  PutU32(out, Adler32(data));
  return out;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  const int w = image.width();
  const int h = image.height();
  // Each row starts with filter type 0 (none).
  std::vector<uint8_t> raw;
  // One filter byte per row plus the pixels: a 2 by 3 image needs 3 * 9 = 27 bytes.
  raw.reserve(static_cast<size_t>(h) * (static_cast<size_t>(w) * 4 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.bytes().data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    raw.insert(raw.end(), row, row + static_cast<size_t>(w) * 4);
  }

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(w));
  PutU32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(),
              {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", ZlibCompress(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace mk
