#pragma once
// PNG writer for generated pictures (contact sheets, cached sprites). RGBA8, no interlace;
// the image data is deflated with fixed Huffman codes, which suits flat pixel art well.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/art/image.h"

namespace mk {

std::vector<uint8_t> EncodePng(const Image& image);

// The zlib stream (header, deflate data, Adler-32) of `data`.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace mk
