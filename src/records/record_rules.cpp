/*
 * Applies counter changes to the World's QmkCommon record and then reports them to the registered
 * listeners. A change to an indexed counter first turns away a negative index and grows the list;
 * after the addition, Tell passes on the amount, so a listener that reads the record sees the new
 * total. The paths differ in arithmetic: Add wraps, while gold, the Grant functions and the quest
 * counters stop at the ends of their range. AddGold also feeds AddQuestValue, so one gain produces
 * two reports.
 */
#include "records/record_rules.h"

#include <algorithm>
#include <limits>

#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/world.h"
#include "records/balance.h"
#include "records/qmk_common.h"
#include "records/quest_ids.h"

namespace mk {

namespace {

constexpr int32_t kLuckySkin = 9;
constexpr size_t kStoredQuests = 20;

// The sum must already be 64-bit when it arrives: 2147483640 + 10 is 2147483650 here and comes
// back as 2147483647.
int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// With three entries and idx 5 the list grows to six, the new ones zero. The reference holds only
// until the list is resized again. Callers rule out a negative idx first, as the cast would turn
// it into a huge size_t.
int32_t& Grown(std::vector<int32_t>& counters, int32_t idx) {
  if (static_cast<size_t>(idx) >= counters.size()) counters.resize(static_cast<size_t>(idx) + 1);
  return counters[static_cast<size_t>(idx)];
}

}  // namespace

RecordRules::Listening& RecordRules::Listening::operator=(Listening&& o) noexcept {
  if (this != &o) {
    // The old registration has to end before stop_ is overwritten, or nothing could remove it any
    // more. The moved-from handle is left with an empty list_, so its own Stop does nothing.
    Stop();
    list_ = std::move(o.list_);
    stop_ = std::move(o.stop_);
  }
  return *this;
}

void RecordRules::Listening::Stop() {
  // stop_ holds a bare pointer to the list, so it may run only while the weak reference shows that
  // the list still exists.
  if (!list_.expired() && stop_) stop_();
  list_.reset();
  stop_ = nullptr;
}

RecordRules::Listening RecordRules::Listen(Listener listener) {
  const uint64_t id = nextId_++;
  listeners_->emplace_back(id, std::move(listener));
  Listening l;
  l.list_ = listeners_;
  Listeners* list = listeners_.get();
  // Entries are found by id, not position, because positions shift when an earlier listener
  // leaves.
  l.stop_ = [list, id] { std::erase_if(*list, [id](const auto& e) { return e.first == id; }); };
  return l;
}

void RecordRules::Tell(const RecordChange& change) {
  // A listener may start or stop listening while it is told.
  const Listeners listeners = *listeners_;
  // The copy fixes who hears this change: a listener added meanwhile waits for the next one, and
  // one removed meanwhile is still called.
  for (const auto& [id, listener] : listeners) listener(change);
}

void RecordRules::AddGold(int64_t amount) {
  QmkCommon& common = world_.Get<QmkCommon>();
  // The quest report goes out first, while GOLD still holds the old total.
  if (amount > 0) AddQuestValue(Quest::GoldFever, static_cast<int32_t>(amount));
  common.GOLD = SatAdd64(common.GOLD, amount);
  Tell({.counter = RecordCounter::Gold, .amount = amount});
}

void RecordRules::Add(int32_t& field, RecordCounter counter, int32_t amount, int32_t index) {
  // The field may lie inside a growable list, so it is finished with before Tell runs listeners
  // that could resize that list.
  field = WrapAdd(field, amount);
  Tell({.counter = counter, .index = index, .amount = amount});
}

void RecordRules::AddRuby(int32_t amount) {
  QmkCommon& common = world_.Get<QmkCommon>();
  if (amount == 1 && common.CURRENT_SKIN_IDX == kLuckySkin)
    amount = world_.random().RandInt(0, 13) == 5 ? 5 : 1;
  common.GEMSTONE = WrapAdd(common.GEMSTONE, amount);
  Tell({.counter = RecordCounter::Ruby, .amount = amount});
}

void RecordRules::AddMask(int32_t amount) {
  Add(world_.Get<QmkCommon>().MASK, RecordCounter::Mask, amount);
}

void RecordRules::AddKey(int32_t amount) {
  Add(world_.Get<QmkCommon>().KEY, RecordCounter::Key, amount);
}

void RecordRules::AddBone(int32_t amount) {
  Add(world_.Get<QmkCommon>().BONE, RecordCounter::Bone, amount);
}

void RecordRules::AddSpecialMask(int32_t amount, int32_t maskIdx) {
  if (maskIdx < 0) return;
  Add(Grown(world_.Get<QmkCommon>().SPECIALMASK, maskIdx), RecordCounter::SpecialMask, amount,
      maskIdx);
}

void RecordRules::AddMaterial(int32_t amount, int32_t idx) {
  if (idx < 0) return;
  Add(Grown(world_.Get<QmkCommon>().Material, idx), RecordCounter::Material, amount, idx);
}

void RecordRules::AddGearTicket(int32_t amount, int32_t idx) {
  if (idx < 0) return;
  Add(Grown(world_.Get<QmkCommon>().GEAR_TICKET, idx), RecordCounter::GearTicket, amount, idx);
}

void RecordRules::AddPotion(int32_t amount) {
  Add(world_.Get<QmkCommon>().POTION, RecordCounter::Potion, amount);
}

void RecordRules::GrantGold(int64_t amount) {
  QmkCommon& common = world_.Get<QmkCommon>();
  common.GOLD = SatAdd64(common.GOLD, amount);
  Tell({.counter = RecordCounter::Gold, .amount = amount});
}

void RecordRules::GrantRuby(int64_t amount) {
  QmkCommon& common = world_.Get<QmkCommon>();
  // Listeners are told the requested amount even when the total stopped short of it.
  common.GEMSTONE = Saturate32(int64_t{common.GEMSTONE} + amount);
  Tell({.counter = RecordCounter::Ruby, .amount = amount});
}

void RecordRules::GrantGearTicket(int32_t amount, int32_t idx) {
  if (idx < 0) return;
  int32_t& n = Grown(world_.Get<QmkCommon>().GEAR_TICKET, idx);
  n = Saturate32(int64_t{n} + amount);
  Tell({.counter = RecordCounter::GearTicket, .index = idx, .amount = amount});
}

void RecordRules::AddQuestValue(int32_t q, int64_t amount) {
  if (q < 0 || q >= Quest::kCount) return;
  if (q == Quest::GoldFever && amount <= 0) return;  // only gold gained counts
  QmkCommon& c = world_.Get<QmkCommon>();
  // Records from any source hold at least the twenty quest entries.
  if (c.QUEST_LV.size() < kStoredQuests) c.QUEST_LV.resize(kStoredQuests, 0);
  if (c.QUEST_VALUE.size() < kStoredQuests) c.QUEST_VALUE.resize(kStoredQuests, 0);
  const size_t i = static_cast<size_t>(q);
  c.QUEST_VALUE[i] = Saturate32(int64_t{c.QUEST_VALUE[i]} + amount);

  const int32_t lv = c.QUEST_LV[i];
  // The flag needs an exact hit: with a goal of 10, 9 + 1 sets it and a later 11 does not. The
  // level limits below clear it, but the change is still told.
  bool reached = c.QUEST_VALUE[i] == Balance::GetQuestMaxValueByIdx(q, lv);
  if ((q == Quest::HoningSteel || q == Quest::GoldFever) && lv > 6) reached = false;
  if (q == Quest::FruitsOfResearch && lv > 5) reached = false;
  Tell(
      {.counter = RecordCounter::Quest, .index = q, .amount = amount, .questGoalReached = reached});
}

}  // namespace mk
