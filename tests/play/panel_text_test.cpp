// What the panels say: every label a player can see reads as text of the chosen language, never
// as the raw key of a text that is missing.
#include <regex>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "play/inventory_fixture.h"

namespace mk::playtest {
namespace {

class PanelTextTest : public InventoryTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Labels shown now whose text looks like a key: "STAT_TYPE5", "gear_type_3", "lblSomething".
  std::string RawKeysShown() {
    static const std::regex kKey("^([A-Za-z0-9]+(_[A-Za-z0-9]+)+|lbl[A-Z][A-Za-z0-9]*)$");
    std::string found;
    scene().Visit(Search::ActiveOnly, [&](SceneObject& o) {
      if (auto* label = o.GetComponent<Label>())
        if (std::regex_match(label->plainText(), kKey))
          found += o.name() + " = " + label->plainText() + "; ";
      return true;
    });
    return found;
  }
};

TEST_P(PanelTextTest, NoPanelShowsARawTextKey) {
  ASSERT_TRUE(world().Get<LanguageStore>().SetLanguage(GetParam()));
  Enter(1);
  // A weapon with an attribute, a plain armour piece, and a core-stat kind that has no name of
  // its own (a defence piece levelled up from kind 5).
  EquipInInven odd = Item("eq00001");
  odd.StatType = 205;
  slot().lstEquipInvenR = {Item("eq10002", 10, 5), Item("eq00001"), odd};
  Reload();
  inv().TogglePanelInventory(true);
  harness->Frames(2);
  EXPECT_EQ(RawKeysShown(), "") << "the bag";
  for (size_t i = 0; i < 3; ++i) {
    TouchBag(i);
    harness->Frames(2);
    EXPECT_EQ(RawKeysShown(), "") << "bag item " << i;
  }
  for (auto open : {&InventoryPart::TogglePanelSellAll, &InventoryPart::TogglePanelSalvageAll}) {
    (inv().*open)(true);
    harness->Frames(2);
    EXPECT_EQ(RawKeysShown(), "");
    (inv().*open)(false);
  }
}

// The awakening button is off for gear that cannot awaken; a touch on it then says why instead of
// doing nothing, and a weapon that can awaken opens the awakening panel as before.
TEST_P(PanelTextTest, TheAwakeningButtonSaysWhyItIsOff) {
  ASSERT_TRUE(world().Get<LanguageStore>().SetLanguage(GetParam()));
  Enter(1);
  inv().TogglePanelInventory(true);
  slot().lstEquipInvenL[10] = Item("eqa0002");  // a common weapon
  Reload();
  inv().CurrentEQItemInvenL(10);
  harness->Frames(90);  // the panel slides in
  {
    const Rect r = scene().Find("Sprite EQHellUp")->GetComponent<Sprite>()->DesignRect();
    Widget* hit = UiEvents::HitTest(scene(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().name(), "Sprite EQHellUp Why");
  }
  harness->Press("Sprite EQHellUp Why");
  harness->Frames(2);
  EXPECT_TRUE(scene().Find("goToast")->activeSelf());
  EXPECT_EQ(scene().Find("lblToast")->GetComponent<Label>()->plainText(),
            LocalizationHelper::Localize(world(), "TogglePanelToast_HellUpNeeds"));

  slot().lstEquipInvenL[10] = Item("eqa5002", 10, 0, 100, 1, 10);  // an Artifact weapon at +10
  Reload();
  inv().CurrentEQItemInvenL(10);
  harness->Frames(90);  // the panel slides in
  harness->Press("Sprite EQHellUp");
  harness->Frames(2);
  EXPECT_TRUE(scene().Find("panelHellUp")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PanelTextTest, ::testing::Values("en", "ko"));

}  // namespace
}  // namespace mk::playtest
