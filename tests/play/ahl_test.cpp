// The HUD effect layer: every show operation puts a copy of its template on the top-most panel at
// its place with its text or picture; copies come from the pool and put themselves away.
#include "stage/play/ahl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/animator.h"
#include "engine/ui/widgets.h"
#include "field/battle_part.h"
#include "play/play_fixture.h"
#include "stage/play/ahl_components.h"

namespace mk::playtest {
namespace {

// Drives the HUD effect layer through its show operations and reads the outcome back from the
// scene. The helpers find a template's active copies among the children of the top-most panel by
// name, and the tests compare their place, text, picture, trigger or identity with what is
// expected. Copies sit in design units while the layer keeps the figures' places in world units,
// so expected positions go through M(). Effects run on time: a test has to let time pass with Wait
// before a copy is gone, and scripted random offsets have to be set before the call that draws
// them.
class AhlTest : public PlayTest {
 protected:
  void SetUp() override { ahl = &EnterStage(1).ahl(); }

  // The active copies of a template on the top-most panel, oldest first.
  std::vector<SceneObject*> Copies(const std::string& tmpl) const {
    std::vector<SceneObject*> out;
    SceneObject& top = *ahl->panelTopMost;
    for (size_t i = 0; i < top.childCount(); ++i) {
      SceneObject& c = top.child(i);
      // The whole name has to match, so "goFX[3]" does not pick up copies of "goFX[34]". The
      // activity check is needed because a put-away copy stays a child of the panel.
      if (c.name() == tmpl + "(Clone)" && c.activeInHierarchy()) out.push_back(&c);
    }
    return out;
  }
  SceneObject& Only(const std::string& tmpl) const {
    auto copies = Copies(tmpl);
    // Throwing ends the test here with the template's name, where a plain expectation would go on
    // and return a reference to a copy that may not exist.
    if (copies.size() != 1) throw std::runtime_error(tmpl + ": not exactly one copy");
    return *copies.front();
  }
  static std::string LabelOf(const SceneObject& o) {
    // Takes the first label found in the copy or below it, so the template must carry one; the
    // result is not checked for null.
    return o.GetComponentInChildren<Label>()->text;
  }
  static std::string SpriteOf(const SceneObject& o, const char* child) {
    return o.Find(child)->GetComponent<Sprite>()->spriteName;
  }
  // Counts active children whatever their template, unlike Copies, so a zero also proves that a
  // second effect started by the same call is gone.
  size_t ActiveEffects() const {
    size_t n = 0;
    for (size_t i = 0; i < ahl->panelTopMost->childCount(); ++i)
      if (ahl->panelTopMost->child(i).activeSelf()) ++n;
    return n;
  }
  // Turns the layer's world units into design units: a stored x of 0.5 times 540 is 270.
  float M() const { return ahl->multiplier; }

  Ahl* ahl = nullptr;
};

TEST_F(AhlTest, EachShowPutsItsTemplateOnTheTopMostPanelAtItsPlaceWithItsContent) {
  struct Case {
    const char* what;
    std::function<void(Ahl&)> show;
    const char* tmpl;
    Vec3 place;
    // What the copy shows: its first label, or the picture of a named child.
    const char* child;  // nullptr: the label
    // Empty together with a null child means that the copy has no content to compare, and its
    // place alone is checked.
    std::string content;
  };
  // The rows pin down how an argument becomes a sprite name: mask 8 reads "mask_09", counted from
  // one with two digits, while rank 39 reads "rank_039", unshifted with three. An empty place
  // stands for the panel's origin. showLevelUp has two rows because one call puts up two
  // templates.
  const Case cases[] = {
      {"totem key", [](Ahl& a) { a.showTotem(1); }, "goTotem", {}, "Sprite Totem", "totem_key"},
      {"totem bone", [](Ahl& a) { a.showTotem(2); }, "goTotem", {}, "Sprite Totem", "totem_bone"},
      {"special mask",
       [](Ahl& a) { a.showSpecialMask(8); },
       "goMask",
       {},
       "Sprite Mask",
       "mask_09"},
      {"material icon",
       [](Ahl& a) { a.showMaterial(5, 7); },
       "goMaterial",
       {},
       "Sprite Material",
       "resource_pinkpurple"},
      {"material amount", [](Ahl& a) { a.showMaterial(0, 12); }, "goMaterial", {}, nullptr, "+12"},
      {"gold", [](Ahl& a) { a.showGoldPlus(1234567); }, "goGoldPlus", {}, nullptr, "+1,234,567"},
      {"ruby", [](Ahl& a) { a.showGemPlus(3000); }, "goGemPlus", {}, nullptr, "+3,000"},
      {"first letter",
       [](Ahl& a) { a.showEventLetter(0); },
       "goEventLetter",
       {},
       "Sprite Letter",
       "letter_m"},
      {"last letter",
       [](Ahl& a) { a.showEventLetter(6); },
       "goEventLetter",
       {},
       "Sprite Letter",
       "letter_d"},
      {"rank 39",
       [](Ahl& a) { a.showWorldBossClassUp(39); },
       "goWorldBossClassUp",
       {},
       "Sprite Rank",
       "rank_039"},
      {"rank 0",
       [](Ahl& a) { a.showWorldBossClassUp(0); },
       "goWorldBossClassUp",
       {},
       "Sprite Rank",
       "rank_000"},
      {"gear level-up",
       [](Ahl& a) { a.showGearLevelUp(); },
       "goGearLevelUp",
       {-930, -80, -3},
       nullptr,
       "Gear Level Up!"},
      {"curse", [](Ahl& a) { a.showCurse(); }, "goCurse", {0, 200, -3}, nullptr, "Cursed!"},
      {"monster died",
       [](Ahl& a) { a.showFX_MonsterDead(); },
       "goMonsterDied",
       {378, -76, 0},
       nullptr,
       ""},
      {"level-up burst", [](Ahl& a) { a.showLevelUp(); }, "goLevelUp", {}, nullptr, ""},
      {"level-up words",
       [](Ahl& a) { a.showLevelUp(); },
       "goLevelUpLabel",
       {},
       nullptr,
       "LEVEL UP!"},
      {"upgrade success",
       [](Ahl& a) { a.showFX_EquipUpgSuccess(); },
       "goFX[34]",
       {-300, -75, 0},
       nullptr,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show(*ahl);
    // The newest copy is taken by template name, so a call that shows two effects can be checked
    // one template at a time.
    SceneObject& o = *Copies(c.tmpl).back();
    EXPECT_EQ(o.parent(), ahl->panelTopMost);
    EXPECT_EQ(o.localPosition(), c.place);
    if (c.child) {
      EXPECT_EQ(SpriteOf(o, c.child), c.content);
    } else if (!c.content.empty()) {
      EXPECT_EQ(LabelOf(o), c.content);
    }
    // The rows share one stage, so the wait also clears the panel before the next row shows its
    // effect.
    harness->Wait(4);  // every effect has put itself away by then
    EXPECT_EQ(ActiveEffects(), 0u);
  }
}

TEST_F(AhlTest, AWorldBossRankFromFortyUpShowsNothing) {
  // 40 is the first rank without a picture here; the table above covers 39, the last one below
  // that limit.
  ahl->showWorldBossClassUp(40);
  ahl->showWorldBossClassUp(41);
  EXPECT_TRUE(Copies("goWorldBossClassUp").empty());
}

TEST_F(AhlTest, DamageNumbersLandAtTheFigureWithinTheRandomOffsetsAndReadByKind) {
  struct Case {
    bool onCharacter;
    int64_t damage;
    int32_t kind;
    float a, b;  // the scripted offsets
    const char* markup;
  };
  // A damage of zero reads "Miss" in FFCD00 whatever the kind: kind 4 colours a damage of 1 with
  // FF0000, yet its zero row is FFCD00. The offsets differ by side as well, since 0.2 is accepted
  // as the character's x.
  const Case cases[] = {
      {false, 12345, 0, -0.2f, 0.2f, "[FFFFFF]-12,345"},
      {false, 7, 1, 0.1f, -0.1f, "[00AAFF]-7"},
      {false, 1, 4, 0, 0, "[FF0000]-1"},
      {false, 250, 6, 0, 0, "[FF5EBB]-250"},
      {false, 0, 3, 0, 0, "[FFCD00]Miss"},
      {true, 0, 4, -0.1f, 0.2f, "[FFCD00]Miss"},
      {true, 999999, 5, 0.2f, -0.1f, "[FFCD00]-999,999"},
      {true, 42, 0, 0, 0, "[FFFFFF]-42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    // The first scripted value becomes the x offset and the second the y offset, so their order
    // matters.
    engine().effectRandom().Script({c.a, c.b});
    const Vec3 at = c.onCharacter ? ahl->posCharacter : ahl->posMonster;
    if (c.onCharacter) {
      ahl->showDMG_CharacterGot(c.damage, c.kind);
    } else {
      ahl->showDMG_MonsterGot(c.damage, c.kind);
    }
    SceneObject& o = *Copies("goAttackDMG").back();
    EXPECT_EQ(LabelOf(o), c.markup);
    // The offset is added in world units before scaling. A drawn x of 0.1 therefore moves the
    // number 0.1 * 540 = 54 design units to the right.
    EXPECT_NEAR(o.localPosition().x, (at.x + c.a) * M(), 1e-3);
    EXPECT_NEAR(o.localPosition().y, (at.y + c.b) * M(), 1e-3);
    EXPECT_EQ(o.localPosition().z, 0);
  }
  // Outside the spans, the scripted draw is refused: the monster's x offset stops at 0.1.
  engine().effectRandom().Script({0.2});
  // One scripted value is enough, because the x draw comes first and throws before y is drawn.
  EXPECT_THROW(ahl->showDMG_MonsterGot(5, 0), std::logic_error);
}

TEST_F(AhlTest, TwoNumbersForTheSameHitLandApart) {
  // Nothing is scripted here: the two places differ through the random service's own draws.
  ahl->showDMG_MonsterGot(10, 0);
  ahl->showDMG_MonsterGot(10, 0);
  auto copies = Copies("goAttackDMG");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0]->localPosition(), copies[1]->localPosition());
}

// A fight that ends takes its floating numbers with it: none is left over the panel that follows
// (the world boss's, the town), and the pool hands them out again later.
TEST_F(AhlTest, DamageNumbersGoWhenTheFightEnds) {
  ScenePlayUI& ui = *ScenePlayUI::Of(scene());
  ui.battle().TogglePanelBattle(true, false);
  ahl->showDMG_MonsterGot(10, 0);
  ahl->showDMG_CharacterGot(7, 0);
  ASSERT_EQ(Copies("goAttackDMG").size(), 2u);
  // Closing the battle panel has to remove the numbers at once; no time passes before the check
  // below.
  ui.battle().TogglePanelBattle(false, false);
  EXPECT_TRUE(Copies("goAttackDMG").empty());
  // A number shown after the early removal proves that the cleanup leaves the layer usable, and
  // the wait below that its own timing still works.
  ahl->showDMG_MonsterGot(3, 0);
  EXPECT_EQ(Copies("goAttackDMG").size(), 1u);
  harness->Wait(2.5);  // and it still goes by itself
  EXPECT_TRUE(Copies("goAttackDMG").empty());
}

TEST_F(AhlTest, TheLayerPlacesRelativeToTheBattleFiguresAndTheHudsDesignHeight) {
  EXPECT_EQ(M(), 540);  // half of "2.UI Root"'s 1080
  // With no character figure to read, the layer falls back on its default places. Those constants
  // are in design units, so dividing by M() gives the world units that the layer stores.
  if (!ahl->goCharacter) {
    EXPECT_EQ(ahl->posCharacter, Ahl::kDefaultCharacterPlace * (1 / M()));
    EXPECT_EQ(ahl->posMonster, Ahl::kDefaultMonsterPlace * (1 / M()));
  }
  // A figure read at start: its place in the design frame, in world units.
  SceneObject& root = *scene().Find("2.UI Root");
  SceneObject& figure = scene().CreateObject("Figure", &root);
  figure.SetLocalPosition({270, -108, 0});
  figure.AddComponent<Sprite>();
  SceneObject* keep = ahl->goMonster;
  ScenePlayUI& ui = *ScenePlayUI::Of(scene());
  ui.battle().goMonster = &figure;
  // The layer has to start again after the figure is swapped to take its place from the new one:
  // 270 / 540 = 0.5 and -108 / 540 = -0.2.
  ahl->StartLayer();
  EXPECT_NEAR(ahl->posMonster.x, 0.5f, 1e-6);
  EXPECT_NEAR(ahl->posMonster.y, -0.2f, 1e-6);
  // Showing an effect goes the other way, from 0.5 and -0.2 back to 270 and -108.
  ahl->showFX_MonsterGot(5);
  EXPECT_NEAR(Copies("goFX[5]").back()->localPosition().x, 270, 1e-3);
  EXPECT_NEAR(Copies("goFX[5]").back()->localPosition().y, -108, 1e-3);
  ui.battle().goMonster = keep;
}

TEST_F(AhlTest, EveryHitEffectBurstsAtItsSideAndPutsItselfAway) {
  for (size_t code = 0; code < Ahl::kFxCount; ++code) {
    SCOPED_TRACE(code);
    const std::string tmpl = "goFX[" + std::to_string(code) + "]";
    const auto c = static_cast<int32_t>(code);
    // The order of these three calls fixes the indexes used below: 0 is the character's hit, 1 the
    // monster's and 2 the set-effect hit.
    ahl->showFX_CharacterGot(c);
    ahl->showFX_MonsterGot(c);
    ahl->showFX_MonsterGot_SET(c);
    auto copies = Copies(tmpl);
    // A fatal check, since the lines below index three copies.
    ASSERT_EQ(copies.size(), 3u);
    const Vec3 atCharacter{ahl->posCharacter.x * M(), ahl->posCharacter.y * M(), 0};
    const Vec3 atMonster{ahl->posMonster.x * M(), ahl->posMonster.y * M(), 0};
    EXPECT_EQ(copies[0]->localPosition(), atCharacter);
    EXPECT_EQ(copies[1]->localPosition(), atMonster);
    EXPECT_EQ(copies[2]->localPosition(), atMonster);
    // The hits take the trigger; set-effect hits play without it.
    EXPECT_EQ(copies[0]->GetComponent<Animator>()->triggerHistory().back(), "DoFX");
    EXPECT_TRUE(copies[2]->GetComponent<Animator>()->triggerHistory().empty());
    auto* burst = copies[1]->GetComponent<FxBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->playing());
    const std::string first = copies[1]->GetComponent<Sprite>()->spriteName;
    // The sprite name ends in the frame number, so a fresh burst has to stand on frame 0.
    EXPECT_TRUE(first.starts_with("fx_") && first.ends_with("_0")) << first;
    harness->Wait(0.2);
    EXPECT_NE(copies[1]->GetComponent<Sprite>()->spriteName, first);  // the frames move on
    // 0.7 seconds after the calls, the three copies have to be gone.
    harness->Wait(0.5);
    EXPECT_TRUE(Copies(tmpl).empty());
  }
  // The codes just outside the range on both sides are ignored without an exception and put
  // nothing on the panel.
  ahl->showFX_MonsterGot(-1);
  ahl->showFX_MonsterGot(static_cast<int32_t>(Ahl::kFxCount));
  EXPECT_EQ(ActiveEffects(), 0u);
}

TEST_F(AhlTest, APutAwayCopyIsHandedOutAgainWithItsNewContentAndMotionFromTheStart) {
  ahl->showGoldPlus(5);
  SceneObject* first = &Only("goGoldPlus");
  // At 0.8 seconds the copy is still in motion; one second later it has been put away.
  harness->Wait(0.8);
  EXPECT_GT(first->localPosition().y, 0);  // it rises
  harness->Wait(1);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), ahl->panelTopMost);

  ahl->showGoldPlus(70000);
  // The same address proves reuse. The place and alpha checks below matter because the first run
  // had moved this very object, and a leftover offset would start the next motion too high.
  EXPECT_EQ(&Only("goGoldPlus"), first);
  EXPECT_EQ(LabelOf(*first), "+70,000");
  EXPECT_EQ(first->localPosition(), Vec3{});
  EXPECT_EQ(first->GetComponent<Panel>()->alpha(), 1);
  // One more while it shows: a second copy.
  ahl->showGoldPlus(1);
  EXPECT_EQ(Copies("goGoldPlus").size(), 2u);
}

TEST_F(AhlTest, TheQuestBannerNamesTheQuestAndTheAuraShowsBesideTheBadge) {
  ahl->showQuestComplete(3);
  SceneObject& banner = Only("goQuestReward");
  EXPECT_EQ(banner.localPosition(), (Vec3{-839, 129, -3}));
  EXPECT_EQ(Only("goQuestAura").localPosition(), (Vec3{803, -308, -3}));
  // Despite its name, this label carries the quest's name, not an amount of experience.
  EXPECT_EQ(ahl->lblQuestRewardXP->text, "Path of Growth");
  ASSERT_NE(ahl->lblQuestTitle, nullptr);
  EXPECT_EQ(ahl->lblQuestTitle->text, "Quest Complete!");
  // The layer's title field has to point into the copy on show, not into the template.
  EXPECT_TRUE(ahl->lblQuestTitle->object().IsChildOf(banner));
  EXPECT_EQ(banner.Find("lblQuestRewardXP")->GetComponent<Label>()->text, "Path of Growth");

  // Handed out again for another quest, the copy names the new one.
  harness->Wait(4);
  ahl->showQuestComplete(15);
  // The object is the same one as before, so the text check below would catch a name left over
  // from quest 3.
  EXPECT_EQ(&Only("goQuestReward"), &banner);
  EXPECT_EQ(banner.Find("lblQuestRewardXP")->GetComponent<Label>()->text, "Hellbound");
}

TEST_F(AhlTest, TheSkillBannerShowsUnlockOrLevelTheSkillsNameAndItsIcon) {
  struct Case {
    int32_t skill, lv, icon;
    const char* lvText;
    const char* name;
    const char* iconName;
  };
  // Level 1 reads "New Skill!" and higher levels give the number. The icon is an index of its own,
  // apart from the skill: skill 9 comes with icon 7. The rows depend on their order, because
  // indexes 20 and -1 leave "skill_red4" from the third row in place.
  const Case cases[] = {
      {9, 1, 7, "New Skill!", "Corrosion Beam", "skill_green2"},
      {0, 3, 0, "Skill Lv. 3", "Holy Grace", "passive_1"},
      {19, 12, 19, "Skill Lv. 12", "Implode", "skill_red4"},
      {4, 1, 20, "New Skill!", "Chain Lightning", "skill_red4"},  // no such place: icon stays
      {5, 2, -1, "Skill Lv. 2", "Ice Crystal", "skill_red4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ahl->showSkillUnlock(c.skill, c.lv, c.icon);
    SceneObject& banner = *Copies("goSkillUnlock").back();
    EXPECT_EQ(banner.localPosition(), (Vec3{0, -400, 0}));
    // The texts and the icon are checked twice, through the layer's fields here and through the
    // copy's own children below.
    EXPECT_EQ(ahl->lblSkillUnlockLv->text, c.lvText);
    EXPECT_EQ(ahl->lblSkillUnlockName->text, c.name);
    EXPECT_EQ(ahl->sprskillUnlockIcon->spriteName, c.iconName);
    EXPECT_EQ(banner.Find("lblSkillUnlockLv")->GetComponent<Label>()->text, c.lvText);
    EXPECT_EQ(banner.Find("lblSkillUnlockName")->GetComponent<Label>()->text, c.name);
    EXPECT_EQ(SpriteOf(banner, "sprskillUnlockIcon"), c.iconName);
    harness->Wait(3.5);
  }
}

}  // namespace
}  // namespace mk::playtest
