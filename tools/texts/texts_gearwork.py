"""Texts of the forge panels: upgrade, level-up, attribute change, hell-up and the set table."""


def add_texts(add, add_list):
    add("lblGearUpgradeConfirm", "강화하기", "Upgrade")
    add("lblGearUpgradeCancel", "취소", "Cancel")
    add("lblGearLevelUpConfirm", "레벨 업", "Level Up")
    add("lblGearLevelUpLimit", "최대 Lv.{0}", "Max Lv.{0}")
    add("lblGearChangeConfirm", "골드로 변경", "Reroll with Gold")
    add("lblGearChangeConfirmRuby", "루비 50개로 변경", "Reroll for 50 Rubies")
    add("lblGearWorkOwned", "보유 {0:N0}", "Owned {0:N0}")
    add("lblHellUpConfirm[0]", "각성", "Awaken")
    add("lblHellUpConfirm[1]", "각성", "Awaken")
    add("lblSetFXTier[0]", "2세트 +2%", "2 pieces +2%")
    add("lblSetFXTier[1]", "3세트 +5%", "3 pieces +5%")
    add("lblSetFXTier[2]", "4세트 이상 +9%", "4+ pieces +9%")
    for i in range(6):
        add(f"lblSetFXSet[{i}]", f"{i + 1}번 세트", f"Set {i + 1}")
    add("TogglePanelToast_HellGearIsFinal", "지옥 장비의 옵션은 바꿀 수 없습니다.",
        "Hell gear's attributes can't be rerolled.")
