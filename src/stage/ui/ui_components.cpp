/*
 * Registers the UI components under the type names that layouts use, most of the work being to
 * pair each C++ class with its string and, where it has settings, with a callback that copies
 * layout properties into its fields. AddUiComponents is the single entry point and does nothing
 * but fill the LayoutOptions it is given, so it has to run before those options are used to build
 * a layout that names these types. The slide motions share one property and go through AddSlide;
 * the others are registered directly.
 */
#include "stage/ui/ui_components.h"

#include "engine/ui/pool_util.h"
#include "engine/ui/ui_buttons.h"
#include "stage/component_props.h"
#include "stage/ui/effect_components.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

// T needs a base_point field that Number can fill, otherwise the callback does not compile. The
// callback captures nothing, so one registration serves any number of components of the type.
template <class T>
void AddSlide(LayoutOptions& options, const char* type) {
  AddLayoutComponent<T>(options, type, [](T& c, ComponentProps& p) {
    // The field's current value is passed as the fallback, so a layout that omits base_point keeps
    // what the class itself set.
    c.base_point = p.Number("base_point", c.base_point);
  });
}

}  // namespace

void AddUiComponents(LayoutOptions& options) {
  // In these lines the class and the string are given separately, and the compiler cannot check
  // that they agree. A misspelt string would register the class under a name no layout asks for,
  // so a new motion needs both written with care.
  AddSlide<DtMove_Bottom_Act2Diff>(options, "DtMove_Bottom_Act2Diff");
  AddSlide<DtMove_Bottom_Armendis>(options, "DtMove_Bottom_Armendis");
  AddSlide<DtMove_Bottom_Character>(options, "DtMove_Bottom_Character");
  AddSlide<DtMove_Bottom_Coupon>(options, "DtMove_Bottom_Coupon");
  AddSlide<DtMove_Bottom_Donation>(options, "DtMove_Bottom_Donation");
  AddSlide<DtMove_Bottom_InvenL_Gear>(options, "DtMove_Bottom_InvenL_Gear");
  AddSlide<DtMove_Bottom_InvenR_Gear>(options, "DtMove_Bottom_InvenR_Gear");
  AddSlide<DtMove_Bottom_NPCArtisan>(options, "DtMove_Bottom_NPCArtisan");
  AddSlide<DtMove_Bottom_NPCAssassin>(options, "DtMove_Bottom_NPCAssassin");
  AddSlide<DtMove_Bottom_NPCExchange>(options, "DtMove_Bottom_NPCExchange");
  AddSlide<DtMove_Bottom_NPCHunter>(options, "DtMove_Bottom_NPCHunter");
  AddSlide<DtMove_Bottom_NPCPotion>(options, "DtMove_Bottom_NPCPotion");
  AddSlide<DtMove_Bottom_NPCSynthesis>(options, "DtMove_Bottom_NPCSynthesis");
  AddSlide<DtMove_Bottom_NPCMurkhold>(options, "DtMove_Bottom_NPCMurkhold");
  AddSlide<DtMove_Bottom_NPCTutorial>(options, "DtMove_Bottom_NPCTutorial");
  AddSlide<DtMove_Bottom_NPCWeapon>(options, "DtMove_Bottom_NPCWeapon");
  AddSlide<DtMove_Bottom_NPCWheel>(options, "DtMove_Bottom_NPCWheel");
  AddSlide<DtMove_Bottom_Postbox>(options, "DtMove_Bottom_Postbox");
  AddSlide<DtMove_Bottom_Quest>(options, "DtMove_Bottom_Quest");
  AddSlide<DtMove_Bottom_Research>(options, "DtMove_Bottom_Research");
  AddSlide<DtMove_Bottom_Skills>(options, "DtMove_Bottom_Skills");
  AddSlide<DtMove_Bottom_Skins>(options, "DtMove_Bottom_Skins");
  AddSlide<DtMove_Bottom_SpecialMask>(options, "DtMove_Bottom_SpecialMask");
  AddSlide<DtMove_Bottom_Tutorial>(options, "DtMove_Bottom_Tutorial");
  AddSlide<DtMove_Bottom_WorldBoss>(options, "DtMove_Bottom_WorldBoss");
  AddSlide<DtMove_Bottom_WorldMap>(options, "DtMove_Bottom_WorldMap");
  AddSlide<DtMove_Left_InvenCommon>(options, "DtMove_Left_InvenCommon");
  AddSlide<DtMove_Left_InvenL>(options, "DtMove_Left_InvenL");
  AddSlide<DtMove_Right_InvenR>(options, "DtMove_Right_InvenR");
  AddSlide<DtMove_Top_BattleResult>(options, "DtMove_Top_BattleResult");
  AddSlide<DtMove_Top_GameOver>(options, "DtMove_Top_GameOver");

  AddLayoutComponent<Tw_Alpha>(options, "Tw_Alpha", [](Tw_Alpha& c, ComponentProps& p) {
    // The three properties are independent: a layout that gives only alphaTo changes that one and
    // keeps the class's own duration and startDelay.
    c.duration = p.Number("duration", c.duration);
    c.startDelay = p.Number("startDelay", c.startDelay);
    c.alphaTo = p.Number("alphaTo", c.alphaTo);
  });
  AddLayoutComponent<Popup>(options, "Popup", [](Popup& c, ComponentProps& p) {
    c.duration = p.Number("duration", c.duration);
    c.startDelay = p.Number("startDelay", c.startDelay);
    // The key has to match the layouts letter for letter. Renaming it on one side only would make
    // the lookup miss and silently keep the default.
    c.isBoundceIn = p.Bool("isBoundceIn", c.isBoundceIn);
    c.scaleTo = p.Vector("scaleTo", c.scaleTo);
  });
  // These five register no callback, so no property is read for them here and they run with the
  // values of their classes.
  AddLayoutComponent<Dt_Popup_Punch>(options, "Dt_Popup_Punch");
  AddLayoutComponent<Dt_Popup_Punch_Long>(options, "Dt_Popup_Punch_Long");
  AddLayoutComponent<Dt_Popup_Punch_EquipUpg>(options, "Dt_Popup_Punch_EquipUpg");
  AddLayoutComponent<Dt_Scale_Horizontal>(options, "Dt_Scale_Horizontal");
  AddLayoutComponent<Dt_Scale_Vertical>(options, "Dt_Scale_Vertical");

  AddLayoutComponent<EffectAutoHide>(
      options, "EffectAutoHide",
      [](EffectAutoHide& c, ComponentProps& p) { c.delay = p.Number("delay", c.delay); });
  AddLayoutComponent<Plus1AutoHide>(options, "Plus1AutoHide");
  AddLayoutComponent<SelfDestruct>(options, "SelfDestruct", [](SelfDestruct& c, ComponentProps& p) {
    c.selfdestruct_in = p.Number("selfdestruct_in", c.selfdestruct_in);
  });
  AddLayoutComponent<GemSimpleRotate>(
      options, "GemSimpleRotate", [](GemSimpleRotate& c, ComponentProps& p) {
        c.gemRotationSpeed = p.Number("gemRotationSpeed", c.gemRotationSpeed);
      });
  AddLayoutComponent<TreasureItem>(options, "TreasureItem");
  AddLayoutComponent<RecyclableObject>(options, "RecyclableObject");

  AddLayoutComponent<UIButtonII>(options, "UIButtonII", [](UIButtonII& c, ComponentProps& p) {
    // The sprite names are read without passing the current value, so unlike the motions above, a
    // name left out of the layout does not keep what the field held before.
    c.hoverSprite = p.String("hoverSprite");
    c.pressedSprite = p.String("pressedSprite");
    c.disabledSprite = p.String("disabledSprite");
    c.hoverSprite2D = p.String("hoverSprite2D");
    c.pressedSprite2D = p.String("pressedSprite2D");
    c.disabledSprite2D = p.String("disabledSprite2D");
    c.pixelSnap = p.Bool("pixelSnap", false);
    c.dragHighlight = p.Bool("dragHighlight", false);
    // The key is "enabled" although the field is isEnabled. A button works unless the layout says
    // false, while pixelSnap and dragHighlight stay off unless asked for.
    c.isEnabled = p.Bool("enabled", true);
  });
  AddLayoutComponent<UIEventButton>(options, "UIEventButton");
}

}  // namespace mk
