#pragma once
// RecordRules: every change of the account record's counters that a rule defines — gold, rubies,
// totems, materials, gear tickets, the potion, the quest counters — in one place. The HUD, the
// town, the battle and the lobby call it; whatever shows a counter listens for its changes
// instead of being refreshed by each caller. One per World: world.Get<RecordRules>().
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mk {

class World;

enum class RecordCounter : uint8_t {
  Gold,
  Ruby,
  Mask,
  Key,
  Bone,
  SpecialMask,
  Material,
  GearTicket,
  Potion,
  Quest
};

struct RecordChange {
  RecordCounter counter;
  int32_t index = 0;   // which material, ticket, special mask or quest
  int64_t amount = 0;  // the amount added (after the ninth skin's rule for rubies)
  // A quest counter that reached its goal with this change.
  bool questGoalReached = false;
};

class RecordRules {
 public:
  using Listener = std::function<void(const RecordChange&)>;

  // Keeps its listener registered while it lives (and is harmless when the rules go first).
  class Listening {
   public:
    Listening() = default;
    Listening(Listening&& o) noexcept
        : list_(std::move(o.list_)), stop_(std::exchange(o.stop_, nullptr)) {}
    Listening& operator=(Listening&& o) noexcept;
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    ~Listening() { Stop(); }

   private:
    friend class RecordRules;
    void Stop();
    std::weak_ptr<void> list_;
    std::function<void()> stop_;
  };

  explicit RecordRules(World& world) : world_(world) {}
  RecordRules(const RecordRules&) = delete;
  RecordRules& operator=(const RecordRules&) = delete;

  [[nodiscard]] Listening Listen(Listener listener);

  // Gold earned or spent in play: a gain counts for the gold quest; the total stops at the ends
  // of its range.
  void AddGold(int64_t amount);
  // The ninth skin turns a single ruby into five about once in thirteen; the total wraps as the
  // tables expect.
  void AddRuby(int32_t amount);
  void AddMask(int32_t amount);
  void AddKey(int32_t amount);
  void AddBone(int32_t amount);
  // Indexed counters grow to hold the index; a negative index changes nothing.
  void AddSpecialMask(int32_t amount, int32_t maskIdx);
  void AddMaterial(int32_t amount, int32_t idx);
  void AddGearTicket(int32_t amount, int32_t idx);
  void AddPotion(int32_t amount);

  // Gifts (postbox receipts, coupons): no quest counts them, no skin rule applies, and each total
  // stops at the ends of its range.
  void GrantGold(int64_t amount);
  void GrantRuby(int64_t amount);
  void GrantGearTicket(int32_t amount, int32_t idx);

  // Adds to a quest counter; the gold quest counts gains only. The counter stops at the ends of
  // its range instead of wrapping into a value that never reaches a goal again.
  void AddQuestValue(int32_t quest, int64_t amount);

 private:
  void Tell(const RecordChange& change);
  // The plain rule of most counters: a wrapping add, then the listeners are told.
  void Add(int32_t& field, RecordCounter counter, int32_t amount, int32_t index = 0);

  using Listeners = std::vector<std::pair<uint64_t, Listener>>;

  World& world_;
  uint64_t nextId_ = 1;
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace mk
