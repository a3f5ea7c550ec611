#pragma once
// The character name as the player types it: blanks go, then everything but ASCII letters, digits
// and precomposed Hangul syllables. Lengths count characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace mk {

std::string FilterCharName(std::string_view typed);
// A coupon code as the system keyboard typed it: only ASCII letters and digits, in upper case.
std::string FilterCouponCode(std::string_view typed);
// Characters (code points) of UTF-8 text; a broken sequence counts as one per byte.
size_t CharCount(std::string_view utf8);

// A name the lobby accepts: nothing the filter would drop, 3 to 12 characters.
inline constexpr size_t kCharNameMin = 3;
inline constexpr size_t kCharNameMax = 12;
bool IsValidCharName(std::string_view name);

}  // namespace mk
