// Every saved field at the smallest and the largest value of its type, stored and loaded, then
// a stage start and a battle: nothing may overflow, hang or crash (run under the sanitizers, a
// signed overflow or a bad index stops the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "field/battle_part.h"
#include "play/play_fixture.h"
#include "records/equip_in_inven.h"
#include "records/qm_const.h"

namespace mk::playtest {
namespace {

// Sets saved field number `target` (gear lists count once per gear field) to an extreme; with
// target -1 it only counts the fields.
class Extreme {
 public:
  Extreme(int target, bool max) : target_(target), max_(max) {}
  int count() const { return n_; }
  const std::string& name() const { return name_; }

  template <class T>
  void operator()(const char* field, T& v) {
    if (Hit(field)) Set(v);
  }
  template <class T>
  void operator()(const char* field, std::vector<T>& v) {
    if (!Hit(field)) return;
    for (auto&& e : v) {
      if constexpr (std::is_same_v<T, bool>) {
        e = max_;
      } else {
        Set(e);
      }
    }
  }
  void operator()(const char* field, std::vector<EquipInInven>& list) {
    Extreme counter(-1, max_);
    EquipInInven probe;
    probe.VisitFields(counter);
    if (target_ >= n_ && target_ < n_ + counter.count()) {
      for (EquipInInven& item : list) {
        Extreme inner(target_ - n_, max_);
        item.VisitFields(inner);
        name_ = std::string(field) + "[]." + inner.name();
      }
    }
    n_ += counter.count();
  }

 private:
  bool Hit(const char* field) {
    if (n_++ != target_) return false;
    name_ = field;
    return true;
  }
  template <class T>
  void Set(T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      v.clear();
      if (max_)
        for (int k = 0; k < 2000; ++k) v += "고";
    } else if constexpr (std::is_same_v<T, bool>) {
      v = max_;
    } else {
      v = max_ ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
    }
  }

  int target_;
  bool max_;
  int n_ = 0;
  std::string name_;
};

class ExtremeValuesTest : public PlayTest {
 protected:
  // A played knight with three pieces of gear in the bag and the storage.
  void FreshRecords() {
    slot().data() = QmkSlotData{};
    slot().ApplyLoadDefaults("MURKH0LD_SLOT_2");
    slot().LV = 20;
    slot().HP = 500;
    slot().lstEquipInvenR.resize(3);
    common().data() = QmkCommonData{};
    common().ApplyMigrations();
    common().lstEquipSpace.resize(3);
  }

  // Stores the extreme, starts the stage on it and fights a round of everything a battle does.
  void Play(bool inSlot, int target, bool max) {
    FreshRecords();
    Extreme e(target, max);
    if (inSlot) {
      slot().VisitFields(e);
    } else {
      common().VisitFields(e);
    }
    SCOPED_TRACE((inSlot ? "QmkSlot." : "QmkCommon.") + e.name() + (max ? " max" : " min"));
    slot().Save();
    common().Save();
    ScenePlayUI& ui = EnterStage(1, 0, 1);
    BattlePart& battle = ui.battle();
    battle.UpdateBattleUI(false, 0);
    // The battle set-up rewrites the monster's fields: the extreme goes back in after it.
    Extreme again(target, max);
    if (inSlot) {
      slot().VisitFields(again);
    } else {
      common().VisitFields(again);
    }
    battle.TogglePanelBattle(true, false);
    ui.isBattleOver = false;
    battle.BattleMonsterAttack();
    battle.BattlePlayerAttack();
    for (auto code : {QmConst::SKILL_CODE::BLUE1, QmConst::SKILL_CODE::GREEN2,
                      QmConst::SKILL_CODE::PURPLE3, QmConst::SKILL_CODE::RED4})
      battle.BattlePlayerSkill(static_cast<int32_t>(code));
    for (int32_t g = 0; g < 4; ++g) battle.CastSkill(g);
    battle.UsePotion();
    harness->Wait(0.5);  // gauges, mana and the upkeep tick on the extreme
    if (!ui.isBattleOver) battle.BattleGiveup();
    harness->Frames(2);
  }
};

// The sweep in chunks of fields, so that the chunks run side by side.
struct Chunk {
  bool inSlot;
  int first, last;  // field numbers, last excluded
  friend void PrintTo(const Chunk& c, std::ostream* out) {
    *out << (c.inSlot ? "QmkSlot" : "QmkCommon") << " fields " << c.first << ".." << c.last - 1;
  }
};

std::vector<Chunk> Chunks() {
  constexpr int kFieldsPerChunk = 16;
  std::vector<Chunk> chunks;
  for (bool inSlot : {true, false}) {
    Extreme counter(-1, false);
    if (inSlot) {
      QmkSlotData data;
      data.VisitFields(counter);
    } else {
      QmkCommonData data;
      data.VisitFields(counter);
    }
    for (int first = 0; first < counter.count(); first += kFieldsPerChunk)
      chunks.push_back({inSlot, first, std::min(first + kFieldsPerChunk, counter.count())});
  }
  return chunks;
}

class ExtremeValuesSweep : public ExtremeValuesTest, public ::testing::WithParamInterface<Chunk> {};

TEST_P(ExtremeValuesSweep, EveryFieldAtItsExtremes) {
  const Chunk& c = GetParam();
  for (int target = c.first; target < c.last; ++target)
    for (bool max : {false, true}) Play(c.inSlot, target, max);
}

INSTANTIATE_TEST_SUITE_P(Fields, ExtremeValuesSweep, ::testing::ValuesIn(Chunks()),
                         [](const ::testing::TestParamInfo<Chunk>& p) {
                           return std::string(p.param.inSlot ? "QmkSlot" : "QmkCommon") + "_" +
                                  std::to_string(p.param.first) + "_" +
                                  std::to_string(p.param.last);
                         });

}  // namespace
}  // namespace mk::playtest
