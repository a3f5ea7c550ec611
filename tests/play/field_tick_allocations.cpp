// The field's tick and the walking character allocate nothing while no encounter is due. This
// executable replaces the global allocator to count; only allocations inside the measured window
// count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/input/joystick.h"
#include "field/field_components.h"
#include "field/field_part.h"
#include "play/play_fixture.h"

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace mk::playtest {
namespace {

class FieldTickAllocationTest : public PlayTest {
 protected:
  // Ticks the field and steps the character 10,000 times; returns the allocations counted.
  long Measure(ScenePlayUI& ui, bool walking) {
    auto& mover = *ui.field().character()->GetComponent<PhysicCharBehaviour>();
    auto& stick = *scene().Find("Movement")->GetComponent<Joystick>();
    for (int i = 0; i < 50; ++i) ui.field().CheckMonsterRadar();  // warm up
    allocations = 0;
    counting = true;
    for (int i = 0; i < 10000; ++i) {
      // Back and forth along the map so the walk never stops at a wall.
      if (walking) stick.SetAxes((i / 200) % 2 ? -1.0f : 1.0f, 0);
      mover.Update(1.0f / 60);
      ui.field().CheckMonsterRadar();
      if (walking) statics().MonsterRadarIndicator = 0;  // stay below the threshold
    }
    counting = false;
    stick.Release();
    return allocations.load();
  }
};

TEST(AllocationCounter, SeesAnAllocationInsideTheWindow) {
  allocations = 0;
  counting = true;
  auto* p = new std::string(64, 'x');
  counting = false;
  delete p;
  EXPECT_GE(allocations.load(), 1);
}

TEST_F(FieldTickAllocationTest, WalkingAndStandingAllocateNothing) {
  ScenePlayUI& ui = EnterStage(1);
  statics().SetPanelOpen(false);
  statics().IsJoystick = true;
  statics().MonsterEncounterCurrentMax = 0.8f;
  slot().LV = 30;
  EXPECT_EQ(Measure(ui, true), 0);
  EXPECT_EQ(Measure(ui, false), 0);
  EXPECT_EQ(ui.field().encounterCount(), 0);
}

}  // namespace
}  // namespace mk::playtest
