// The character's trigger dispatch: what each named map object does when the character walks in.
#include <string>
#include <string_view>

#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "field/field_part.h"
#include "field/map_triggers.h"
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
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"
#include "town/town_part.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

// "Box3(Clone)" -> 3 (1..6); 7 for the red box; 0 for anything else.
int32_t BoxNumber(std::string_view name) {
  // The suffix separates a spawned copy from its template: "Box3(Clone)" leaves the base "Box3",
  // while a plain "Box3" returns 0.
  constexpr std::string_view kSuffix = "(Clone)";
  if (!name.ends_with(kSuffix)) return 0;
  const std::string_view base = name.substr(0, name.size() - kSuffix.size());
  if (base == "BoxRed") return 7;
  // Testing the length first keeps base[3] in range and rejects longer numbers: "Box10(Clone)" has
  // a five-character base and gives 0.
  if (base.size() == 4 && base.starts_with("Box") && base[3] >= '1' && base[3] <= '6')
    return base[3] - '0';
  return 0;
}

}  // namespace

// The town's people: the trigger a map names, and what walking into it does. Those that open a
// panel play the panel's slide sound first.
std::span<const FieldPart::NpcRow> FieldPart::NpcRows() {
  // The table is static, so the returned span stays valid after the call. The lambdas capture
  // nothing and get their FieldPart as an argument, which lets one table serve every instance.
  static constexpr NpcRow kRows[] = {
      {"NPC WorldMap", true, [](FieldPart& f) { f.TogglePanelWorldMap(true); }},
      {"NPC Hunter", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCHunter(true, 0); }},
      {"NPC Exchange", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCExchange(true); }},
      {"NPC Synthesis", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCSynthesis(true); }},
      {"NPC Assassin", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCAssassin(true, ""); }},
      {"NPC Murkhold", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCMurkhold(true); }},
      {"NPC Noble", true, [](FieldPart& f) { f.ui.town().TogglePanelWorldBoss(true); }},
      {"NPC Potion", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCPotion(true); }},
      {"NPC Wheel", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCWheel(true); }},
      {"NPC Artisan", true, [](FieldPart& f) { f.ui.town().TogglePanelNPCArtisan(true); }},
      {"NPC Skill", true, [](FieldPart& f) { f.ui.town().TogglePanelDonation(true); }},
      {"NPC Weapon", true, [](FieldPart& f) { f.TogglePanelNPCWeapon(true); }},
      {"NPC Tutorial", true, [](FieldPart& f) { f.TogglePanelNPCTutorial(true, ""); }},
      {"NPC Storage", false,
       [](FieldPart& f) {
         // Raised first, so the flag is already set while TogglePanelInventoryStorage runs.
         f.consts_->IsSharedStorage = true;
         ScenePlaySFX::Of(f.scene()).Play_VOICE(VOICE::NO_PROBLEM);
         f.ui.inventory().TogglePanelInventoryStorage(true);
       }},
      {"NPC Maze", false,
       [](FieldPart& f) {
         // This row opens no panel: a character at kMazeLv or above leaves for the maze, and a
         // lower one gets a voice and a toast.
         if (f.slot_->LV >= kMazeLv) {
           f.world().Get<QmSceneManager>().LoadSceneStage(kMazeStage, false);
           return;
         }
         ScenePlaySFX::Of(f.scene()).Play_VOICE(VOICE::NEGATIVE_F);
         f.Toast("TogglePanelToast_Lv50", 1.5f);
       }},
  };
  return kRows;
}

// Names are tried from the exact to the general: box copies, then the crystal copy, then whatever
// ParseTriggerName recognises. A box that TouchEquipBox turns down does not stop the search; it
// falls through to the later tests, and a name the parser does not know ends the call with no
// effect.
void FieldPart::OnFieldTriggerEnter(SceneObject& other) {
  const std::string& name = other.name();
  World& w = world();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  QmkSlot& slot = *slot_;
  QmConstState& consts = *consts_;
  QmSceneManager& scenes = w.Get<QmSceneManager>();
  auto refuse = [&](bool voice, std::string_view key) {
    if (voice) sfx.Play_VOICE(VOICE::NEGATIVE_F);
    Toast(key, 1.5f);
  };

  // Spawned boxes are copies of their templates; the bag decides whether one opens.
  if (BoxNumber(name) && ui.inventory().TouchEquipBox(other)) return;
  if (name == "Crystal(Clone)") {
    scenes.LoadSceneStage(kCrystalStage, false);
    return;
  }

  const std::optional<TriggerName> trigger = ParseTriggerName(name);
  if (!trigger) return;
  TownPart& town = ui.town();
  switch (trigger->kind) {
    case TriggerKind::Npc:
      for (const NpcRow& npc : NpcRows()) {
        // For an Npc trigger the number is an index into kNpcTriggerNames, not a row of this
        // table. Comparing the names lets the two lists stand in different orders, and a name
        // without a row reaches the return after the loop and does nothing.
        if (npc.trigger != kNpcTriggerNames[static_cast<size_t>(trigger->number)]) continue;
        if (npc.slideSound) sfx.Play_SFX(SFX::SLIDE_WOODSHORT);
        npc.open(*this);
        return;
      }
      return;
    case TriggerKind::Area:
      if (trigger->number <= 4) {
        // Areas are numbered from 1 in the trigger but passed on from 0, so area 4 checks index 3.
        CheckTutorialArea(trigger->number - 1);
      } else if (trigger->number == 5) {
        if (slot.LV >= kAct2Lv) {
          sfx.Play_SFX(SFX::EQUIP_GENERAL);
          // The act-2 panel is shared with the portal, and SelectAct2Diff picks the stage by this
          // flag. Clearing it here keeps an earlier portal visit from sending the player to
          // kPortalStage.
          consts.IsPortal = false;
          TogglePanelAct2Diff(true);
        } else {
          refuse(true, "TogglePanelToast_Act2_LvL100");
        }
      } else {
        sfx.Play_SFX(SFX::EQUIP_GENERAL);
        town.TogglePanelArmendis(true);
      }
      return;
    case TriggerKind::Portal:
      if (slot.LV >= kPortalLv) {
        sfx.Play_SFX(SFX::EQUIP_GENERAL);
        TogglePanelAct2Diff(true);
        // Setting the flag after opening the panel is still in time, because SelectAct2Diff reads
        // it when a difficulty is tapped.
        consts.IsPortal = true;
      } else {
        refuse(false, "TogglePanelToast_PortalLvL250");
      }
      return;
    case TriggerKind::Gate:
      // Recorded before the load because BuildField hands PREV_STAGE_IDX to StageStartPoint:
      // taking gate 5 while CURRENT_STAGE_IDX is 2 makes the new field look up the start of stage
      // 5 after stage 2.
      prefs_->PREV_STAGE_IDX = prefs_->CURRENT_STAGE_IDX;
      scenes.LoadSceneStage(trigger->number, false);
      return;
    case TriggerKind::GateTemp:
      refuse(false, "TogglePanelToast_CannotEnter");
      return;
    case TriggerKind::Zone:
      prefs_->CURRENT_ZONE_LEVEL = trigger->number;
      ui.frame().ApplyZone(trigger->number);
      return;
    case TriggerKind::Boss:
      StartBossBattle(trigger->number - 1);
      return;
    case TriggerKind::MazeExit:
      scenes.LoadSceneStage(kTownStage, false);
      return;
    case TriggerKind::MazeExitFake: {
      const int32_t amount = w.random().RandInt(1, 3);
      // RandInt leaves out its upper bound, so this exit gives one or two pieces of material 3 or
      // 4, while the fake reward below draws from materials 0 to 3.
      const int32_t material = w.random().RandInt(3, 5);
      ui.rules().AddMaterial(amount, material);
      other.Destroy();
      sfx.Play_SFX(SFX::GOLD_EARN);
      Toast("TogglePanelToast_NotExit", 1.5f);
      return;
    }
    case TriggerKind::MazeRewardFake: {
      const int32_t amount = w.random().RandInt(1, 3);
      const int32_t material = w.random().RandInt(0, 4);
      ui.rules().AddMaterial(amount, material);
      other.Destroy();
      sfx.Play_SFX(SFX::GOLD_EARN);
      return;
    }
    case TriggerKind::MazeReward:
      MazeReward(other);
      return;
  }
}

void FieldPart::MazeReward(SceneObject& other) {
  QmkCommon& common = *common_;
  // The counter doubles as the mark that the big reward was paid. At 8 or less the else branch
  // pays it and stores 9, so the next reward touched takes the gold branch for as long as the
  // counter stays above 8.
  if (common.MAZE_SUCCESS > 8) {
    ui.rules().AddGold(Balance::GetGold_Exchange(world(), slot_->LV));
    Toast("TogglePanelToast_Reward", 1.5f);
  } else {
    ScenePlaySFX::Of(scene()).Play_SFX(SFX::LEVEL_UP);
    ui.rules().AddGearTicket(3, 5);
    ui.rules().AddRuby(100);
    common.MAZE_SUCCESS = 9;
    Toast("TogglePanelToast_ArtifactTickets", 1.5f);
    ui.rules().AddQuestValue(Quest::LabyrinthTreasure, 1);
  }
  other.Destroy();
}

void FieldPart::OnFieldTriggerExit(SceneObject& other) {
  const std::optional<TriggerName> trigger = ParseTriggerName(other.name());
  // Zones are the one kind that is undone on leaving; the others act on entry alone. Level 0 means
  // no zone, and it goes both to the stored value and to the frame, as on entry.
  if (!trigger || trigger->kind != TriggerKind::Zone) return;
  prefs_->CURRENT_ZONE_LEVEL = 0;
  ui.frame().ApplyZone(0);
}

}  // namespace mk
