// Gear rolls: which code a drop or a box yields, and the value curves of new gear.
#include <algorithm>
#include <span>

#include "engine/format.h"
#include "engine/numeric.h"
#include "records/balance.h"
#include "records/balance_detail.h"
#include "records/qm_const.h"

namespace mk {
namespace {

using balance_detail::F;
using balance_detail::Gold;
using balance_detail::Ruby;

// Every roll is measured against A = 1000 / GEAR_DROP_BASE.
float DropBase() { return 1.0f / QmConst::GEAR_DROP_BASE * 1000.0f; }

std::string_view PickFrom(World& world, std::span<const std::string_view> pool) {
  return pool[static_cast<size_t>(world.random().RandInt(0, static_cast<int32_t>(pool.size())))];
}

// The pool most rolls use: 60 of 121 draws firstCase, 40 secondCase, 21 thirdCase.
std::span<const std::string_view> StandardPool(int32_t k) {
  if (k <= 59) return QmConst::firstCase;
  if (k <= 99) return QmConst::secondCase;
  return QmConst::thirdCase;
}

int32_t FloorAndCaps(World& world, int32_t grade, int32_t minClass, bool ticketUse) {
  // Generated gear stops at grade 5; hell gear comes only from awakening.
  grade = std::max(grade, std::min(minClass, 5));
  if (!ticketUse) {
    const int32_t lv = world.Get<QmkSlot>().LV;
    if (grade >= 2 && lv <= 4) grade = 1;
    if (grade >= 3 && lv <= 9) grade = 2;
    if (grade >= 4 && lv <= 19) grade = 3;
    if (grade >= 5 && lv <= 34) grade = 4;
  }
  return grade;
}

// Type swap, picture and code, shared by both rolls.
std::string FinishCode(World& world, std::string_view type, int32_t grade) {
  // No grade-4 pendant, ring or second sword exists.
  if (grade == 4 && (type == "8" || type == "9" || type == "b"))
    type = PickFrom(world, QmConst::forthCase);
  int32_t t = type[0] <= '9' ? type[0] - '0' : type[0] - 'a' + 10;
  int32_t count =
      QmConst::EquipItemCountPerClass[static_cast<size_t>(t)][static_cast<size_t>(grade)];
  int32_t picture = world.random().RandInt(0, count);
  return Format("eq{0}{1}{2:000}", type, grade, picture);
}

}  // namespace

std::string Balance::DropGear(World& world, int32_t mobLv, int32_t minClass, bool ticketUse) {
  const float L = world.Get<QmkSlot>().LUCK_FINAL();
  const int32_t g = Gold(world, 4), r = Ruby(world, 4);
  const float A = DropBase();

  float x = world.random().RandFloat(0.0f, 1001.0f);
  if (x >= A) return "-1";

  int32_t grade = 0;
  if (x < A / 4.0f) grade = 1;
  if (x < A / 8.0f * (0.6f * L + 1.0f)) grade = 2;
  if (x < A / 20.0f * (0.6f * L + 1.0f)) grade = 3;
  if (x < A / 32.0f * (0.7f * L + 1.0f)) grade = 4;
  if (x < A / 100.0f * ((L + 0.003f * F(g) + 0.01f * F(r)) * 0.9f + 1.0f)) grade = 5;

  grade = FloorAndCaps(world, grade, minClass, ticketUse);

  int32_t k = world.random().RandInt(0, 121);
  std::span<const std::string_view> pool;
  if (mobLv >= 26)
    pool = StandardPool(k);
  else if (mobLv < 14)
    pool = QmConst::firstCase;
  else
    pool = k <= 74 ? std::span<const std::string_view>(QmConst::firstCase)
                   : std::span<const std::string_view>(QmConst::secondCase);
  std::string_view type = PickFrom(world, pool);

  if (!ticketUse) {
    // Low monsters rarely hand out the two top grades.
    int32_t c = world.random().RandInt(0, 101);
    if (mobLv <= 29 && c <= 19) {
      if (grade == 4) grade = 3;
      if (grade == 5) grade = 4;
    }
  }
  return FinishCode(world, type, grade);
}

std::string Balance::PickGear(World& world, int32_t minClass, bool ticketUse) {
  const float L = world.Get<QmkSlot>().LUCK_FINAL();
  const float A = DropBase();

  float x = F(world.random().RandInt(0, 1001));
  int32_t grade = 0;
  if (x < A / 4.0f) grade = 1;
  if (x < A / 8.0f * (0.6f * L + 1.0f)) grade = 2;
  if (x < A / 20.0f * (0.6f * L + 1.0f)) grade = 3;
  if (x < A / 38.0f * (0.6f * L + 1.0f)) grade = 4;
  if (x < A / 120.0f * (0.6f * L + 1.0f)) grade = 5;

  grade = FloorAndCaps(world, grade, minClass, ticketUse);
  std::string_view type = PickFrom(world, StandardPool(world.random().RandInt(0, 121)));
  return FinishCode(world, type, grade);
}

float Balance::GetSuitableValueII(float from, float to, int32_t R) {
  const float s = (to - from) / 100.0f;
  const float r = F(R);
  if (R < 34) return from + 0.5f * s * r;
  if (R < 67) return s * r + (from - 0.17f * s * r);
  return 1.5f * s * r + (from - 0.5f * s * r);
}

float Balance::GetSuitableValue(World& world, float from, float to, int32_t R) {
  float v = (to - from) / 100.0f * F(std::min(R, 100));
  return v * world.random().RandFloat(1.0f, 1.07f) + from;
}

std::array<int32_t, 30> Balance::GetRandomUnique(World& world, int32_t from, int32_t to) {
  std::array<int32_t, 30> out{};
  // A range of fewer than 30 values cannot be all distinct: once it is used up the rest is
  // drawn freely instead of looping for ever.
  const int64_t distinct = std::max<int64_t>(0, static_cast<int64_t>(to) - from);
  for (size_t i = 0; i < out.size(); ++i) {
    while (true) {
      int32_t v = world.random().RandInt(from, to);
      bool repeated = std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i), v) !=
                      out.begin() + static_cast<std::ptrdiff_t>(i);
      if (!repeated || static_cast<int64_t>(i) >= distinct) {
        out[i] = v;
        break;
      }
    }
  }
  return out;
}

int32_t Balance::Get_AtkSpd_ByGearClass(World& world, int32_t G) {
  return world.random().RandInt(100, G <= 2 ? WrapAdd(130, WrapMul(20, G)) : 200);
}

}  // namespace mk
