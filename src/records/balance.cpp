#include "records/balance.h"

namespace mk {

int64_t Balance::CharacterRequiredXPByLv(int32_t lv) {
  return 150LL * lv * (static_cast<int64_t>(lv) + 1);
}

}  // namespace mk
