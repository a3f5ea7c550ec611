#pragma once
// A stage whose bag, storage and equipped slots a test fills directly, with the inventory's icons
// rebuilt from them, and the sounds the stage played.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/widgets.h"
#include "field/field_part.h"
#include "gear/inventory_icons.h"
#include "gear/inventory_part.h"
#include "play/play_fixture.h"
#include "records/qm_const.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {

class InventoryTest : public PlayTest {
 protected:
  // Enters a stage with a level-50 knight, empty bag, storage and slots.
  InventoryPart& Enter(int32_t stage = 1) {
    ui_ = &EnterStage(stage);
    slot().LV = 50;
    slot().lstEquipInvenR.clear();
    common().lstEquipSpace.clear();
    slot().lstEquipInvenL.assign(12, EquipInInven{});
    for (auto& e : slot().lstEquipInvenL)
      e.SetItemDetails("empty", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Reload();
    return inv();
  }
  ScenePlayUI& ui() { return *ui_; }
  InventoryPart& inv() { return ui_->inventory(); }
  QmConstState& st() { return world().Get<QmConstState>(); }

  // The icons again from the records, as at stage start.
  void Reload() {
    inv().LoadInvenRGears();
    inv().LoadInvenLGears();
  }

  // A plain item: the code decides type and grade.
  static EquipInInven Item(const std::string& code, int32_t statValue = 10, float attr1 = 0,
                           int64_t price = 100, int32_t extra = 1, int32_t upgLv = 0) {
    EquipInInven e;
    const int32_t type = EquipInInven::CodeType(code);
    e.SetItemDetails(code, upgLv, price, QmConst::equipCorrectType[static_cast<size_t>(type)],
                     statValue, 1, extra, attr1, 0, 0, 0, 0, 0, 0, 0, 0, type >= 10 ? 120 : 0);
    return e;
  }
  // n distinct helmets in the bag.
  // A box dropped at the character's feet is picked up at once; this steps away before that.
  void StepAwayFromDrops() {
    if (SceneObject* c = ui_->field().character()) c->Translate({-40, 40, 0});
  }

  void FillBag(size_t n) {
    for (size_t i = 0; i < n; ++i)
      slot().lstEquipInvenR.push_back(Item("eq00001", 100 + static_cast<int32_t>(i)));
    Reload();
  }
  void FillStorage(size_t n) {
    for (size_t i = 0; i < n; ++i)
      common().lstEquipSpace.push_back(Item("eq10002", 200 + static_cast<int32_t>(i)));
    Reload();
  }
  // A touch on bag icon i / storage icon i.
  void TouchBag(size_t i) { inv().OnBagIconClick(*inv().bagIcons().at(i)); }
  void TouchStorage(size_t i) { inv().OnStorageIconClick(*inv().storageIcons().at(i)); }
  void Click(std::string_view name) { ui().OnClicked(name); }

  SilentAudio& audio() { return static_cast<SilentAudio&>(engine().audio()); }
  bool Played(const std::string& clip) {
    const auto clips = audio().PlayedClips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  bool PlayedAnyEquipSound() {
    for (const auto& c : audio().PlayedClips())
      if (c.starts_with("sfx_equip_")) return true;
    return false;
  }
  bool Visible(std::string_view name) { return harness->IsVisible(name); }

  ScenePlayUI* ui_ = nullptr;
};

}  // namespace mk::playtest
