#pragma once
// Gear icons: the bag and storage icons with their copy of the item, and the drawing of any gear
// picture (icon, grade frame, upgrade mark) shared by the slots, the grids and the banners.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "records/equip_in_inven.h"

namespace mk {

class Label;
class Sprite;

// The atlas of a gear type's icons: types 0-5 in the first, 6-11 in the second.
std::string_view GearAtlasOf(int32_t type);
// Icon, frame and upgrade mark of an item (set and ult pieces have their own frames).
void DrawGearIcon(Sprite* icon, Sprite* frame, Label* upgLv, const std::string& code, int32_t type,
                  int32_t grade, int32_t upg);
// "+7", or empty at +0.
std::string UpgradeMark(int32_t upgLv);

// One bag icon (EQItem) or storage icon (EQItemCommon: `storage` set). It holds a copy of its
// record and answers a touch itself.
class EQItem : public Cloneable<EQItem> {
 public:
  bool storage = false;
  EquipInInven item;
  std::string currentEQCode;
  Sprite* sprEQItemIcon = nullptr;
  Sprite* sprEQItemClass = nullptr;
  Label* lblEQItemUpg = nullptr;

  // Copies the item and draws it.
  void SetItemDetails(const EquipInInven& record);
  // Same code, core value and first attribute value as the selection: the rule by which a
  // selected item is found again.
  bool Matches(std::string_view code, int32_t statValue, float attrValue1) const {
    return currentEQCode == code && item.StatValue == statValue && item.AttrValue1 == attrValue1;
  }

  void Awake() override;
  void OnClick() override;
};

}  // namespace mk
