#include "engine/scene/type_cast.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

struct Base {
  virtual ~Base() = default;
  int base = 1;
};
struct Middle : Base {
  int middle = 2;
};
struct Extra {
  virtual ~Extra() = default;
  int extra = 3;
};
// Extra lies inside Leaf at an offset from its Base: the remembered answer must carry it.
struct Leaf : Middle, Extra {
  int leaf = 4;
};
struct Other : Base {};

// Asked again and again, in any order, the remembered answer is what dynamic_cast says.
TEST(CachedCastTest, AnswersAsDynamicCastDoesEveryTime) {
  Leaf leaf;
  Middle middle;
  Other other;
  Base* objects[] = {&leaf, &middle, &other, nullptr};
  for (int round = 0; round < 3; ++round)
    for (Base* b : objects) {
      EXPECT_EQ(CachedCast<Extra>(b), dynamic_cast<Extra*>(b));
      EXPECT_EQ(CachedCast<Middle>(b), dynamic_cast<Middle*>(b));
      EXPECT_EQ(CachedCast<Leaf>(b), dynamic_cast<Leaf*>(b));
      EXPECT_EQ(CachedCast<Base>(b), b);
      const Base* c = b;
      EXPECT_EQ(CachedCast<const Extra>(c), dynamic_cast<const Extra*>(c));
    }
  ASSERT_NE(CachedCast<Extra>(objects[0]), nullptr);
  EXPECT_EQ(CachedCast<Extra>(objects[0])->extra, 3);
}

}  // namespace
}  // namespace mk
