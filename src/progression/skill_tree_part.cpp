/*
 * Drives the skill panel, the choice of one skill per group, and the skill pictures and mana
 * prices on the battle panel. Three numberings meet here: group g (0 passive, 1 to 4 the colours)
 * with tier 1 to 4, skill index s = 4 * g + tier - 1, and panel position p = (tier - 1) * 5 + g.
 * Green 2, for example, is g 2, s 9 and p 7. Levels and choices are kept in QmkSlot; taps write a
 * choice and update both panels, while LearnAtLevel raises levels. Bind must run before the rest,
 * as it fills the widget pointers.
 */
#include "progression/skill_tree_part.h"

#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_slot.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/panel_depths.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

constexpr float kUnchosenAlpha = 0.3f;
// Each group (the passive and the four colours) has this many skills.
constexpr int32_t kSkillsPerGroup = 4;

// The order is the group number, shared with kIconFormats and with SELECTED_SKILL_IDX, so the
// three must change together.
constexpr std::array<const char*, 5> kGroupNames = {"Passive", "Blue", "Green", "Purple", "Red"};
constexpr std::array<const char*, 5> kIconFormats = {
    "passive_{0}", "skill_blue{0}", "skill_green{0}", "skill_purple{0}", "skill_red{0}"};
// Indexed by skill index, four entries to a group: entry 9 is the text for Green 2.
constexpr std::array<const char*, 20> kDescriptionKeys = {
    "lblSkillDescription_Holy",       "lblSkillDescription_Focus",
    "lblSkillDescription_Focus",      "lblSkillDescription_AfterLife",
    "lblSkillDescription_ChainLight", "lblSkillDescription_IceCrystal",
    "lblSkillDescription_FrozenBolt", "lblSkillDescription_IceBurst",
    "lblSkillDescription_CurseDrop",  "lblSkillDescription_CorrosionBeam",
    "lblSkillDescription_DeathRay",   "lblSkillDescription_TipOfHell",
    "lblSkillDescription_Blizzard",   "lblSkillDescription_BabaricSmash",
    "lblSkillDescription_Dogfight",   "lblSkillDescription_FrenzyMeteor",
    "lblSkillDescription_FlameRain",  "lblSkillDescription_FireBall",
    "lblSkillDescription_DoomDay",    "lblSkillDescription_Implode"};
constexpr int32_t kBadgeSkill = 0;

// Group 3 with tier 2 gives "skill_purple2". Tier 0 means no choice and has no picture of its own,
// so code that draws a stored selection tests for it first.
std::string Icon(int32_t g, int32_t tier) {
  return Format(kIconFormats[static_cast<size_t>(g)], tier);
}

// A skill beyond the end of the record counts as level 0, which the panel shows as not learnt.
int32_t LevelOf(const QmkSlot& slot, int32_t s) {
  return s >= 0 && static_cast<size_t>(s) < slot.SKILL_LV.size()
             ? slot.SKILL_LV[static_cast<size_t>(s)]
             : 0;
}

// The result is a tier, not a skill index; 0 stands for nothing chosen, and a short record reads
// the same way.
int32_t SelectedOf(const QmkSlot& slot, int32_t g) {
  return g >= 0 && static_cast<size_t>(g) < slot.SELECTED_SKILL_IDX.size()
             ? slot.SELECTED_SKILL_IDX[static_cast<size_t>(g)]
             : 0;
}

// The table starts at skill 4 because passives get no gear bonus. Skill 9 reads entry 5, the
// second green one.
float GearBonusOf(const QmkSlot& slot, int32_t s) {
  const float bonus[16] = {
      slot.EQUIP_ATTR_SKILL_BLUE1,   slot.EQUIP_ATTR_SKILL_BLUE2,   slot.EQUIP_ATTR_SKILL_BLUE3,
      slot.EQUIP_ATTR_SKILL_BLUE4,   slot.EQUIP_ATTR_SKILL_GREEN1,  slot.EQUIP_ATTR_SKILL_GREEN2,
      slot.EQUIP_ATTR_SKILL_GREEN3,  slot.EQUIP_ATTR_SKILL_GREEN4,  slot.EQUIP_ATTR_SKILL_PURPLE1,
      slot.EQUIP_ATTR_SKILL_PURPLE2, slot.EQUIP_ATTR_SKILL_PURPLE3, slot.EQUIP_ATTR_SKILL_PURPLE4,
      slot.EQUIP_ATTR_SKILL_RED1,    slot.EQUIP_ATTR_SKILL_RED2,    slot.EQUIP_ATTR_SKILL_RED3,
      slot.EQUIP_ATTR_SKILL_RED4};
  return s >= 4 && s < 20 ? bonus[s - 4] : 0.0f;
}

}  // namespace

void SkillTreePart::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelSkills_ = &bind.Object("panelSkills");
  motion_ = &bind.Bind<DtMove>("panelSkills");
  // TogglePanelSkillsDO only starts the shutdown; the panel is put away when this hook calls back
  // with false.
  motion_->hideOperation = [this] { TogglePanelSkills(false); };
  for (int32_t p = 0; p < 20; ++p) {
    const auto i = static_cast<size_t>(p);
    // Positions run across the groups, then down the tiers: p 7 gives 7 % 5 = 2, Green, and 7 / 5
    // + 1 = 2, so "Sprite Skill Green 2".
    const std::string name =
        std::string("Sprite Skill ") + kGroupNames[i % 5] + " " + std::to_string(p / 5 + 1);
    btnSkills_[i] = &bind.Bind<Button>(name);
    goSkillsLock_[i] = &bind.Object("goSkillsLock[" + std::to_string(p) + "]");
    lblSkillLockLv_[i] = &bind.Bind<Label>("lblSkillLockLv[" + std::to_string(p) + "]");
    // Unlike the buttons and locks, these labels are later filled by skill index, not by position.
    // The loop variable serves here merely because both numberings run from 0 to 19.
    lblSkillNameLv_[i] = &bind.Bind<Label>("lblSkillNameLv[" + std::to_string(p) + "]");
  }
  for (size_t g = 0; g < 5; ++g) {
    const std::string n = "[" + std::to_string(g) + "]";
    sprSkillSelected_[g] = &bind.Bind<Sprite>("sprSkillSelected" + n);
    goSkillMark_[g] = &bind.Object("Sprite Skill Mark " + std::to_string(g));
    // The language key counts from 1 and the layout object from 0, so "lblSkillNow1" belongs to
    // group 0.
    lang.AddLabel("lblSkillNow" + std::to_string(g + 1),
                  bind.Bind<Label>("Label Skill Group " + std::to_string(g)));
  }
  lblSkillDescription_ = &bind.Bind<Label>("lblSkillDescription");
  lang.AddLabel("lblSkillTitle", bind.Bind<Label>("Label Skill Title"));
  lang.AddLabel("lblSkillNote", bind.Bind<Label>("Label Skill Note"));

  // The battle panel's skill pictures follow the selection made here.
  Binder battle(scene(), BattlePart::kLayout);
  for (size_t g = 0; g < 5; ++g) {
    const std::string n = "[" + std::to_string(g) + "]";
    sprSkillInBattle_[g] = &battle.Bind<Sprite>("sprSkillInBattle" + n);
    sprSkillCoverInBattle_[g] = &battle.Bind<Sprite>("sprSkillCoverInBattle" + n);
  }
  // Four labels for five groups: the passive costs no mana, so label j belongs to group j + 1.
  for (size_t j = 0; j < 4; ++j)
    lblSkillManaInBattle_[j] =
        &battle.Bind<Label>("lblSkillManaInBattle[" + std::to_string(j) + "]");
}

std::span<const Tap<SkillTreePart>> SkillTreePart::Taps() {
  using SFX = SFX_TAG;
  // The numbered buttons pass their tier straight through, and the group is fixed in the entry.
  // Opening the panel also turns off the skill badge that LearnAtLevel lights.
  static constexpr Tap<SkillTreePart> kTaps[] = {
      {Press("Sprite Skill Frame"), SFX::BUTTON_LIGHT,
       [](SkillTreePart& s) {
         s.TogglePanelSkills(true);
         s.ui.field().EnableSkillNButton(false);
       }},
      {"Sprite Skills Close", SFX::BUTTON_NORMAL,
       [](SkillTreePart& s) { s.TogglePanelSkillsDO(); }},
      {Numbered("Sprite Skill Passive ", 1, kSkillsPerGroup), SFX::HIT7,
       [](SkillTreePart& s, int32_t n) { s.SetSkill_Passive(n); }},
      {Numbered("Sprite Skill Blue ", 1, kSkillsPerGroup), SFX::HIT_BLUE,
       [](SkillTreePart& s, int32_t n) { s.SetSkill_Active(1, n); }},
      {Numbered("Sprite Skill Green ", 1, kSkillsPerGroup), SFX::HIT_GREEN,
       [](SkillTreePart& s, int32_t n) { s.SetSkill_Active(2, n); }},
      {Numbered("Sprite Skill Purple ", 1, kSkillsPerGroup), SFX::HIT_PURPLE,
       [](SkillTreePart& s, int32_t n) { s.SetSkill_Active(3, n); }},
      {Numbered("Sprite Skill Red ", 1, kSkillsPerGroup), SFX::HIT_RED,
       [](SkillTreePart& s, int32_t n) { s.SetSkill_Active(4, n); }},
  };
  return kTaps;
}

void SkillTreePart::ListTaps(std::vector<TapTable>& tables) {
  // The HUD's skill button opens this panel.
  static constexpr std::string_view kLayouts[] = {kLayout, StageFrame::kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

void SkillTreePart::TogglePanelSkills(bool flag) {
  ToggleHoldingPanel(*panelSkills_, flag, PanelDepth::kFullScreen);
  // The contents are filled in on opening alone, so a level gained while the panel is open appears
  // at the next opening.
  if (!flag) return;

  const QmkSlot& slot = world().Get<QmkSlot>();
  for (int32_t g = 0; g < 5; ++g) {
    const int32_t t = SelectedOf(slot, g);
    // With no choice the sprite keeps the picture it had, and just its alpha changes.
    if (t != 0) sprSkillSelected_[static_cast<size_t>(g)]->spriteName = Icon(g, t);
    // A colour with nothing chosen shows faded, as in battle.
    sprSkillSelected_[static_cast<size_t>(g)]->SetAlpha(t != 0 ? 1 : kUnchosenAlpha);
    MarkSelection(g, t);
  }
  for (int32_t p = 0; p < 20; ++p) {
    // Position p >= 2 is first learned at level p; the two skills of a new character are free.
    const bool locked = slot.LV < p && p >= 2;
    // At level 6 position 7 is locked; at level 7 it opens.
    goSkillsLock_[static_cast<size_t>(p)]->SetActive(locked);
    // The lock says when it opens: a locked button takes no taps, so it cannot say so itself.
    if (locked)
      lblSkillLockLv_[static_cast<size_t>(p)]->SetText(
          Format(LocalizationHelper::Localize(world(), "lblSkillLockLv"), p));
    btnSkills_[static_cast<size_t>(p)]->SetState(!locked);
  }
  for (int32_t s = 0; s < 20; ++s) {
    const std::string name =
        LocalizationHelper::Localize(world(), "SKILL_NAME_" + std::to_string(s));
    const int32_t lv = LevelOf(slot, s);
    std::string text;
    // The leading line break puts an unlearnt name on the second line, where learnt skills have
    // theirs below the level. Skills under 4 are passives and show no gear bonus.
    if (lv < 1)
      text = Format("\n[b4b4b4]{0}", name);
    else if (s < 4)
      text = Format("[0ff000]lv.{0}\n[ffffff] {1}", lv, name);
    else
      text = Format("[0ff000]lv.{0}\n[ffffff] {1} [ffff00]+{2:F1}", lv, name, GearBonusOf(slot, s));
    lblSkillNameLv_[static_cast<size_t>(s)]->SetText(std::move(text));
  }
}

void SkillTreePart::TogglePanelSkillsDO() {
  ui.frame().EnableJoystick(true);
  motion_->Shutdown();
  ui.frame().FadeShadowOut();
}

// A tier outside 1 to 4 hides the mark. Tier 2 of group 2 takes its place from button (2 - 1) * 5
// + 2 = 7. The position is local, so mark and button must share a parent space.
void SkillTreePart::MarkSelection(int32_t g, int32_t idx) {
  SceneObject* mark = goSkillMark_[static_cast<size_t>(g)];
  const bool shown = idx >= 1 && idx <= 4;
  mark->SetActive(shown);
  if (shown)
    mark->SetLocalPosition(
        btnSkills_[static_cast<size_t>((idx - 1) * 5 + g)]->object().localPosition());
}

void SkillTreePart::SetGroupIcons(int32_t g, int32_t idx, bool inPanel) {
  const std::string icon = Icon(g, idx);
  const auto i = static_cast<size_t>(g);
  // RefreshBattleSkills passes false to leave the skill panel's sprites and marks alone.
  if (inPanel) {
    sprSkillSelected_[i]->spriteName = icon;
    sprSkillSelected_[i]->SetAlpha(1);
    MarkSelection(g, idx);
  }
  // Picture and cover are set together, and full alpha undoes the fading of a group that had no
  // choice before.
  sprSkillInBattle_[i]->spriteName = icon;
  sprSkillInBattle_[i]->SetAlpha(1);
  sprSkillCoverInBattle_[i]->spriteName = icon;
  sprSkillCoverInBattle_[i]->SetAlpha(1);
}

void SkillTreePart::SetSkill_Passive(int32_t idx) {
  QmkSlot& slot = world().Get<QmkSlot>();
  if (!slot.SELECTED_SKILL_IDX.empty()) slot.SELECTED_SKILL_IDX[0] = idx;
  SetGroupIcons(0, idx, true);
  // Clearing the four effects first leaves at most one passive in force. An index outside 1 to 4
  // therefore ends with none.
  slot.PASSIVE_LUCK = 0;
  slot.PASSIVE_MANA_REDUCE = 0;
  slot.PASSIVE_DEATH_CRITICAL = 0;
  slot.PASSIVE_HP_RECOVERY = 0;
  if (idx < 1 || idx > 4) return;
  // Passives are skills 0 to 3, so the level is found at idx - 1. The effect is worked out from
  // the level held now and stored as a number.
  const int32_t v = Balance::Get_PassiveSkill(idx, LevelOf(slot, idx - 1));
  lblSkillDescription_->SetText(Format(
      LocalizationHelper::Localize(world(), kDescriptionKeys[static_cast<size_t>(idx - 1)]), v));
  // The order maps tier to effect: tier 1 reduces mana, tier 2 raises luck. Reordering it would
  // give a skill another one's effect.
  int32_t* fields[4] = {&slot.PASSIVE_MANA_REDUCE, &slot.PASSIVE_LUCK, &slot.PASSIVE_DEATH_CRITICAL,
                        &slot.PASSIVE_HP_RECOVERY};
  *fields[idx - 1] = v;
}

// Expects a colour group, 1 to 4. Group 0 would make the mana label index g - 1 negative.
void SkillTreePart::SetSkill_Active(int32_t g, int32_t idx) {
  QmkSlot& slot = world().Get<QmkSlot>();
  if (static_cast<size_t>(g) < slot.SELECTED_SKILL_IDX.size())
    slot.SELECTED_SKILL_IDX[static_cast<size_t>(g)] = idx;
  SetGroupIcons(g, idx, true);
  if (idx < 1 || idx > 4) return;
  // Green 2 gives 4 * 2 + 2 - 1 = 9, its place in kDescriptionKeys.
  const int32_t s = 4 * g + idx - 1;
  const int32_t mana = Balance::Get_GroupSkillMana(world(), g, idx);
  lblSkillManaInBattle_[static_cast<size_t>(g - 1)]->SetText(Format("{0} MP", mana));
  lblSkillDescription_->SetText(
      Format(LocalizationHelper::Localize(world(), kDescriptionKeys[static_cast<size_t>(s)]),
             Balance::Get_GroupSkill(world(), g, idx), mana));
}

// Handles a single level, so a gain of several levels needs a call for each, or the skills between
// are missed.
void SkillTreePart::LearnAtLevel(int32_t L) {
  // Level 1 is where a character starts: its two skills come with it.
  if (L < 2 || L > 99) return;
  QmkSlot& slot = world().Get<QmkSlot>();
  ui.frame().SwitchNButton(kBadgeSkill, true);
  // The twenty positions repeat every twenty levels: position 7 is raised at levels 7, 27, 47, 67
  // and 87, and level 20 comes back to position 0.
  const int32_t p = L % 20;
  const int32_t s = QmConst::SKILL_IDX_TO_VERTICAL[static_cast<size_t>(p)];
  if (static_cast<size_t>(s) >= slot.SKILL_LV.size()) return;
  slot.SKILL_LV[static_cast<size_t>(s)] += 1;
  // The banner receives the level after the increase, and the position p rather than the skill
  // index for its icon.
  ui.ahl().showSkillUnlock(s, slot.SKILL_LV[static_cast<size_t>(s)], p);
}

void SkillTreePart::RefreshBattleSkills() {
  const QmkSlot& slot = world().Get<QmkSlot>();
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t t = SelectedOf(slot, k);
    if (t != 0) {
      SetGroupIcons(k, t, false);
    } else {
      // No skill chosen in this colour: its battle picture stays, faded, with no price.
      // The cover draws the same picture over it as the gauge fills.
      sprSkillInBattle_[static_cast<size_t>(k)]->SetAlpha(kUnchosenAlpha);
      sprSkillCoverInBattle_[static_cast<size_t>(k)]->SetAlpha(kUnchosenAlpha);
    }
  }
  for (int32_t j = 0; j < 4; ++j) {
    const int32_t t = SelectedOf(slot, j + 1);
    // The mana lookup also runs for tier 0, so it has to accept that value; its result is then
    // dropped in favour of "-".
    const int32_t mana = Balance::Get_GroupSkillMana(world(), j + 1, t);
    lblSkillManaInBattle_[static_cast<size_t>(j)]->SetText(t != 0 ? Format("{0} MP", mana) : "-");
  }
}

}  // namespace mk
