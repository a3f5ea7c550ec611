/*
 * Registers the UI component types a layout can name, filling the LayoutOptions that
 * AddUiComponents receives. Panel slides come first, through AddSlides, which turns each row of
 * kSlideKinds into a type of its own that builds a DtMove. The other types go through
 * AddLayoutComponent, most with a function that copies properties into the new component's fields.
 * Registration creates no component: the stored functions need an object and its JSON, which they
 * get only when they are called.
 */
#include "stage/ui/ui_components.h"

#include "engine/ui/pool_util.h"
#include "engine/ui/ui_buttons.h"
#include "stage/component_props.h"
#include "stage/ui/effect_components.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

// Every slide is a DtMove set up from its row; a layout may still move its hidden point.
void AddSlides(LayoutOptions& options) {
  for (const SlideKind& k : kSlideKinds) {
    // The row is captured by value, so the stored function keeps its own axis and base point after
    // the loop has ended. Assigning by key means a type listed twice would keep its last row.
    options.components[k.type] = [k](SceneObject& o, const nlohmann::json& j) {
      ComponentProps p(j);
      DtMove& c = o.AddComponent<DtMove>();
      c.axis = k.axis;
      c.base_point = p.Number("base_point", k.basePoint);
      p.Done();
    };
  }
}

}  // namespace

void AddUiComponents(LayoutOptions& options) {
  AddSlides(options);

  // Here and below, the field's current value is passed as the fallback, so a property the layout
  // omits leaves the component's own default in place.
  AddLayoutComponent<Tw_Alpha>(options, "Tw_Alpha", [](Tw_Alpha& c, ComponentProps& p) {
    c.duration = p.Number("duration", c.duration);
    c.startDelay = p.Number("startDelay", c.startDelay);
    c.alphaTo = p.Number("alphaTo", c.alphaTo);
  });
  AddLayoutComponent<Popup>(options, "Popup", [](Popup& c, ComponentProps& p) {
    c.duration = p.Number("duration", c.duration);
    c.startDelay = p.Number("startDelay", c.startDelay);
    c.isBoundceIn = p.Bool("isBoundceIn", c.isBoundceIn);
    c.scaleTo = p.Vector("scaleTo", c.scaleTo);
  });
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
    // The six sprite names are read without a fallback from the component, unlike the numbers
    // above.
    c.hoverSprite = p.String("hoverSprite");
    c.pressedSprite = p.String("pressedSprite");
    c.disabledSprite = p.String("disabledSprite");
    c.hoverSprite2D = p.String("hoverSprite2D");
    c.pressedSprite2D = p.String("pressedSprite2D");
    c.disabledSprite2D = p.String("disabledSprite2D");
    // The flags fall back to literals, not to the component's initial values: a button is enabled
    // unless its layout says otherwise. Note that the property is "enabled" while the field is
    // isEnabled.
    c.pixelSnap = p.Bool("pixelSnap", false);
    c.dragHighlight = p.Bool("dragHighlight", false);
    c.isEnabled = p.Bool("enabled", true);
  });
  AddLayoutComponent<UIEventButton>(options, "UIEventButton");
}

}  // namespace mk
