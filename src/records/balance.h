#pragma once
// Stateless balance formulas: they read the live records of a World and its random service.
#include <cstdint>

namespace mk {

class World;

struct Balance {
  // Experience needed to leave level lv: 150·lv·(lv + 1).
  static int64_t CharacterRequiredXPByLv(int32_t lv);
};

}  // namespace mk
