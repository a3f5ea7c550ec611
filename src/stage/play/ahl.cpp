/*
 * Puts the stage's floating numbers, banners and hit effects on screen as pooled copies of layout
 * templates. Bind comes first: it finds the templates, adds the components that move, fade and
 * animate them, and records in an AhlEffect the widgets that will be filled later. StartLayer then
 * works out multiplier and the battle figures' places, which the damage and hit-effect operations
 * read. A show operation spawns a copy and, where the content varies, writes it through that
 * copy's AhlEffect. Damage copies are also remembered, so that ClearDamageNumbers can put them
 * away early.
 */
#include "stage/play/ahl.h"

#include <algorithm>
#include <string>

#include "engine/format.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "localization/localization_helper.h"
#include "records/qm_const.h"
#include "records/sound_tags.h"
#include "stage/play/ahl_components.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/sound_players.h"
#include "stage/ui/effect_components.h"

namespace mk {
namespace {

constexpr const char* kFxTrigger = "DoFX";

// A missing child and a child without the wanted component both end in a LayoutError while
// binding, so the widgets kept from here need no null check when an effect is shown.
template <class T>
T& ChildOf(const SceneObject& tmpl, std::string_view name) {
  SceneObject* o = tmpl.Find(name);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) throw LayoutError(Ahl::kLayout, tmpl.name() + "/" + std::string(name), "is missing");
  return *c;
}

// Every fx picture of the template plays its frames; the effect knows its widgets.
AhlEffect& Prepare(SceneObject& tmpl, Label* label = nullptr, Sprite* sprite = nullptr,
                   Label* label2 = nullptr) {
  AhlEffect& e = tmpl.AddComponent<AhlEffect>();
  e.label = label;
  e.label2 = label2;
  e.sprite = sprite;
  e.animator = tmpl.GetComponent<Animator>();
  // Walks the whole subtree with a stack. Children are pushed before the picture check, so
  // containers without a picture of their own are still searched.
  std::vector<SceneObject*> todo{&tmpl};
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
    Sprite* s = o->GetComponent<Sprite>();
    if (!s || !FxBurst::IsBurstPicture(s->spriteName) || o->GetComponent<FxBurst>()) continue;
    FxBurst& b = o->AddComponent<FxBurst>();
    b.Setup(*s);
    // The stack starts with the root, so a burst picture on the root becomes the handle. Without
    // one it is the first picture met, searching from the last child backwards. The others still
    // play through their own OnEnable.
    if (!e.burst || o == &tmpl) e.burst = &b;
  }
  return e;
}

// Fades the template out over the last moments of its life.
void FadeBeforeHide(SceneObject& tmpl) {
  const auto* hide = tmpl.GetComponent<EffectAutoHide>();
  const double life = hide ? hide->delay : 1.0;
  AhlFade& f = tmpl.AddComponent<AhlFade>();
  // The fade ends 0.05 s before the object is hidden. A life of 2 s gives a 0.4 s fade starting at
  // 1.55 s; a life of 0.5 s gives a 0.2 s fade starting at 0.25 s. Without an EffectAutoHide the
  // life counts as 1 s.
  f.duration = std::min(0.4, life * 0.4);
  f.delay = std::max(0.0, life - f.duration - 0.05);
}

void Rising(SceneObject& tmpl) {
  tmpl.AddComponent<Dt_AHL_Text>();
  FadeBeforeHide(tmpl);
}

}  // namespace

void Ahl::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelTopMost = &bind.Object("panelTopMost");
  const auto t = [&](std::string_view name) { return &bind.Template(name); };
  goCritical = t("goCritical");
  goAttackDMG = t("goAttackDMG");
  goGoldPlus = t("goGoldPlus");
  goGemPlus = t("goGemPlus");
  goMonsterDied = t("goMonsterDied");
  goSkillUnlock = t("goSkillUnlock");
  goQuestReward = t("goQuestReward");
  goQuestAura = t("goQuestAura");
  goGearLevelUp = t("goGearLevelUp");
  goCurse = t("goCurse");
  goLevelUp = t("goLevelUp");
  goLevelUpLabel = t("goLevelUpLabel");
  goJobTemLight = t("goJobTemLight");
  goMaterial = t("goMaterial");
  goExplosion = t("goExplosion");
  goTotem = t("goTotem");
  goMask = t("goMask");
  goEventLetter = t("goEventLetter");
  goWorldBossClassUp = t("goWorldBossClassUp");
  // The layout must hold one template per skill code, named "goFX[0]", "goFX[1]" and so on up to
  // kFxCount - 1.
  for (size_t i = 0; i < goFX.size(); ++i) goFX[i] = t(Format("goFX[{0}]", i));

  // These four point into the templates, not into the copies on screen, so a show operation that
  // writes them must also write the spawned copy.
  lblSkillUnlockName = &ChildOf<Label>(*goSkillUnlock, "lblSkillUnlockName");
  lblSkillUnlockLv = &ChildOf<Label>(*goSkillUnlock, "lblSkillUnlockLv");
  sprskillUnlockIcon = &ChildOf<Sprite>(*goSkillUnlock, "sprskillUnlockIcon");
  lblQuestRewardXP = &ChildOf<Label>(*goQuestReward, "lblQuestRewardXP");

  // Numbers and words that rise and fade.
  Prepare(*goAttackDMG, &ChildOf<Label>(*goAttackDMG, "Label DMG"));
  Prepare(*goGoldPlus, &ChildOf<Label>(*goGoldPlus, "Label Gold Plus"));
  Prepare(*goGemPlus, &ChildOf<Label>(*goGemPlus, "Label Gem Plus"));
  Prepare(*goMaterial, &ChildOf<Label>(*goMaterial, "Label Material Amount"),
          &ChildOf<Sprite>(*goMaterial, "Sprite Material"));
  for (SceneObject* o :
       {goAttackDMG, goGoldPlus, goGemPlus, goMaterial, goCritical, goLevelUpLabel})
    Rising(*o);
  // These two show fixed words, which lang fills below, so their AhlEffect carries no label.
  Prepare(*goCritical);
  Prepare(*goLevelUpLabel);

  // Banners.
  Prepare(*goQuestReward, lblQuestRewardXP, nullptr,
          &ChildOf<Label>(*goQuestReward, "Label Quest Done"));
  FadeBeforeHide(*goQuestReward);
  Prepare(*goSkillUnlock, lblSkillUnlockLv, sprskillUnlockIcon, lblSkillUnlockName);
  goSkillUnlock->AddComponent<Dt_AHL_Text_SkillUnlock>();
  FadeBeforeHide(*goSkillUnlock);

  // Pictures that pop up.
  Prepare(*goTotem, nullptr, &ChildOf<Sprite>(*goTotem, "Sprite Totem"));
  Prepare(*goMask, nullptr, &ChildOf<Sprite>(*goMask, "Sprite Mask"));
  Prepare(*goEventLetter, nullptr, &ChildOf<Sprite>(*goEventLetter, "Sprite Letter"));
  Prepare(*goWorldBossClassUp, nullptr, &ChildOf<Sprite>(*goWorldBossClassUp, "Sprite Rank"));
  for (SceneObject* o :
       {goTotem, goMask, goEventLetter, goWorldBossClassUp, goCurse, goGearLevelUp})
    FadeBeforeHide(*o);

  // Bursts.
  for (SceneObject* o :
       {goMonsterDied, goQuestAura, goCurse, goGearLevelUp, goLevelUp, goJobTemLight, goExplosion})
    Prepare(*o);
  // These three templates need a burst picture, since Prepare leaves burst null without one. At
  // the default 0.08 s per frame, three loops of four frames last 0.96 s and two last 0.64 s.
  goQuestAura->GetComponent<AhlEffect>()->burst->loops = 3;
  goLevelUp->GetComponent<AhlEffect>()->burst->loops = 2;
  goJobTemLight->GetComponent<AhlEffect>()->burst->loops = 3;
  for (SceneObject* fx : goFX) {
    AhlEffect& e = Prepare(*fx);
    // ShowFX plays the burst without checking it, so a template lacking one is refused here.
    if (!e.burst) throw LayoutError(kLayout, fx->name(), "has no fx picture");
  }

  // Fixed words are localized on the templates through lang; the show operations do not write
  // them.
  lang.AddLabel("AHL_lblCritical", ChildOf<Label>(*goCritical, "AHL_lblCritical"));
  lang.AddLabel("AHL_lblLevelUp", ChildOf<Label>(*goLevelUpLabel, "AHL_lblLevelUp"));
  lang.AddLabel("AHL_lblGearLevelUp", ChildOf<Label>(*goGearLevelUp, "AHL_lblGearLevelUp"));
  lang.AddLabel("AHL_lblCurse", ChildOf<Label>(*goCurse, "AHL_lblCurse"));
  lang.AddLabel("AHL_lblRankUp", ChildOf<Label>(*goWorldBossClassUp, "AHL_lblRankUp"));
}

void Ahl::StartLayer() {
  const SceneObject* root = scene().Find("2.UI Root");
  const UiRoot* uiRoot = root ? root->GetComponent<UiRoot>() : nullptr;
  // Half the UI height is one world unit: a height of 1080, also assumed when there is no UiRoot,
  // gives 540. This must be set before the PlaceOf calls below, which divide by it.
  multiplier = (uiRoot ? uiRoot->manualHeight : 1080.0f) * 0.5f;
  goCharacter = ui.battle().goCharacter;
  goMonster = ui.battle().goMonster;
  posCharacter = PlaceOf(goCharacter, kDefaultCharacterPlace);
  posMonster = PlaceOf(goMonster, kDefaultMonsterPlace);
}

// Takes the widget's design position if the figure has one, else its object position, or the
// fallback without a figure. The result is in world units: x = 378 with a multiplier of 540
// becomes 0.7.
Vec3 Ahl::PlaceOf(const SceneObject* figure, Vec3 fallback) const {
  Vec3 design = fallback;
  if (figure) {
    if (const Widget* w = figure->GetComponent<Widget>()) {
      const Vec2 p = w->DesignPosition();
      design = {p.x, p.y, 0};
    } else {
      design = figure->position();
    }
  }
  return multiplier != 0 ? design * (1.0f / multiplier) : design;
}

// The copy may have been shown before and still hold its old text or picture, so callers rewrite
// what changes from one show to the next.
SceneObject& Ahl::Spawn(SceneObject& original, Vec3 place) {
  SceneObject& o = world().Get<PoolUtil>().Instantiate(original, place);
  o.SetParent(panelTopMost);
  return o;
}

void Ahl::showTotem(int32_t totemIdx) {
  static constexpr std::array<std::string_view, 3> kTotems = {"mask_t_01", "totem_key",
                                                              "totem_bone"};
  SceneObject& o = Spawn(*goTotem, {});
  // An index outside the three names still shows a totem, with the picture the copy already has.
  if (totemIdx >= 0 && totemIdx < static_cast<int32_t>(kTotems.size()))
    o.GetComponent<AhlEffect>()->sprite->spriteName = kTotems[static_cast<size_t>(totemIdx)];
}

void Ahl::showSpecialMask(int32_t maskIdx) {
  SceneObject& o = Spawn(*goMask, {});
  // The index counts from 0 and the picture names from 1, with two digits: 0 gives "mask_01" and
  // 11 gives "mask_12".
  o.GetComponent<AhlEffect>()->sprite->spriteName = Format("mask_{0:00}", maskIdx + 1);
}

void Ahl::showMaterial(int32_t idx, int32_t amount) {
  AhlEffect& e = *Spawn(*goMaterial, {}).GetComponent<AhlEffect>();
  // An unknown material keeps the copy's picture, but the amount is still written.
  if (idx >= 0 && idx < static_cast<int32_t>(QmConst::material_spritename.size()))
    e.sprite->spriteName = QmConst::material_spritename[static_cast<size_t>(idx)];
  e.label->SetText(Format("+{0}", amount));
}

void Ahl::showGoldPlus(int64_t amount) {
  Spawn(*goGoldPlus, {}).GetComponent<AhlEffect>()->label->SetText(Format("+{0:N0}", amount));
}

void Ahl::showGemPlus(int64_t amount) {
  Spawn(*goGemPlus, {}).GetComponent<AhlEffect>()->label->SetText(Format("+{0:N0}", amount));
}

void Ahl::showEventLetter(int32_t idx) {
  SceneObject& o = Spawn(*goEventLetter, {});
  // Index 2 picks the third letter of kEventLetters, which gives "letter_r".
  if (idx >= 0 && idx < static_cast<int32_t>(kEventLetters.size()))
    o.GetComponent<AhlEffect>()->sprite->spriteName =
        std::string("letter_") + kEventLetters[static_cast<size_t>(idx)];
}

void Ahl::showWorldBossClassUp(int32_t rankIdx) {
  // Ranks from 40 up show nothing. Below that the number is padded to three digits, so 7 gives
  // "rank_007".
  if (rankIdx >= 40) return;
  SceneObject& o = Spawn(*goWorldBossClassUp, {});
  o.GetComponent<AhlEffect>()->sprite->spriteName = Format("rank_{0:000}", rankIdx);
}

void Ahl::showQuestComplete(int32_t idx) {
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::EVENT2);
  const std::string name =
      Format("{0}", LocalizationHelper::Localize(world(), "QuestName_" + std::to_string(idx)));
  lblQuestRewardXP->SetText(name);
  SceneObject& banner = Spawn(*goQuestReward, {-839, 129, -3});
  AhlEffect& e = *banner.GetComponent<AhlEffect>();
  // A banner handed out again by the pool keeps its last words: write them on the copy too.
  e.label->SetText(name);
  // Unlike lblQuestRewardXP, this points at the spawned copy and moves on with each new banner.
  lblQuestTitle = e.label2;
  if (lblQuestTitle)
    lblQuestTitle->SetText(LocalizationHelper::Localize(world(), "AHL_lblQuestTitle"));
  Spawn(*goQuestAura, {803, -308, -3});
}

void Ahl::showGearLevelUp() {
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::UPGRADE_SUCCESS);
  Spawn(*goGearLevelUp, {-930, -80, -3});
}

void Ahl::showCurse() { Spawn(*goCurse, {0, 200, -3}); }

void Ahl::showSkillUnlock(int32_t skillIdx, int32_t skillLv, int32_t iconIdx) {
  static constexpr std::array<std::string_view, 5> kGroups = {
      "passive_{0}", "skill_blue{0}", "skill_green{0}", "skill_purple{0}", "skill_red{0}"};
  // Level 1 reads as an unlock; other levels show the level prefix followed by the number.
  lblSkillUnlockLv->SetText(
      skillLv == 1 ? LocalizationHelper::Localize(world(), "AHL_lblSkillUnlockLv_Unlock")
                   : LocalizationHelper::Localize(world(), "AHL_lblSkillUnlockLv_Lv") +
                         std::to_string(skillLv));
  lblSkillUnlockName->SetText(
      LocalizationHelper::Localize(world(), "SKILL_NAME_" + std::to_string(skillIdx)));
  // The remainder picks the colour group and the quotient the number in it: icon 7 has remainder 2
  // and quotient 1, which gives "skill_green2". Outside 0 to 19 the previous icon stays.
  if (iconIdx >= 0 && iconIdx < 20)
    sprskillUnlockIcon->spriteName =
        Format(kGroups[static_cast<size_t>(iconIdx % 5)], iconIdx / 5 + 1);
  // The same three values go onto the copy, because a reused one would still show the previous
  // unlock.
  AhlEffect& e = *Spawn(*goSkillUnlock, {0, -400, 0}).GetComponent<AhlEffect>();
  e.label->SetText(lblSkillUnlockLv->text);
  e.label2->SetText(lblSkillUnlockName->text);
  e.sprite->spriteName = sprskillUnlockIcon->spriteName;
}

// Takes its place in world units and adds the random offset before scaling: x = 0.7 with an offset
// of -0.1 lands at 324 when multiplier is 540.
void Ahl::ShowDamage(Vec3 at, float aFrom, float aTo, int64_t damage, int32_t atkType) {
  // Where a number floats is looks only: the rules' random numbers stay untouched.
  Random& random = engine().effectRandom();
  const float a = random.RandFloat(aFrom, aTo);
  const float b = random.RandFloat(-0.1f, 0.2f);
  const Vec3 place{(at.x + a) * multiplier, (at.y + b) * multiplier, 0};
  SceneObject& shown = Spawn(*goAttackDMG, place);
  // Forgets numbers that are gone or already put away, so the list does not keep growing during a
  // long fight.
  std::erase_if(damageShown_, [](const ObjectRef& r) { return !r || !r->activeSelf(); });
  damageShown_.emplace_back(&shown);
  Label& label = *shown.GetComponent<AhlEffect>()->label;
  if (damage < 1) {
    label.SetText("[FFCD00]Miss");
    return;
  }
  // An attack type outside the table falls back to the first colour.
  const size_t colour =
      atkType >= 0 && atkType < static_cast<int32_t>(QmConst::AHL_TXT_COLOR_CODE.size())
          ? static_cast<size_t>(atkType)
          : 0;
  label.SetText(Format("{0}-{1:N0}", QmConst::AHL_TXT_COLOR_CODE[colour], damage));
}

// The range leans right here and left for the monster, so at the default places both figures'
// numbers drift towards the middle.
void Ahl::showDMG_CharacterGot(int64_t damage, int32_t atkType) {
  ShowDamage(posCharacter, -0.1f, 0.2f, damage, atkType);
}

void Ahl::showDMG_MonsterGot(int64_t damage, int32_t atkType) {
  ShowDamage(posMonster, -0.2f, 0.1f, damage, atkType);
}

void Ahl::ClearDamageNumbers() {
  PoolUtil& pool = world().Get<PoolUtil>();
  // Numbers that have already gone back to the pool are inactive and are skipped, so they are not
  // returned twice.
  for (const ObjectRef& r : damageShown_)
    if (SceneObject* o = r.get(); o && o->activeSelf()) pool.Destroy(*o);
  damageShown_.clear();
}

// Takes its place in panel units, unlike ShowDamage, so callers holding world places multiply
// first. A code outside goFX is ignored.
void Ahl::ShowFX(Vec3 at, int32_t code, bool trigger) {
  if (code < 0 || code >= static_cast<int32_t>(goFX.size())) return;
  SceneObject& fx = Spawn(*goFX[static_cast<size_t>(code)], at);
  if (!trigger) return;
  AhlEffect& e = *fx.GetComponent<AhlEffect>();
  if (e.animator) {
    e.animator->SetTrigger(kFxTrigger);
    e.animator->ConsumeTrigger(kFxTrigger);  // the burst below is what plays it
  }
  e.burst->Play();
}

void Ahl::showFX_CharacterGot(int32_t code) {
  ShowFX({posCharacter.x * multiplier, posCharacter.y * multiplier, 0}, code, true);
}

void Ahl::showFX_MonsterGot(int32_t code) {
  ShowFX({posMonster.x * multiplier, posMonster.y * multiplier, 0}, code, true);
}

// Without the trigger the burst is not restarted here; it plays only from its own OnEnable.
void Ahl::showFX_MonsterGot_SET(int32_t code) {
  ShowFX({posMonster.x * multiplier, posMonster.y * multiplier, 0}, code, false);
}

// Uses a fixed place and does not follow posMonster.
void Ahl::showFX_MonsterDead() { Spawn(*goMonsterDied, {378, -76, 0}); }

// Beside the upgrade panel's gear slot, in the panel's own units: scaled by the multiplier the
// offsets would land far off the screen.
void Ahl::showFX_EquipUpgSuccess() { ShowFX({-300, -75, 0}, kFxEquipUpgSuccess, true); }

// The light and the words are separate templates, because only the words rise and fade.
void Ahl::showLevelUp() {
  Spawn(*goLevelUp, {});
  Spawn(*goLevelUpLabel, {});
}

}  // namespace mk
