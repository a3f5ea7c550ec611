#pragma once
// The town with gear put straight into the equipped places, and the gear work part at hand: what
// it said (toast keys, voices and sounds) and its panels.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/random.h"
#include "gear/gear_work_part.h"
#include "play/play_fixture.h"
#include "records/equip_in_inven.h"
#include "records/qm_const.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {

class GearWorkTest : public PlayTest {
 protected:
  void SetUp() override {
    ui = &EnterStage(0);
    slot().lstEquipInvenL.assign(12, Empty());
    audio().Clear();
  }

  static EquipInInven Empty() {
    EquipInInven e;
    e.SetItemDetails("empty", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return e;
  }

  // An item of a code with its core stat; the kind follows the type as at creation.
  static EquipInInven Item(std::string_view code, int32_t statValue = 100, int32_t upgLv = 0,
                           int32_t extra = 50) {
    EquipInInven e;
    const int32_t type = EquipInInven::CodeType(code);
    e.SetItemDetails(code, upgLv, 1000, QmConst::equipCorrectType[static_cast<size_t>(type)],
                     statValue, 0, extra, 0, 0, 0, 0, 0, 0, 0, 0, 0, type >= 10 ? 150 : 0);
    return e;
  }

  // Puts the item into its place and selects that place.
  EquipInInven& Wear(const EquipInInven& e) {
    slot().lstEquipInvenL[static_cast<size_t>(e.Type_)] = e;
    world().Get<QmConstState>().selectedInvenLIdx = e.Type_;
    return slot().lstEquipInvenL[static_cast<size_t>(e.Type_)];
  }
  EquipInInven& Worn(int32_t type) { return slot().lstEquipInvenL[static_cast<size_t>(type)]; }

  GearWorkPart& gw() { return ui->gearWork(); }
  SilentAudio& audio() { return dynamic_cast<SilentAudio&>(engine().audio()); }
  bool Played(std::string_view clip) {
    const auto clips = audio().PlayedClips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  std::string Label(std::string_view name) { return harness->LabelText(name); }
  bool Visible(std::string_view name) { return harness->IsVisible(name); }
  void SetMaterials(std::vector<int32_t> m) { common().Material = std::move(m); }

  ScenePlayUI* ui = nullptr;
};

}  // namespace mk::playtest
