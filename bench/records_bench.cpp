// Save and load of full records: serialize + encipher + store, and read + decipher + lay
// over the live record. The key derivation (1000 PBKDF2 rounds) runs once per record.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world.h"
#include "records/encryption.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk {
namespace {

// Fills a slot record and a common record with fixed, well-stocked contents and times saving,
// loading, JSON work and key derivation on them. Each record benchmark builds its own world, fills
// the record the world owns, and does its preparation before the timed loop. Later benchmarks
// split the slot's round trip into its parts, so their times can be set against the whole.
EquipInInven Gear(int32_t n) {
  EquipInInven e;
  // Every value comes from n, so the same n gives the same item on each run. The last argument is
  // 150 only when n % 12 is 10 or 11: n = 107 gives 11 and so 150, n = 100 gives 4 and so 0.
  e.SetItemDetails(EquipInInven::MakeEquipCode(n % 12, n % 6, n), n % 11, 12345 + n * 977LL, n % 2,
                   100 + n, n % 37, 60 + n, 1.5f * n, 0.3f * n, 12.25f, 0.1f + n, 7.0f,
                   (n + 1) % 37, (n + 2) % 37, (n + 3) % 37, (n + 4) % 37, n % 12 >= 10 ? 150 : 0);
  return e;
}

void FillSlot(QmkSlot& s) {
  s.LV = 87;
  s.XP = 1234567;
  s.HP = 98765;
  s.MP = 321.5f;
  s.STRENGTH = 180;
  s.DEXTERITY = 260;
  s.SKILL_LV.assign(20, 4);
  s.SELECTED_SKILL_IDX = {1, 2, 3, 4, 1};
  s.EQUIP_ATTR_LUCK = 123.4f;
  s.EQUIP_ATTR_CRITRATE = 56.7f;
  // The lists are appended to, not replaced, so the sizes of 12 and 35 hold only for a record
  // whose lists were empty.
  for (int32_t k = 0; k < 12; ++k) s.lstEquipInvenL.push_back(Gear(k));
  for (int32_t k = 0; k < 35; ++k) s.lstEquipInvenR.push_back(Gear(100 + k));
  s.Material.assign(6, 0);
  s.BOSS_HUNTER_QUEST = {1, 2, 3, 4, 5};
  s.WORLDMAP_UNLOCK = {true, true, false, false};
  s.SET_COUNT = {2, 0, 4, 0, 0, 1};
}

void FillCommon(QmkCommon& c) {
  c.GOLD = 987654321012;
  c.GEAR_TICKET.assign(6, 3);
  c.CHAR_LV = {87, 40, 12, 1};
  c.CHAR_XP = {0.25f, 0.5f, 0.125f, 0.0f};
  c.MURKHOLD_TIMERECORD.assign(50, 321);
  c.MURKHOLD_OPEN.assign(50, true);
  for (int32_t k = 0; k < 25; ++k) c.lstEquipSpace.push_back(Gear(200 + k));
  c.CHAR_NAME = "고양이 사냥꾼";
  c.SPECIALMASK.assign(16, 2);
  c.QUEST_LV.assign(20, 5);
  c.QUEST_VALUE.assign(20, 777);
  c.SKIN_FINISH_TIME = "2024-3-7 9:5";
}

// The world owns the records its callers take by reference, so it must outlive them. A fresh one
// per benchmark keeps one benchmark's contents out of the next.
std::unique_ptr<World> BenchWorld() {
  return std::make_unique<World>(WorldOptions{.dataDir = "/murkhold-bench",
                                              .deviceId = "bench-device",
                                              .seed = 1,
                                              .inMemoryPreferences = true});
}

void BM_SaveSlot(benchmark::State& state) {
  auto world = BenchWorld();
  QmkSlot& slot = world->Get<QmkSlot>();
  FillSlot(slot);
  for (auto _ : state) slot.Save();
  // The label is made after the loop, so this extra serialization is not timed.
  state.SetLabel(std::to_string(record_json::ToJson(slot).size()) + " bytes of JSON");
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

void BM_LoadSlot(benchmark::State& state) {
  auto world = BenchWorld();
  QmkSlot& slot = world->Get<QmkSlot>();
  FillSlot(slot);
  // One save before timing gives the loop a stored record to read.
  slot.Save();
  for (auto _ : state) {
    // The name is spelled with the digit zero in MURKH0LD; keep it exactly as it stands.
    slot.Load("MURKH0LD_SLOT_1");
    benchmark::DoNotOptimize(slot.LV);
  }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

void BM_SaveCommon(benchmark::State& state) {
  auto world = BenchWorld();
  QmkCommon& common = world->Get<QmkCommon>();
  FillCommon(common);
  for (auto _ : state) common.Save();
  state.SetLabel(std::to_string(record_json::ToJson(common).size()) + " bytes of JSON");
}
BENCHMARK(BM_SaveCommon)->Unit(benchmark::kMicrosecond);

void BM_LoadCommon(benchmark::State& state) {
  auto world = BenchWorld();
  QmkCommon& common = world->Get<QmkCommon>();
  FillCommon(common);
  common.Save();
  for (auto _ : state) {
    common.Load();
    benchmark::DoNotOptimize(common.GOLD);
  }
}
BENCHMARK(BM_LoadCommon)->Unit(benchmark::kMicrosecond);

// The parts on their own: JSON both ways, and the key derivation every save and load pays.
void BM_SlotJsonWrite(benchmark::State& state) {
  auto world = BenchWorld();
  QmkSlot& slot = world->Get<QmkSlot>();
  FillSlot(slot);
  for (auto _ : state) benchmark::DoNotOptimize(record_json::ToJson(slot));
}
BENCHMARK(BM_SlotJsonWrite)->Unit(benchmark::kMicrosecond);

void BM_SlotJsonRead(benchmark::State& state) {
  auto world = BenchWorld();
  QmkSlot& slot = world->Get<QmkSlot>();
  FillSlot(slot);
  std::string json = record_json::ToJson(slot);
  // One target serves all iterations, so from the second pass on the text is laid over a record
  // that is already filled.
  QmkSlotData target;
  for (auto _ : state) benchmark::DoNotOptimize(record_json::OverwriteFromJson(target, json));
}
BENCHMARK(BM_SlotJsonRead)->Unit(benchmark::kMicrosecond);

// Parses the same text as BM_SlotJsonRead but fills no record; the gap between the two is roughly
// the cost of laying the values over the fields.
void BM_SlotJsonParseOnly(benchmark::State& state) {
  auto world = BenchWorld();
  QmkSlot& slot = world->Get<QmkSlot>();
  FillSlot(slot);
  std::string json = record_json::ToJson(slot);
  for (auto _ : state) benchmark::DoNotOptimize(record_json::Parse(json));
}
BENCHMARK(BM_SlotJsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_DeriveKey(benchmark::State& state) {
  // A fixed IV makes each derivation work on the same input.
  Encryption::Iv iv{1, 2, 3, 4, 5, 6, 7, 8};
  for (auto _ : state) benchmark::DoNotOptimize(Encryption::DeriveKey("bench-device", iv));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mk
