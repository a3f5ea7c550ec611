// The leaderboard page as the server renders it, with player text that tries to be markup.
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "server/page.h"
#include "server/store.h"

namespace mk::server {
namespace {

// Names are checked at registration, but a database may hold older or hand-made rows: the page
// escapes whatever it shows.
TEST(LeaderboardPage, PlayerTextComesOutInert) {
  test::TempDir dir("mk-page");
  auto store = OpenStore((dir.path() / "server.db").string(), 1);
  const std::string names[] = {"<script>alert(1)</script>", "\"><img src=x onerror=alert(1)>",
                               "Tom & 'Jerry'"};
  int64_t score = 10;
  for (const std::string& name : names) {
    auto id = store->CreateAccount(name, "hash", 1);
    ASSERT_TRUE(id.has_value()) << name;
    store->SubmitScore("board_combo", *id, score++, 1);
  }
  const std::string page = RenderLeaderboardPage(*store, "board_combo");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(page.find("Tom &amp; &#39;Jerry&#39;"), std::string::npos);
}

}  // namespace
}  // namespace mk::server
