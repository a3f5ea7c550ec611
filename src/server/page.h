#pragma once
#include <string>

#include "server/store.h"

namespace mk::server {

// The public leaderboard page: every board's top list, or one board when `board` is given.
std::string RenderLeaderboardPage(Store& store, const std::string& board);

// Text made safe inside HTML.
std::string HtmlEscape(const std::string& text);

}  // namespace mk::server
