"""Texts of the HUD effect layer: the fixed words on its banners and numbers."""


def add_texts(add, add_list):
    add("AHL_lblLevelUp", "레벨 업!", "LEVEL UP!")
    add("AHL_lblGearLevelUp", "장비 레벨 업!", "Gear Level Up!")
    add("AHL_lblCritical", "치명타!", "CRITICAL!")
    add("AHL_lblCurse", "저주!", "Cursed!")
    add("AHL_lblRankUp", "등급 상승!", "Rank Up!")
