/*
 * Checks that a World makes an instance of a type on first request, keeps it until it is removed
 * and does not share it with a second World. It also checks that a locked data folder has one
 * holder at a time. The folder must come free both when the holder is destroyed and when its
 * process is killed, so the second case runs in a forked child.
 */
#include "engine/world.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/temp_dir.h"

namespace mk {
namespace {

struct Counter {
  explicit Counter(World& w) : world(&w) {}
  World* world;
  int n = 0;
};
struct Plain {
  int v = 3;
};

TEST(World, SingleInstancesAreCreatedOnceAndNotShared) {
  World a({.deviceId = "dev", .seed = 7, .inMemoryPreferences = true});
  a.Get<Counter>().n = 5;
  EXPECT_EQ(a.Get<Counter>().n, 5);
  EXPECT_EQ(a.Get<Counter>().world, &a);
  EXPECT_EQ(a.Get<Plain>().v, 3);
  World b({.deviceId = "dev", .seed = 7, .inMemoryPreferences = true});
  EXPECT_EQ(b.Get<Counter>().n, 0);
  a.Remove<Counter>();
  EXPECT_FALSE(a.Has<Counter>());
  EXPECT_TRUE(a.Has<Plain>());
  EXPECT_EQ(a.DeviceUniqueIdentifier(), "dev");
}

// One game per data folder: a second one is refused while the first plays on; a crash of the
// holder lets the folder go.
TEST(World, ASecondGameOnOneDataFolderIsRefusedUntilTheFirstEnds) {
  test::TempDir dir("mk-lock");
  const WorldOptions options{.dataDir = dir.path(), .deviceId = "dev", .lockDataFolder = true};
  {
    World first(options);
    EXPECT_THROW(World second(options), DataFolderInUse);
    first.prefs().SetInt("still", 1);
    EXPECT_TRUE(first.prefs().Flush());
    World tool({.dataDir = dir.path(), .deviceId = "dev", .readOnlyPreferences = true});
    EXPECT_EQ(tool.prefs().GetInt("still"), 1);  // readers need no lock
  }
  EXPECT_NO_THROW(World again(options));

  // The child writes its byte after its World is built, so the parent's blocking read returns once
  // the folder is held.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    World holder(options);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_THROW(World second(options), DataFolderInUse);
  kill(child, SIGKILL);
  // kill can return before the child is gone; waiting makes sure the process has ended before the
  // folder is tried again.
  waitpid(child, nullptr, 0);
  EXPECT_NO_THROW(World after(options));
}

}  // namespace
}  // namespace mk
