#pragma once
// Where a score is counted for own ranks. Scores fall in blocks of one value below 1024 and of
// the same leading ten bits above (at most 28,200 blocks over all 64-bit scores); the store
// keeps a count per board and block, so a rank is the counts of the blocks above plus the
// scores above in the player's own block, never a count of everyone above.
#include <cstdint>
#include <string>

namespace mk::server {

int64_t ScoreBlock(int64_t score);
// The highest score of a block.
int64_t BlockTop(int64_t block);
// ScoreBlock as a SQL expression over `column`, for rows written without their block.
std::string ScoreBlockSql(const char* column);

}  // namespace mk::server
