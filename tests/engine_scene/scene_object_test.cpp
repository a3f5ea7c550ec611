/*
 * Checks the life of scene objects: when their components wake, start, stop and go, how copies are
 * made from templates and live objects, and how positions follow the tree. Most lifecycle tests
 * attach a Recorder and compare the whole log, so an extra or misplaced notification fails as
 * well; clearing the log separates the phases of a test. Changes take effect at once, except that
 * destruction completes at the end of the frame, which is why those checks run one first.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneObjectTest : public SceneTest {};

TEST_F(SceneObjectTest, ActiveInHierarchyDrivesEnableAndDisable) {
  SceneObject& panel = scene().CreateObject("Panel");
  SceneObject& label = scene().CreateObject("Label", &panel);
  label.AddComponent<Recorder>(log, "L");
  EXPECT_THAT(log, ElementsAre("L awake", "L enable"));
  log.clear();

  panel.SetActive(false);
  EXPECT_TRUE(label.activeSelf());
  EXPECT_FALSE(label.activeInHierarchy());
  label.SetActive(false);  // already off through the parent: nothing new
  panel.SetActive(true);   // the label's own flag still holds it off
  EXPECT_FALSE(label.activeInHierarchy());
  label.SetActive(true);
  // Four switches give two notes: only those that changed activeInHierarchy count.
  EXPECT_THAT(log, ElementsAre("L disable", "L enable"));
}

TEST_F(SceneObjectTest, AwakeWaitsForActivationAndStartComesWithTheFirstFrame) {
  SceneObject& hidden = scene().CreateObject("Hidden");
  hidden.SetActive(false);
  auto& rec = hidden.AddComponent<Recorder>(log, "H");
  rec.noteUpdates = true;
  EXPECT_THAT(log, IsEmpty());
  engine.RunFrames(1);
  EXPECT_THAT(log, IsEmpty());  // inactive objects get nothing

  hidden.SetActive(true);
  EXPECT_THAT(log, ElementsAre("H awake", "H enable"));
  engine.RunFrames(2);
  // Start comes once, before the first update, so two frames give one start and two updates.
  EXPECT_THAT(log, ElementsAre("H awake", "H enable", "H start", "H update", "H update"));

  log.clear();
  rec.SetEnabled(false);
  // This frame runs with the component disabled, so it leaves no update line although noteUpdates
  // is still on.
  engine.RunFrames(1);
  rec.SetEnabled(true);
  EXPECT_THAT(log, ElementsAre("H disable", "H enable"));  // no second awake or start
}

// Awake of an attached tree sees the whole tree (layouts and copies are built this way).
TEST_F(SceneObjectTest, AttachedTreeWakesWithItsChildrenInPlace) {
  struct FindsChild : Cloneable<FindsChild> {
    SceneObject* found = nullptr;
    void Awake() override { found = object().Find("Deep"); }
  };
  // The test owns the tree through this pointer until Attach takes it over.
  auto tree = scene().NewDetached("Root");
  auto& probe = tree->AddComponent<FindsChild>();
  // A detached object can be a parent, so the tree is complete before anything in it wakes. Deep
  // sits two levels down, which also makes Find look beyond direct children.
  SceneObject& mid = scene().CreateObject("Mid", tree.get());
  SceneObject& deep = scene().CreateObject("Deep", &mid);
  EXPECT_FALSE(deep.activeInHierarchy());
  EXPECT_EQ(probe.found, nullptr);  // nothing wakes while detached
  scene().Attach(std::move(tree));
  EXPECT_EQ(probe.found, &deep);
  EXPECT_TRUE(deep.activeInHierarchy());
}

TEST_F(SceneObjectTest, CopiesAreNamedCloneAndFoundByNameAndTag) {
  auto box = scene().NewDetached("Box1");
  box->SetTag("LandItem");
  box->SetLocalScale({2, 2, 1});
  SceneObject& lid = scene().CreateObject("Lid", box.get());
  // The pointer is given away here, so box must not be used afterwards; lid stays valid as a part
  // of the template.
  SceneObject& boxTemplate = scene().AddTemplate(std::move(box));
  EXPECT_TRUE(lid.isTemplate());
  EXPECT_FALSE(lid.activeInHierarchy());
  SceneObject& field = scene().CreateObject("Field");

  SceneObject& a = scene().Instantiate(boxTemplate, {3, 4, 0}, &field);
  SceneObject& b = scene().Instantiate(boxTemplate, &field);
  EXPECT_EQ(a.name(), "Box1(Clone)");
  EXPECT_EQ(a.localPosition(), (Vec3{3, 4, 0}));
  EXPECT_EQ(a.localScale(), (Vec3{2, 2, 1}));
  ASSERT_EQ(a.childCount(), 1u);
  EXPECT_EQ(a.child(0).name(), "Lid");  // children keep their names
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(a.isTemplate());

  EXPECT_EQ(scene().Find("Box1"), nullptr);  // templates are not in the live tree
  EXPECT_EQ(scene().FindTemplate("Box1"), &boxTemplate);
  // Both copies bear this name, and the earlier one is returned.
  EXPECT_EQ(scene().Find("Box1(Clone)"), &a);
  EXPECT_EQ(field.Find("Lid"), &a.child(0));
  EXPECT_EQ(scene().Find("Lid"), &a.child(0));
  EXPECT_EQ(scene().FindAllWithTag("LandItem"), (std::vector<SceneObject*>{&a, &b}));

  b.SetActive(false);
  EXPECT_EQ(scene().FindAllWithTag("LandItem", Search::ActiveOnly),
            (std::vector<SceneObject*>{&a}));
  EXPECT_EQ(scene().Find("Box1(Clone)", Search::ActiveOnly), &a);
  a.SetActive(false);
  // Both copies are off now, so only the default search, which includes inactive objects, still
  // finds one.
  EXPECT_EQ(scene().Find("Box1(Clone)", Search::ActiveOnly), nullptr);
  EXPECT_EQ(scene().Find("Box1(Clone)"), &a);
}

TEST_F(SceneObjectTest, CopyPointsReferencesAtItsOwnParts) {
  auto bar = scene().NewDetached("Bar");
  auto fg = scene().NewDetached("Foreground");
  auto& sprite = fg->AddComponent<Sprite>();
  auto& fill = bar->AddComponent<FillBar>();
  // Set while the two trees are still apart. The sprite joins the tree to be copied with the
  // second Attach, and the copy must then point at its own sprite, not at this one.
  fill.foreground = &sprite;
  SceneObject& original = scene().Attach(std::move(bar));
  scene().Attach(std::move(fg), &original);

  SceneObject& copy = scene().Instantiate(original);
  auto* copiedFill = copy.GetComponent<FillBar>();
  ASSERT_NE(copiedFill, nullptr);
  EXPECT_EQ(copiedFill->foreground, copy.Find("Foreground")->GetComponent<Sprite>());
  copiedFill->SetValue(0.25f);
  EXPECT_FLOAT_EQ(copiedFill->foreground->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(sprite.fillAmount, 1.0f);  // the original is untouched
}

TEST_F(SceneObjectTest, CopyingAComponentWithoutCopySupportIsRefused) {
  // Derives from Component directly and not through Cloneable, so it has no copy support.
  struct Plain : Component {};
  SceneObject& o = scene().CreateObject("Odd");
  o.AddComponent<Plain>();
  try {
    scene().Instantiate(o);
    FAIL() << "expected a refusal";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Odd\""));
  }
  // The refused copy leaves nothing under its name in the scene.
  EXPECT_EQ(scene().Find("Odd(Clone)"), nullptr);
}

TEST_F(SceneObjectTest, DestructionWaitsForTheEndOfTheFrame) {
  struct SelfDestroyer : Cloneable<SelfDestroyer> {
    bool* stillThere = nullptr;
    void Update(float) override {
      // Only marks the object: searches skip it from here on, but its child and this running
      // component stay until the frame ends.
      object().Destroy();
      *stillThere = object().scene().Find("Box1(Clone)") == nullptr &&
                    object().childCount() == 1;  // not found, yet intact
    }
  };
  SceneObject& box = scene().CreateObject("Box1(Clone)");
  SceneObject& lid = scene().CreateObject("Lid", &box);
  lid.AddComponent<Recorder>(log, "lid");
  bool stillThere = false;
  box.AddComponent<SelfDestroyer>().stillThere = &stillThere;
  // Turns false once the object is gone, so it can be tested after the frame, when box itself must
  // not be touched.
  ObjectRef ref = box.ref();
  int ticks = 0;
  box.Repeat(0, 0.01, [&] { ++ticks; });
  log.clear();

  engine.RunFrames(1);
  EXPECT_TRUE(stillThere);  // checked during the frame, before the end
  EXPECT_FALSE(ref);
  EXPECT_EQ(ticks, 0);  // its timer stopped with it
  EXPECT_THAT(log, ElementsAre("lid start", "lid disable", "lid destroy"));
  EXPECT_EQ(scene().rootCount(), 0u);
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 0);
}

TEST_F(SceneObjectTest, PositionsComposeThroughParentsAndSetParentKeepsLocalByDefault) {
  SceneObject& root = scene().CreateObject("UI");
  root.SetLocalPosition({100, 0, 0});
  root.SetLocalScale({2, 2, 1});
  SceneObject& a = scene().CreateObject("A", &root);
  a.SetLocalPosition({10, 5, 0});
  // Parent position plus parent scale times local position: 100 + 2 * 10 = 120 and 0 + 2 * 5 = 10.
  EXPECT_EQ(a.position(), (Vec3{120, 10, 0}));

  SceneObject& other = scene().CreateObject("Other");
  a.SetParent(&other);  // local coordinates stay
  EXPECT_EQ(a.localPosition(), (Vec3{10, 5, 0}));
  a.SetParent(&root, true);  // world position stays
  EXPECT_EQ(a.position(), (Vec3{10, 5, 0}));
  // The parent's transform is undone to keep the world position: (10 - 100) / 2 = -45 and (5 - 0)
  // / 2 = 2.5.
  EXPECT_EQ(a.localPosition(), (Vec3{-45, 2.5f, 0}));
  EXPECT_FALSE(root.SetParent(&a));  // no cycles
}

}  // namespace
}  // namespace mk::enginetest
