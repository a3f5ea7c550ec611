#pragma once
// Everything the server keeps, behind one interface: accounts and their sign-in tokens, saved
// games, boards, achievements, gifts and coupons. Each operation is one transaction, so that
// several server processes can share one database and hold no state of their own.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mk::server {

struct Account {
  int64_t id = 0;
  std::string name;
  bool banned = false;
  int64_t createdAt = 0;
  std::string passwordHash;  // only filled by FindAccount
};

struct SavedFile {
  std::string name;
  std::string data;
  int64_t playedMs = 0;
  std::string description;
  int64_t revision = 0;  // 0: never written
  int64_t savedAt = 0;
};

struct SaveResult {
  bool written = false;  // false: the stored copy had the longer played time and stays
  SavedFile current;     // the copy kept (without its data)
};

// What the rankings show of an account, taken from its saved account record.
struct Profile {
  int32_t charIdx = 0;
  int32_t rankLv = 0;
  int32_t rankTier = 0;
  int32_t rankTime = 0;
  std::array<int32_t, 4> charLv{};
  std::string sign;
};

struct BoardEntry {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
};

struct RankRow {
  int64_t rank = 0;
  std::string name;
  Profile profile;
};

struct Gift {
  std::string code;  // "GOLD" or "RBY"
  int64_t amount = 0;
};

struct CouponItem {
  std::string code;  // "RBY", "RAR", "LEG", "ANC", "ART"
  int32_t count = 0;
};

enum class CouponOutcome { Granted, NotFound, Expired, UsedUp, AlreadyUsed };

struct CouponResult {
  CouponOutcome outcome = CouponOutcome::NotFound;
  std::vector<CouponItem> items;
};

struct CouponInfo {
  std::string code;
  std::vector<CouponItem> items;
  int64_t expiresAt = 0;  // 0: never
  int64_t maxUses = 0;
  int64_t uses = 0;
};

struct Achievement {
  std::string id;
  int32_t progress = 0;
  int64_t unlockedAt = 0;  // 0: not unlocked
};

class Store {
 public:
  virtual ~Store() = default;
  virtual std::string Backend() const = 0;
  virtual int SchemaVersion() = 0;
  virtual bool Healthy() = 0;

  // nullopt when the name (compared without case) is taken.
  virtual std::optional<int64_t> CreateAccount(const std::string& name, const std::string& hash,
                                               int64_t now) = 0;
  virtual std::optional<Account> FindAccount(const std::string& name) = 0;
  virtual std::vector<Account> ListAccounts(int64_t limit, int64_t offset) = 0;
  virtual int64_t CountAccounts() = 0;
  // false when no such account; banning also ends its sessions.
  virtual bool SetBanned(const std::string& name, bool banned) = 0;

  virtual void AddToken(const std::string& tokenHash, int64_t accountId, int64_t now,
                        int64_t expiresAt) = 0;
  // The account of a live token of an account that is not banned.
  virtual std::optional<Account> FindToken(const std::string& tokenHash, int64_t now) = 0;
  virtual void DeleteToken(const std::string& tokenHash) = 0;
  virtual int64_t DeleteExpiredTokens(int64_t now) = 0;

  virtual std::optional<SavedFile> GetSave(int64_t accountId, const std::string& file) = 0;
  virtual std::vector<SavedFile> ListSaves(int64_t accountId) = 0;
  // Writes when `baseRevision` is the stored revision (no conflict); on a conflict the copy
  // with the longer played time is kept. `profile`, when given, is updated in the same
  // transaction (an account record feeds the rankings and the level boards).
  virtual SaveResult PutSave(int64_t accountId, const SavedFile& file, int64_t baseRevision,
                             int64_t now, const std::optional<Profile>& profile) = 0;

  // Keeps the best score; returns it.
  virtual int64_t SubmitScore(const std::string& board, int64_t accountId, int64_t score,
                              int64_t now) = 0;
  virtual std::vector<BoardEntry> TopScores(const std::string& board, int64_t limit) = 0;
  virtual std::optional<BoardEntry> OwnRank(const std::string& board, int64_t accountId) = 0;
  virtual int64_t ResetBoard(const std::string& board) = 0;

  // Returns true when this call unlocked it (progress reached 100 for the first time).
  virtual bool ReportAchievement(int64_t accountId, const std::string& id, int32_t progress,
                                 int64_t now) = 0;
  virtual std::vector<Achievement> ListAchievements(int64_t accountId) = 0;

  virtual void AddGift(int64_t accountId, const Gift& gift, int64_t now) = 0;
  virtual int64_t AddGiftToAll(const Gift& gift, int64_t now) = 0;
  virtual std::vector<Gift> PendingGifts(int64_t accountId) = 0;
  // Marks every pending gift received and returns them; a gift is returned by one call only.
  virtual std::vector<Gift> ReceiveGifts(int64_t accountId, int64_t now) = 0;

  // false when the code exists.
  virtual bool CreateCoupon(const CouponInfo& coupon, int64_t now) = 0;
  virtual std::vector<CouponInfo> ListCoupons() = 0;
  virtual CouponResult RedeemCoupon(const std::string& code, int64_t accountId, int64_t now) = 0;

  // Exactly once per (account, key), for a client that asks again when an answer was lost: the
  // first call does the work and keeps its answer (a coupon's only when granted) for
  // kReplyKeepSeconds; a later call with that key gets the same answer and changes nothing.
  // A key first used for the other kind of request throws KeyReused.
  static constexpr int64_t kReplyKeepSeconds = 30 * 24 * 3600;
  struct KeyReused : std::runtime_error {
    KeyReused() : std::runtime_error("the key was used for another request") {}
  };
  virtual std::vector<Gift> ReceiveGiftsOnce(int64_t accountId, const std::string& key,
                                             int64_t now) = 0;
  virtual CouponResult RedeemCouponOnce(const std::string& code, int64_t accountId,
                                        const std::string& key, int64_t now) = 0;

  enum class Ranking { Level, Dungeon };
  virtual std::vector<RankRow> TopRanking(Ranking which, int64_t limit) = 0;
  virtual std::optional<RankRow> OwnRanking(Ranking which, int64_t accountId) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is the path of a
// SQLite file. Runs the migrations the database lacks.
std::unique_ptr<Store> OpenStore(const std::string& target, size_t connections);

// Boards fed from saved account records rather than posted by the game.
inline constexpr std::array<const char*, 6> kProfileBoards = {
    "board_best_level",   "board_level_cat",   "board_level_knight",
    "board_level_wizard", "board_level_noble", "board_dragon_slayer"};

}  // namespace mk::server
