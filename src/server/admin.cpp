/*
 * Runs one administration command, given as a list of words, straight against the store. RunAdmin
 * picks the branch from the first word, and the branch checks its arguments with the small parsers
 * above it before it asks the store for a change. Results go to stdout. A refusal goes through
 * Error, which prints one line to stderr and yields exit code 2, while a finished command yields
 * 0.
 */
#include "server/admin.h"

#include <cstdio>
#include <ctime>

#include "server/rules.h"

namespace mk::server {
namespace {

int Error(const std::string& message) {
  std::fprintf(stderr, "murkhold-server admin: %s\n", message.c_str());
  return 2;
}

// Takes plain digits, so a sign, a space or a decimal point is refused; both bounds are inclusive.
// The range test comes after out is written, so out may hold a refused value when the answer is
// false.
bool ParseCount(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return out >= lo && out <= hi;
}

// "YYYY-MM-DD": the end of that day, UTC. A day the calendar does not have (2026-02-30) is
// refused rather than carried into the next month.
bool ParseDate(const std::string& text, int64_t& out) {
  std::tm tm{};
  // The length test insists on two-digit months and days: "2026-1-5" has 8 characters and is
  // refused before strptime sees it.
  const char* end = text.size() == 10 ? strptime(text.c_str(), "%Y-%m-%d", &tm) : nullptr;
  if (!end || *end) return false;
  // timegm rewrites tm into a real date, so the fields as typed are copied first. For 2026-02-30
  // it gives March 2: back.tm_mon is 2 where month is 1, and the date is refused.
  const int year = tm.tm_year, month = tm.tm_mon, day = tm.tm_mday;
  tm.tm_hour = 23;
  tm.tm_min = 59;
  tm.tm_sec = 59;
  const std::time_t t = timegm(&tm);
  std::tm back{};
  if (!gmtime_r(&t, &back) || back.tm_year != year || back.tm_mon != month || back.tm_mday != day)
    return false;
  out = static_cast<int64_t>(t);
  return true;
}

std::string Date(int64_t t) {
  // Zero stands for no date. Other times print in UTC, cut to the minute, so an expiry at 23:59:59
  // reads 23:59.
  if (t == 0) return "never";
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Checks the whole command line before the single store call at the end, so a mistake in a later
// option leaves no half-made coupon behind.
int CouponCreate(Store& store, const std::vector<std::string>& a) {
  if (a.size() < 2)
    return Error("coupon-create CODE --items RBY:10,LEG:2 [--expires YYYY-MM-DD] [--uses N]");
  CouponInfo c;
  c.code = NormalizeCouponCode(a[1]);
  // A code that normalising would change is refused rather than stored under a spelling the
  // administrator did not type.
  if (!IsCouponCode(c.code) || c.code != a[1])
    return Error("a code is 5 to 32 upper-case letters and digits");
  // The limit when --uses is absent; an explicit 0 lifts it.
  c.maxUses = 1000;
  for (size_t i = 2; i < a.size(); ++i) {
    if (a[i] != "--items" && a[i] != "--expires" && a[i] != "--uses")
      return Error("unknown option " + a[i] + " (coupon-create takes --items, --expires, --uses)");
    if (i + 1 >= a.size()) return Error(a[i] + " needs a value");
    // Steps onto the value, which is why the option's name is a[i - 1] from here on.
    const std::string& v = a[++i];
    if (a[i - 1] == "--items") {
      size_t start = 0;
      // Cuts the list at commas. In "RBY:10,LEG:2" the first comma is at 6, giving "RBY:10" and a
      // new start of 7; the second search finds none, so end becomes 12 and start 13, which ends
      // the loop. An empty entry before a comma has no colon and is refused.
      while (start < v.size()) {
        size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        const std::string item = v.substr(start, end - start);
        const size_t colon = item.find(':');
        int64_t n = 0;
        if (colon == std::string::npos || !IsCouponItem(item.substr(0, colon)) ||
            !ParseCount(item.substr(colon + 1), 1, INT32_MAX, n))
          return Error("an item is CODE:COUNT with CODE one of RBY RAR LEG ANC ART: " + item);
        // A repeated code is an error, not a sum: "RBY:10,RBY:5" does not become 15.
        const std::string code = item.substr(0, colon);
        for (const auto& given : c.items)
          if (given.code == code) return Error(code + " is given twice in --items");
        c.items.push_back({code, static_cast<int32_t>(n)});
        start = end + 1;
      }
    } else if (a[i - 1] == "--expires") {
      if (!ParseDate(v, c.expiresAt)) return Error("--expires takes a date YYYY-MM-DD, not " + v);
      // Today's date still passes, because ParseDate gives the last second of that day in UTC.
      if (c.expiresAt < Now()) return Error("--expires " + v + " is already past");
    } else if (a[i - 1] == "--uses") {
      if (!ParseCount(v, 0, INT64_MAX / 2, c.maxUses))
        return Error("--uses takes a count (0: no limit)");
    }
  }
  // Catches both a missing --items and an empty value, for which the loop above adds nothing.
  if (c.items.empty()) return Error("a coupon needs --items");
  if (!store.CreateCoupon(c, Now())) return Error("coupon " + c.code + " exists already");
  std::printf("coupon %s created (%zu item kinds, expires %s, uses %lld)\n", c.code.c_str(),
              c.items.size(), Date(c.expiresAt).c_str(), static_cast<long long>(c.maxUses));
  return 0;
}

// Leaves g untouched on failure. An amount of 0 is refused, as is one above INT32_MAX, although
// the parsed number is 64 bits wide.
bool ParseGift(const std::string& code, const std::string& amount, Gift& g) {
  int64_t n = 0;
  if (!IsGiftCode(code) || !ParseCount(amount, 1, INT32_MAX, n)) return false;
  g = {code, n};
  return true;
}

}  // namespace

const char* AdminUsage() {
  return "Admin commands (murkhold-server admin ...):\n"
         "  coupon-create CODE --items RBY:10,LEG:2 [--expires YYYY-MM-DD] [--uses N]\n"
         "                      items: RBY rubies, RAR/LEG/ANC/ART gear tickets; --uses 0 = no "
         "limit\n"
         "  coupons             list the coupons and their uses\n"
         "  gift NAME GOLD|RBY AMOUNT    put a gift in one player's postbox\n"
         "  gift-all GOLD|RBY AMOUNT     put a gift in every player's postbox\n"
         "  players [--limit N] [--offset N]   list players\n"
         "  ban NAME | unban NAME        close or reopen an account (banning signs it out)\n"
         "  board-reset BOARD            clear a board\n"
         "  migrate             bring the schema up to date and print its version\n";
}

// a[0] is the command and its arguments start at a[1], so the size tests below count the command's
// own word too.
int RunAdmin(Store& store, const std::vector<std::string>& a) {
  if (a.empty()) {
    std::fputs(AdminUsage(), stderr);
    return 2;
  }
  const std::string& cmd = a[0];
  if (cmd == "coupon-create") return CouponCreate(store, a);
  if (cmd == "coupons") {
    for (const auto& c : store.ListCoupons()) {
      // Rebuilds the CODE:COUNT list in the form --items takes, so a printed line can be reused
      // for a new coupon.
      std::string items;
      for (const auto& item : c.items)
        items += (items.empty() ? "" : ",") + item.code + ":" + std::to_string(item.count);
      std::printf("%-20s %-24s expires %-16s used %lld of %s\n", c.code.c_str(), items.c_str(),
                  Date(c.expiresAt).c_str(), static_cast<long long>(c.uses),
                  c.maxUses ? std::to_string(c.maxUses).c_str() : "unlimited");
    }
    return 0;
  }
  if (cmd == "gift") {
    Gift g;
    if (a.size() != 4 || !ParseGift(a[2], a[3], g))
      return Error("gift NAME GOLD|RBY AMOUNT (1 to 2147483647)");
    // Gifts are filed by account id, so the name is resolved first; an unknown one stops here with
    // nothing stored.
    auto account = store.FindAccount(a[1]);
    if (!account) return Error("no player named " + a[1]);
    store.AddGift(account->id, g, Now());
    std::printf("gift %s_%lld sent to %s\n", g.code.c_str(), static_cast<long long>(g.amount),
                account->name.c_str());
    return 0;
  }
  if (cmd == "gift-all") {
    Gift g;
    if (a.size() != 3 || !ParseGift(a[1], a[2], g))
      return Error("gift-all GOLD|RBY AMOUNT (1 to 2147483647)");
    const int64_t n = store.AddGiftToAll(g, Now());
    std::printf("gift %s_%lld sent to %lld players\n", g.code.c_str(),
                static_cast<long long>(g.amount), static_cast<long long>(n));
    return 0;
  }
  if (cmd == "players") {
    int64_t limit = 100, offset = 0;
    // Reads option and value in pairs. An unknown option and a value out of range both miss the
    // two continues and end in the same usage error.
    for (size_t i = 1; i + 1 < a.size(); i += 2) {
      if (a[i] == "--limit" && ParseCount(a[i + 1], 1, 100000, limit)) continue;
      if (a[i] == "--offset" && ParseCount(a[i + 1], 0, INT64_MAX / 2, offset)) continue;
      return Error("players [--limit N] [--offset N]");
    }
    // This total does not take limit and offset into account, so it can be larger than the number
    // of rows listed.
    std::printf("%lld players\n", static_cast<long long>(store.CountAccounts()));
    for (const auto& p : store.ListAccounts(limit, offset))
      std::printf("%8lld  %-14s since %s%s\n", static_cast<long long>(p.id), p.name.c_str(),
                  Date(p.createdAt).c_str(), p.banned ? "  BANNED" : "");
    return 0;
  }
  if (cmd == "ban" || cmd == "unban") {
    if (a.size() != 2) return Error(cmd + " NAME");
    // One branch serves both commands: the flag is true for ban and false for unban.
    if (!store.SetBanned(a[1], cmd == "ban")) return Error("no player named " + a[1]);
    std::printf("%s %s\n", a[1].c_str(), cmd == "ban" ? "banned" : "unbanned");
    return 0;
  }
  if (cmd == "board-reset") {
    if (a.size() != 2 || !IsKnownBoard(a[1])) return Error("board-reset BOARD (see /v1/boards)");
    std::printf("%lld scores removed from %s\n", static_cast<long long>(store.ResetBoard(a[1])),
                a[1].c_str());
    return 0;
  }
  if (cmd == "migrate") {
    std::printf("schema version %d (%s)\n", store.SchemaVersion(), store.Backend().c_str());
    return 0;
  }
  return Error("unknown command " + cmd);
}

}  // namespace mk::server
