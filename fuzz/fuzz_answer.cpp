// The readers of the server's answers: any status and any body is a value or a failure with
// words, never a crash or an exception. The first two bytes are the status, the rest the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lobby/postbox_texts.h"
#include "online/server_answers.h"

namespace {

template <class T>
void Check(const mk::Reading<T>& r) {
  // A failure always says why.
  if (!r.ok() && r.error.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  mk::ServerAnswer a;
  a.status = ((data[0] << 8) | data[1]) % 600;
  a.body = mk::ParseAnswerBody(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  mk::DescribeAnswer(a);
  mk::ErrorCode(a);
  const auto gifts = mk::ReadGiftText(a);
  Check(gifts);
  if (gifts.ok()) mk::ParseGiftEntries(*gifts.value);
  const auto coupon = mk::ReadCouponVerdict(a);
  Check(coupon);
  // The verdict is handed on as text and read again by the lobby.
  if (coupon.ok() && !mk::ParseCouponResult(*coupon.value)) std::abort();
  Check(mk::ReadLevelRanking(a));
  Check(mk::ReadDungeonRanking(a));
  Check(mk::ReadSignIn(a));
  Check(mk::ReadMe(a));
  Check(mk::ReadSave(a));
  Check(mk::ReadCommit(a));
  return 0;
}
