/*
 * Turns a gear record into its picture, made of an icon from one of two atlases, a grade frame and
 * an upgrade mark, and passes a touch on a grid icon to the inventory. SetItemDetails keeps a copy
 * of the record, builds the code from type, grade and icon index, and draws both through
 * DrawGearIcon, so what an icon shows and what Matches compares come from the same call.
 */
#include "gear/inventory_icons.h"

#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "gear/inventory_part.h"
#include "records/qm_const.h"
#include "stage/play/scene_play_ui.h"

namespace mk {

std::string_view GearAtlasOf(int32_t type) { return type > 5 ? "GearAtlasII" : "GearAtlasI"; }

std::string UpgradeMark(int32_t upgLv) { return upgLv != 0 ? "+" + std::to_string(upgLv) : ""; }

void DrawGearIcon(Sprite* icon, Sprite* frame, Label* upgLv, const std::string& code, int32_t type,
                  int32_t grade, int32_t upg) {
  // Each widget may be null and is then skipped.
  if (icon) {
    icon->atlas = std::string(GearAtlasOf(type));
    icon->spriteName = code;
  }
  if (frame) frame->spriteName = std::string(QmConst::EquipFrameOf(code, grade));
  if (upgLv) upgLv->SetText(UpgradeMark(upg));
}

void EQItem::SetItemDetails(const EquipInInven& record) {
  // A copy made under a hidden panel has not woken yet.
  if (!sprEQItemIcon) Awake();
  item = record;
  currentEQCode = EquipInInven::MakeEquipCode(record.Type_, record.Class, record.IconIdx);
  DrawGearIcon(sprEQItemIcon, sprEQItemClass, lblEQItemUpg, currentEQCode, record.Type_,
               record.Class, record.UpgLv);
}

void EQItem::Awake() {
  // The copy's own widgets, found once when it is made.
  if (SceneObject* o = object().Find("sprEQItemIcon")) sprEQItemIcon = o->GetComponent<Sprite>();
  if (SceneObject* o = object().Find("sprEQItemClass")) sprEQItemClass = o->GetComponent<Sprite>();
  if (SceneObject* o = object().Find("lblEQItemUpg")) lblEQItemUpg = o->GetComponent<Label>();
}

void EQItem::OnClick() {
  ScenePlayUI* ui = ScenePlayUI::Of(scene());
  if (!ui) return;
  // The flag set on the storage template picks the handler.
  if (storage)
    ui->inventory().OnStorageIconClick(*this);
  else
    ui->inventory().OnBagIconClick(*this);
}

}  // namespace mk
