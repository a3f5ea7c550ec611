// New gear: the record made from a rolled code, the boxes on the field and what opening one
// gives, the drop banner, and the bag's room.
#include <algorithm>
#include <array>
#include <string>

#include "engine/log.h"
#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_part.h"
#include "gear/inventory_icons.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

// Turns rolled equip codes into bag items, places and opens field boxes, and shows the drop
// banner. A won battle, the reward wheel or an opened box picks a code and passes it to
// AddEquipToInvenR, which checks the code and the bag's room, has MakeEquipRecord roll the values,
// then appends the record and its icon. The bag exists twice, as records in QmkSlot and as icons
// in lstEQItemR, and both must grow in the same order. The Armendis flag in QmConstState links two
// steps: DoBoxOpen reads it to choose a sword, and MakeEquipRecord clears it when it adds the
// bonus.
constexpr int32_t kBadgeInventory = static_cast<int32_t>(QmConst::NBUTTON_TYPE::INVENTORY);
constexpr int32_t kBadgeInventoryFull = static_cast<int32_t>(QmConst::NBUTTON_TYPE::INVENTORY_F);
constexpr size_t kBoxRed = 6;

// Gives -1 for a quest outside the list. That value matches no gear type, no grade and no grade
// minus one in the tests of MakeEquipRecord, so such a quest does not advance.
int32_t QuestLv(World& world, size_t q) {
  const auto& lv = world.Get<QmkCommon>().QUEST_LV;
  return q < lv.size() ? lv[q] : -1;
}

// The gear-type quest's level asks for one type each: 0-10, 1-11, 2-6, 3-5, 4-9, 5-8.
bool TypeQuestWants(int32_t questLv, int32_t type) {
  // Level 2 wants type 6, for example. The range test comes first, so -1 or a level of 6 and above
  // never indexes the table.
  static constexpr std::array<int32_t, 6> kTypeOfLevel = {10, 11, 6, 5, 9, 8};
  return questLv >= 0 && questLv < 6 && kTypeOfLevel[static_cast<size_t>(questLv)] == type;
}

}  // namespace

bool InventoryPart::IsInventoryFull() {
  return lstEQItemR.size() > static_cast<size_t>(kBagLimit - 1);
}

// n is the count before the new item goes in. At 35 the item is refused; at 34 it is accepted as
// the last one, and the player hears and sees that the bag is now full. Callers must stop on false
// and must not have changed anything yet.
bool InventoryPart::CheckBagRoom(size_t n) {
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  if (n >= static_cast<size_t>(kBagLimit)) {
    Toast("TogglePanelToast_NoSpacePouch", 1.5f);
    sfx.Play_VOICE(VOICE::NO_MORE_SPACE);
    return false;
  }
  if (n == static_cast<size_t>(kBagLimit - 1)) {
    sfx.Play_VOICE(VOICE::INVENTORY_IS_FULL);
    Toast("TogglePanelToast_NoSpacePouch", 1.5f);
    ui.frame().SwitchNButton(kBadgeInventoryFull, true);
  }
  return true;
}

// Call this after a removal. CheckBagRoom lights the badge for the item that takes the bag from 34
// to 35, so 34 or fewer means there is room again.
void InventoryPart::SetFullBadgeOffIfRoom() {
  if (lstEQItemR.size() <= static_cast<size_t>(kBagLimit - 1))
    ui.frame().SwitchNButton(kBadgeInventoryFull, false);
}

// reqLv works both ways: a caller passes a fixed required level or 0, and gets back the level the
// item received. The call is not free of side effects: it advances quests, draws random numbers
// and uses up the Armendis flag, so call it once per item and only when the item will be kept.
EquipInInven InventoryPart::MakeEquipRecord(const std::string& equipCode, int32_t upgLv,
                                            int32_t& reqLv) {
  World& w = world();
  Random& rnd = w.random();
  QmkSlot& slot = w.Get<QmkSlot>();
  QmConstState& st = w.Get<QmConstState>();
  RecordRules& rules = ui.rules();
  const int32_t t = EquipInInven::CodeType(equipCode);
  const int32_t G = EquipInInven::CodeGrade(equipCode);
  const size_t g = static_cast<size_t>(G);

  // Priced from the level the caller passed, before a 0 is replaced further down. Moving this line
  // below that step would change the price of every item made with 0.
  const int64_t price = Balance::GetGold_Sell(w, reqLv, upgLv, G);

  if (TypeQuestWants(QuestLv(w, Quest::StockTheArmory), t))
    rules.AddQuestValue(Quest::StockTheArmory, 1);
  if (G == QuestLv(w, Quest::GearCollector)) rules.AddQuestValue(Quest::GearCollector, 1);

  int32_t level = slot.LV;
  // Grade 3 and up has a chance of 1 in 8 to ask for 5 or 6 levels more than the character has: at
  // level 50 that gives 55 or 56. The result is capped at 99 and used only when the caller passed
  // 0.
  if (G >= 3 && rnd.RandInt(0, 8) == 0) level = WrapAdd(level, rnd.RandInt(5, 7));
  if (reqLv == 0) reqLv = std::min(level, 99);
  const int32_t R = std::min(reqLv, 100);

  // Types 10 and 11 share row 0 of the drop tables, and the others sit one row below their number,
  // so type 0 reads row 1 and type 9 reads row 10.
  const size_t row = t >= 10 ? 0 : static_cast<size_t>(t) + 1;
  int32_t core = FloatToInt32(
      Balance::GetSuitableValueII(static_cast<float>(QmConst::STAT_DROP_BEGIN[row][g]),
                                  static_cast<float>(QmConst::STAT_DROP_END[row][g]), R));
  // A core value of 200 ends up between about 270 and 310 here.
  if (QmConst::IsUltEqCode(equipCode))
    core = FloatToInt32(static_cast<float>(core) * rnd.RandFloat(1.35f, 1.55f));
  const int32_t kind = QmConst::equipCorrectType[static_cast<size_t>(t)];

  // The order of this list matters: the item takes its attributes from the front, as many as its
  // grade, so a grade 2 item gets entries 0 and 1.
  std::array<int32_t, 30> list = Balance::GetRandomUnique(w, 0, 30);
  const int32_t wide = rnd.RandInt(0, 10);
  const int32_t s = ui.current_stage_idx;
  const int32_t h = slot.CURRENT_DIFF_HUNTER;
  // Late stages raise the upper bound of the draw for types 8 and up in 7 of 10 cases. Types 10
  // and 11 can then draw once more with a still higher bound, which replaces the list made here.
  if (t >= 8 && wide <= 6 && ((s <= 5 && h >= 5) || s >= 10))
    list = Balance::GetRandomUnique(w, 0, 33);
  if (t >= 10 && wide <= 8 && ((s == 7 && h >= 4) || s >= 10))
    list = Balance::GetRandomUnique(w, 0, 34);
  if (s == 6 || (s == 7 && h >= 4) || s >= 10) {
    // A chance of 35 in 100 to plant a special attribute for types 5, 6 and 7. The place is drawn
    // from 0 to 4 regardless of grade, so a grade 2 item shows it only when the place is 0 or 1.
    if (rnd.RandInt(0, 100) <= 34) {
      const size_t pos = static_cast<size_t>(rnd.RandInt(0, 5));
      if (t == 5) list[pos] = 34;
      if (t == 6) list[pos] = 36;
      if (t == 7) list[pos] = 35;
    }
  }

  if (st.Armendis) {
    // Cleared at once so that the bonus goes to a single item; the next box then takes the normal
    // path in DoBoxOpen.
    st.Armendis = false;
    const int32_t bonus = rnd.RandInt(135, 255);
    if (std::none_of(list.begin(), list.end(), [](int32_t a) { return a < 4; }))
      list[0] = rnd.RandInt(0, 4);
    // This write goes to place 1 or 2 and the next one to place 3 or 4, so neither can overwrite
    // the other and both stay within the five places an item can show.
    list[rnd.RandInt(0, 2) == 0 ? 1 : 2] = rnd.RandInt(30, 33);
    const size_t at = rnd.RandInt(0, 2) == 0 ? 3 : 4;
    list[at] = rnd.RandInt(0, 2) == 0 ? 33 : 34;
    core = WrapAdd(core, bonus);
  }

  // Counted over the whole list, not only the attributes the item receives.
  if (G >= 1 && G <= 5) {
    // The quest level counts from 0 and grades from 1 here, so level 2 is served by grade 3, and
    // each hit adds 3. EchoOfTheEarth can score several times from one list, since 30, 31 and 32
    // are separate entries.
    for (int32_t a : list) {
      if (a == 33 && QuestLv(w, Quest::ThirstForBlood) == G - 1)
        rules.AddQuestValue(Quest::ThirstForBlood, G);
      if (a >= 30 && a <= 32 && QuestLv(w, Quest::EchoOfTheEarth) == G - 1)
        rules.AddQuestValue(Quest::EchoOfTheEarth, G);
    }
  }

  std::array<int32_t, 5> types{};
  std::array<float, 5> values{};
  // Grade 0 gets no attributes; the unused places keep type 0 and value 0.
  for (size_t k = 0; k < static_cast<size_t>(std::min(G, 5)); ++k) {
    const int32_t a = list[k];
    const size_t ai = static_cast<size_t>(a);
    const float from = QmConst::ATTR_DROP_BEGIN[ai][g];
    const float to = QmConst::ATTR_DROP_END[ai][g];
    types[k] = a;
    // Attributes 0 to 3 are scaled with R, the required level capped at 100. The others are a
    // plain draw between the grade's bounds, whatever the level.
    values[k] = a <= 3 ? Balance::GetSuitableValue(w, from, to, R) : rnd.RandFloat(from, to + 1);
  }
  const int32_t atkSpd = kind == 0 ? Balance::Get_AtkSpd_ByGearClass(w, G) : 0;

  EquipInInven item;
  item.SetItemDetails(equipCode, {.upgLv = upgLv,
                                  .price = price,
                                  .statType = kind,
                                  .statValue = core,
                                  .extra = reqLv,
                                  .atkSpd = atkSpd,
                                  .attrTypes = types,
                                  .attrValues = values});
  return item;
}

void InventoryPart::AddEquipToInvenR(const std::string& equipCode, int32_t upgLv, int32_t extra) {
  const int32_t t = EquipInInven::CodeType(equipCode);
  const int32_t G = EquipInInven::CodeGrade(equipCode);
  // Only gear of the drop tables can be made here; anything else would read past them.
  if (equipCode.size() != 7 || !equipCode.starts_with("eq") || t < 0 || t > 11 || G < 0 || G > 5) {
    world().log().Warning("gear: no item can be made from code \"" + equipCode + "\"");
    return;
  }
  // Room is checked before the record is made, because MakeEquipRecord already counts quests and
  // clears the Armendis flag. A refused item must do neither.
  if (!CheckBagRoom(lstEQItemR.size())) return;
  int32_t reqLv = extra;
  const EquipInInven item = MakeEquipRecord(equipCode, upgLv, reqLv);
  world().Get<QmkSlot>().lstEquipInvenR.push_back(item);
  NewIcon(false, item);
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  RefreshCounts();
}

// ---- icons --------------------------------------------------------------------------------

EQItem& InventoryPart::NewIcon(bool storage, const EquipInInven& item) {
  // Appends the icon at the end of its list but leaves the record lists alone. The caller must
  // have the record at the same position, or later removals by index would hit the wrong item.
  SceneObject& grid = storage ? *uiGridInvenCommon : *uiGridInvenR;
  SceneObject& o = scene().Instantiate(storage ? *goEquipIconCommon : *goEquipIcon, &grid);
  EQItem& icon = *o.GetComponent<EQItem>();
  icon.storage = storage;
  icon.SetItemDetails(item);
  (storage ? lstEQItemCommon : lstEQItemR).push_back(&icon);
  return icon;
}

// The pointer stays in its icon list, so the caller must erase or clear it as well.
void InventoryPart::DestroyIcon(EQItem* icon) { icon->object().Destroy(); }

void InventoryPart::LoadInvenRGears() {
  // Rebuilds both grids, bag and storage, from the saved records. The old icons go first;
  // otherwise each item would appear twice and the positions would no longer match.
  for (EQItem* icon : lstEQItemR) DestroyIcon(icon);
  for (EQItem* icon : lstEQItemCommon) DestroyIcon(icon);
  lstEQItemR.clear();
  lstEQItemCommon.clear();
  for (const EquipInInven& item : world().Get<QmkSlot>().lstEquipInvenR) NewIcon(false, item);
  for (const EquipInInven& item : world().Get<QmkCommon>().lstEquipSpace) NewIcon(true, item);
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  uiGridInvenCommon->GetComponent<Grid>()->Reposition();
  RefreshCounts();
}

// ---- drops and picks ----------------------------------------------------------------------

void InventoryPart::DropGear(int32_t mobLv, int32_t boxClass, bool isBoss) {
  World& w = world();
  std::string code;
  // Holds for tiers 4, 9, 14 and so on. The set piece is certain then, while the normal roll can
  // end in "-1", meaning no drop.
  if (isBoss && w.Get<QmkCommon>().WORLDRANK_TIER % 5 == 4) {
    const size_t set = static_cast<size_t>(w.random().RandInt(0, 6));
    const size_t piece = static_cast<size_t>(w.random().RandInt(0, 8));
    code = std::string(QmConst::SET_EQCODE[set][piece]);
  } else {
    code = Balance::DropGear(w, mobLv, boxClass, false);
  }
  // The two Armendis swords drop only in their dungeon.
  if (ui.current_stage_idx != kArmendisStage) {
    if (code == "eqa5004") code = "eqa5006";
    if (code == "eqa5005") code = "eqa5007";
  }
  // With a full bag the drop is passed over without a message, as this test comes before the one
  // in CheckBagRoom that would show a toast.
  if (code == "-1" || IsInventoryFull()) return;
  AddEquipToInvenR(code, 0, 0);
  ui.frame().SwitchNButton(kBadgeInventory, true);
}

void InventoryPart::DoPick(int32_t idx, int32_t reqLv) {
  const std::string code = Balance::PickGear(world(), idx, true);
  AddEquipToInvenR(code, 0, reqLv);
  ui.frame().SwitchNButton(kBadgeInventory, true);
  DropAnItem(code);
}

void InventoryPart::DropAnItem(const std::string& equipCode) {
  goDropItem->SetActive(true);
  const int32_t t = EquipInInven::CodeType(equipCode);
  const int32_t g = EquipInInven::CodeGrade(equipCode);
  DrawGearIcon(sprDropItemIcon, sprDropItemClass, nullptr, equipCode, t, g, 0);
  // The grade is tested before it indexes the colour table, since this method does not check the
  // code it is given.
  const std::string_view colour =
      g >= 0 && g < 7 ? QmConst::EquipClassColor[static_cast<size_t>(g)] : "";
  lblDropItemName->SetText(std::string(colour) + QmConst::ItemNamesLocalize(world(), equipCode));
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::BUTTON_NORMAL);
  // Every banner starts its own hide: quick drops show the latest and go with the first's timer.
  ui.Delay(1.5, [this] { goDropItem->SetActive(false); });
}

// ---- boxes --------------------------------------------------------------------------------

void InventoryPart::SpawnBox(int32_t templateIdx, float x, float y, float z) {
  if (templateIdx < 0 || templateIdx >= static_cast<int32_t>(goEquipBox.size())) return;
  scene().Instantiate(*goEquipBox[static_cast<size_t>(templateIdx)], Vec3{x, y, z});
}

void InventoryPart::CreateEquipBox(int32_t boxClass, bool isHunterReward) {
  Random& rnd = world().random();
  if (isHunterReward) {
    for (int i = 0; i < 7; ++i) {
      const int32_t r = rnd.RandInt(0, 100);
      // Of 100 draws, 80 give template 1, 12 give 2, 5 give 3 and 3 give 4; a draw of 93 gives
      // template 3. The seven boxes stand in a row from x 11 to 14, and boxClass plays no part.
      const int32_t kind = r < 80 ? 1 : r < 92 ? 2 : r < 97 ? 3 : 4;
      SpawnBox(kind, 11.0f + 0.5f * static_cast<float>(i), -9, 0);
    }
    return;
  }
  // The box lands a quarter unit to the left or right of the character and a little above; without
  // a character the offsets count from the origin.
  const float dx = rnd.RandInt(0, 2) == 0 ? 0.25f : -0.25f;
  Vec3 at{};
  if (SceneObject* ch = ui.field().character()) at = ch->position();
  SpawnBox(boxClass, at.x + dx, at.y + 0.4f, at.z);
}

void InventoryPart::CreateEquipBoxByHunt(int32_t boxClass) { CreateEquipBox(boxClass, false); }

void InventoryPart::CreateEquipBoxArmendis() {
  const size_t pos = static_cast<size_t>(std::clamp(ui.lastBossPos, 0, 3));
  const Vec3 at = ui.vtStartPos[pos];
  SpawnBox(5, at.x, at.y, at.z);
}

// True means the object was a box, not that it opened: a box refused for a full bag also returns
// true and stays on the field. The position in kNames doubles as the index for DoBoxOpen, so the
// names must keep the order of the templates.
bool InventoryPart::TouchEquipBox(SceneObject& box) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "Box1(Clone)", "Box2(Clone)", "Box3(Clone)",  "Box4(Clone)",
      "Box5(Clone)", "Box6(Clone)", "BoxRed(Clone)"};
  const auto it = std::find(kNames.begin(), kNames.end(), box.name());
  if (it == kNames.end()) return false;
  // A box already opened this frame is on its way out.
  if (box.pendingDestroy()) return true;
  const size_t idx = static_cast<size_t>(it - kNames.begin());
  if (idx != kBoxRed && IsInventoryFull()) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::INVENTORY_IS_FULL);
    Toast("TogglePanelToast_FullInventory", 1.5f);
    return true;
  }
  DoBoxOpen(static_cast<int32_t>(idx));
  box.Destroy();
  return true;
}

void InventoryPart::DoBoxOpen(int32_t boxIdx) {
  World& w = world();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  std::string code;
  if (w.Get<QmConstState>().Armendis) {
    code = w.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX < 2 ? "eqa5004" : "eqa5005";
  } else if (boxIdx > 5) {
    QmkSlot& slot = w.Get<QmkSlot>();
    if (goBoxHealFX) scene().Instantiate(*goBoxHealFX, Vec3{0, 0, 0}, goBoxHealFXParent);
    sfx.Play_SFX(SFX::SLIDE_WOODSHORT);
    const int64_t hpMax = slot.HPMAX_FINAL();
    const int64_t mpMax = slot.MPMAX_FINAL();
    // A tenth of the maximum in whole numbers, capped at the maximum: with 1234 the gain is 123.
    slot.HP = std::min(WrapAdd64(slot.HP, hpMax / 10), hpMax);
    slot.MP = std::min(slot.MP + static_cast<float>(mpMax / 10), static_cast<float>(mpMax));
    ui.frame().UpdateHudBars();
    // A maximum of 0 gives a share of 0 instead of a division by zero. With a maximum of 1000,
    // healing from 40 to 140 keeps the blood effect on, and from 60 to 160 turns it off.
    const float share = hpMax > 0 ? static_cast<float>(slot.HP) / static_cast<float>(hpMax) : 0.0f;
    ui.frame().EnableBloodSplatter(share <= 0.15f);
    // Healing ends here, because there is no code to put in the bag or on the banner.
    return;
  } else {
    code = Balance::PickGear(w, boxIdx, true);
  }
  AddEquipToInvenR(code, 0, 0);
  ui.frame().SwitchNButton(kBadgeInventory, true);
  sfx.Play_SFX(SFX::SLIDE_WOODSHORT);
  DropAnItem(code);
}

}  // namespace mk
