/*
 * Maps scores to block numbers that never fall as the score rises, and back to each block's
 * highest score. The C++ and SQL forms must agree, or one score would be counted in two blocks.
 */
#include "server/score_blocks.h"

#include <algorithm>

namespace mk::server {
namespace {

constexpr int kBlockBits = 10;

}  // namespace

int64_t ScoreBlock(int64_t score) {
  if (score < (int64_t{1} << kBlockBits)) return std::max<int64_t>(score, 0);
  // For 5000, 13 bits long, shift is 3 and the block is 3 * 1024 + 625 = 3697; BlockTop gives 626
  // * 8 - 1 = 5007.
  const int shift = 64 - __builtin_clzll(static_cast<uint64_t>(score)) - kBlockBits;
  return (int64_t{shift} << kBlockBits) | (score >> shift);
}

int64_t BlockTop(int64_t block) {
  if (block < (int64_t{1} << kBlockBits)) return block;
  const int shift = static_cast<int>(block >> kBlockBits);
  // Unsigned because the top block reaches 2^63 before the subtraction.
  const uint64_t lead = static_cast<uint64_t>(block & ((1 << kBlockBits) - 1)) + 1;
  return static_cast<int64_t>((lead << shift) - 1);
}

std::string ScoreBlockSql(const char* column) {
  const std::string c = column;
  std::string sql = "CASE WHEN " + c + " < 0 THEN 0 WHEN " + c + " < " +
                    std::to_string(1 << kBlockBits) + " THEN " + c;
  for (int shift = 1; shift + kBlockBits < 64; ++shift) {
    // The last range ends at the largest 64-bit value, which 2^63 would overflow.
    const bool last = shift + kBlockBits == 63;
    const std::string limit =
        last ? "9223372036854775807" : std::to_string(int64_t{1} << (shift + kBlockBits));
    sql += " WHEN " + c + (last ? " <= " : " < ") + limit + " THEN " +
           std::to_string(int64_t{shift} << kBlockBits) + " + " + c + " / " +
           std::to_string(int64_t{1} << shift);
  }
  return sql + " END";
}

}  // namespace mk::server
