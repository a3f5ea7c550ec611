#!/usr/bin/env python3
"""Writes the game's texts: assets/text/ko.json and assets/text/en.json.

The JSON files are what the game reads; this script is where the texts are written and the
gear names are composed. Run it after changing a text and commit both outputs with it:

    python3 tools/texts/generate_texts.py

Every key has a Korean and an English text. List-valued keys ("EquipClassName",
"StageName", "difficulty") are one text with the entries separated by ",", so no entry
may contain a comma.
"""

import json
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT_DIR = ROOT / "assets" / "text"

TEXTS = {}  # key -> (ko, en)


def add(key, ko, en):
    if key in TEXTS:
        raise SystemExit(f"duplicate key {key}")
    TEXTS[key] = (ko, en)


def add_list(key, pairs):
    for ko, en in pairs:
        if "," in ko or "," in en:
            raise SystemExit(f"{key}: list entry with a comma: {ko} / {en}")
    add(key, ",".join(p[0] for p in pairs), ",".join(p[1] for p in pairs))


# ---------------------------------------------------------------------------------------
# Gear: grades, types, stats, attributes, hell targets
# ---------------------------------------------------------------------------------------

GRADES = [("일반", "Common"), ("고급", "Uncommon"), ("희귀", "Rare"), ("전설", "Legendary"),
          ("고대", "Ancient"), ("유물", "Artifact"), ("궁극", "Ultimate")]

# Shown in front of the item name, "[Common] Worn Cap", hence the brackets and the blank.
add_list("EquipClassName", [(f"[{ko}] ", f"[{en}] ") for ko, en in GRADES])

GEAR_TYPES = [("투구", "Helmet"), ("갑옷", "Armor"), ("하의", "Legs"), ("손목", "Wrists"),
              ("어깨", "Shoulders"), ("장갑", "Gloves"), ("허리띠", "Belt"), ("신발", "Boots"),
              ("목걸이", "Necklace"), ("반지", "Ring"), ("주무기", "Main Weapon"),
              ("보조무기", "Off-hand Weapon")]
for t, (ko, en) in enumerate(GEAR_TYPES):
    add(f"gear_type_{t}", ko, en)

add("STAT_TYPE0", "공격력", "Attack")
add("STAT_TYPE1", "방어력", "Defense")

# Skill names by skill index (passive 0-3, blue 4-7, green 8-11, purple 12-15, red 16-19).
SKILL_NAMES = [
    ("신성한 은총", "Holy Grace"), ("예리한 집중", "Keen Focus"), ("배수의 진", "Last Stand"),
    ("내세의 축복", "Afterlife"),
    ("연쇄 번개", "Chain Lightning"), ("얼음 결정", "Ice Crystal"), ("냉기 화살", "Frozen Bolt"),
    ("얼음 폭발", "Ice Burst"),
    ("저주의 낙인", "Curse Drop"), ("부식 광선", "Corrosion Beam"), ("죽음의 광선", "Death Ray"),
    ("지옥 송곳", "Tip of Hell"),
    ("눈보라", "Blizzard"), ("야만의 강타", "Barbaric Smash"), ("난투", "Dogfight"),
    ("광란의 유성", "Frenzy Meteor"),
    ("불꽃비", "Flame Rain"), ("화염구", "Fireball"), ("최후의 날", "Doomsday"),
    ("붕괴", "Implode"),
]
for s, (ko, en) in enumerate(SKILL_NAMES):
    add(f"SKILL_NAME_{s}", ko, en)

ATTRIBUTES = [
    ("힘", "Strength"), ("민첩", "Dexterity"), ("지능", "Intelligence"), ("체력", "Vitality"),
    ("골드 획득량", "Gold Gain"), ("경험치 획득량", "XP Gain"),
    ("몬스터 조우율", "Encounter Rate"), ("최대 마나", "Max Mana"), ("마나 회복", "Mana Regen"),
    ("회피", "Dodge"), ("명중", "Accuracy"), ("행운", "Luck"), ("치명타 피해", "Critical Damage"),
    ("치명타 확률", "Critical Chance"),
]
ATTRIBUTES += [(f"{ko} 피해", f"{en} Damage") for ko, en in SKILL_NAMES[4:]]
ATTRIBUTES += [("낙석 일격", "Rockfall Strike"), ("지진 일격", "Quake Strike"),
               ("산사태 일격", "Avalanche Strike"), ("흡혈", "Life Steal"),
               ("강화 성공률", "Upgrade Chance"), ("게임 속도", "Game Speed"),
               ("재료 획득량", "Material Gain")]
assert len(ATTRIBUTES) == 37
for a, (ko, en) in enumerate(ATTRIBUTES):
    add(f"ATTR_TYPE_{a}", ko, en)

add("targetEnemy_Boss", "보스", "Bosses")
add("targetEnemy_Transcendent", "초월체", "Transcendents")
add("targetEnemy_Monsters", "일반 몬스터", "Monsters")

# ---------------------------------------------------------------------------------------
# Gear names. The key of an item's name is its gear code "eq" + type (hex) + grade +
# picture (three digits). Every picture of every type and grade has a name.
# ---------------------------------------------------------------------------------------

# Pictures per type (rows) and grade 0-5 (columns).
PICTURES = [
    [18, 18, 14, 13, 6, 18],
    [20, 18, 17, 14, 6, 16],
    [14, 14, 11, 10, 6, 15],
    [14, 13, 11, 10, 6, 12],
    [17, 17, 14, 12, 6, 14],
    [14, 12, 11, 10, 6, 12],
    [10, 10, 10, 10, 6, 13],
    [10, 10, 10, 10, 6, 13],
    [14, 14, 14, 14, 10, 8],
    [16, 16, 16, 16, 0, 5],
    [23, 20, 20, 20, 9, 8],
    [23, 20, 20, 20, 9, 6],
]

# Nouns per type for plain (grades 0-1), fine (2-3) and grand (4-5) items.
NOUNS = {
    0: ([("모자", "Cap"), ("두건", "Hood"), ("투구", "Helmet"), ("사슬 두건", "Coif"),
         ("가죽 모자", "Leather Cap")],
        [("투구", "Helm"), ("대형 투구", "Greathelm"), ("서클릿", "Circlet"), ("면갑 투구", "Visored Helm")],
        [("왕관", "Crown"), ("투구", "Helm"), ("서클릿", "Circlet"), ("대형 투구", "Greathelm")]),
    1: ([("조끼", "Vest"), ("튜닉", "Tunic"), ("누비옷", "Padded Jerkin"), ("가죽 갑옷", "Leather Armor"),
         ("셔츠", "Shirt")],
        [("갑옷", "Armor"), ("사슬 갑옷", "Chainmail"), ("흉갑", "Breastplate"), ("로브", "Robe")],
        [("판금 갑옷", "Plate Armor"), ("로브", "Robe"), ("흉갑", "Cuirass"), ("예복", "Vestments")]),
    2: ([("바지", "Trousers"), ("반바지", "Shorts"), ("레깅스", "Leggings"), ("가죽 바지", "Leather Pants")],
        [("각반", "Legguards"), ("그리브", "Greaves"), ("킬트", "Kilt"), ("다리 보호대", "Legwraps")],
        [("다리 갑옷", "Legplates"), ("그리브", "Greaves"), ("각반", "Legguards")]),
    3: ([("손목 띠", "Wristband"), ("팔찌", "Bracelet"), ("손목 보호대", "Wristguard")],
        [("팔 보호대", "Bracers"), ("완갑", "Vambraces"), ("팔찌", "Bangle"), ("손목 보호대", "Wristguards")],
        [("완갑", "Vambraces"), ("팔찌", "Armlet"), ("팔 보호대", "Bracers")]),
    4: ([("어깨 덧댐", "Shoulder Pads"), ("숄", "Shawl"), ("어깨 보호대", "Shoulderguards")],
        [("견갑", "Spaulders"), ("어깨 망토", "Mantle"), ("어깨 갑옷", "Shoulderplates"),
         ("어깨 보호대", "Shoulderguards")],
        [("견갑", "Pauldrons"), ("망토", "Cloak"), ("어깨 갑옷", "Epaulets")]),
    5: ([("장갑", "Gloves"), ("손싸개", "Handwraps"), ("벙어리장갑", "Mittens")],
        [("장갑", "Gloves"), ("건틀릿", "Gauntlets"), ("손 보호대", "Handguards")],
        [("건틀릿", "Gauntlets"), ("장갑", "Gloves"), ("손아귀", "Grasp")]),
    6: ([("허리띠", "Belt"), ("허리끈", "Cord Belt"), ("띠", "Sash")],
        [("허리띠", "Belt"), ("요대", "Girdle"), ("허리 장식", "Cincture")],
        [("요대", "Girdle"), ("허리띠", "Belt"), ("허리 장식", "Cincture")]),
    7: ([("신발", "Shoes"), ("짚신", "Straw Sandals"), ("장화", "Boots")],
        [("장화", "Boots"), ("전투화", "Warboots"), ("발 보호대", "Footguards")],
        [("장화", "Boots"), ("철갑 장화", "Sabatons"), ("발걸음", "Stride")]),
    8: ([("목걸이", "Necklace"), ("부적", "Charm"), ("펜던트", "Pendant"), ("구슬 목걸이", "Bead Necklace")],
        [("아뮬렛", "Amulet"), ("메달", "Medallion"), ("펜던트", "Pendant"), ("목걸이", "Necklace")],
        [("아뮬렛", "Amulet"), ("목걸이", "Torc"), ("메달", "Medallion")]),
    9: ([("반지", "Ring"), ("가락지", "Band"), ("구리 반지", "Copper Ring"), ("나무 반지", "Wooden Ring")],
        [("반지", "Ring"), ("인장 반지", "Signet"), ("가락지", "Band"), ("은반지", "Silver Ring")],
        [("반지", "Ring"), ("인장 반지", "Signet"), ("가락지", "Band")]),
    10: ([("검", "Sword"), ("짧은 검", "Shortsword"), ("목검", "Wooden Sword"), ("칼", "Blade"),
          ("곡도", "Scimitar")],
         [("장검", "Longsword"), ("대검", "Greatsword"), ("세검", "Rapier"), ("곡도", "Scimitar"),
          ("검", "Sword")],
         [("검", "Sword"), ("대검", "Greatsword"), ("장검", "Longsword"), ("칼날", "Edge")]),
    11: ([("단검", "Dagger"), ("몽둥이", "Club"), ("손도끼", "Hatchet"), ("지팡이", "Staff"),
          ("망치", "Hammer")],
         [("메이스", "Mace"), ("전투 도끼", "Battleaxe"), ("완드", "Wand"), ("단검", "Dagger"),
          ("전투 망치", "Warhammer")],
         [("홀", "Scepter"), ("도끼", "Axe"), ("단검", "Dagger"), ("지팡이", "Staff")]),
}

# Words per grade; "{n}" stands for the noun.
WORDS = {
    0: [("낡은 {n}", "Worn {n}"), ("허름한 {n}", "Shabby {n}"), ("평범한 {n}", "Plain {n}"),
        ("싸구려 {n}", "Cheap {n}"), ("투박한 {n}", "Crude {n}"), ("중고 {n}", "Secondhand {n}"),
        ("빌려 온 {n}", "Borrowed {n}"), ("먼지 쌓인 {n}", "Dusty {n}"),
        ("수상하게 축축한 {n}", "Suspiciously Damp {n}"), ("살짝 씹힌 {n}", "Slightly Chewed {n}"),
        ("농부의 {n}", "Farmer's {n}"), ("견습생의 {n}", "Apprentice's {n}"),
        ("떠돌이의 {n}", "Drifter's {n}"), ("급조한 {n}", "Makeshift {n}")],
    1: [("튼튼한 {n}", "Sturdy {n}"), ("보강된 {n}", "Reinforced {n}"), ("손질된 {n}", "Well-kept {n}"),
        ("민병대 {n}", "Militia {n}"), ("여행자의 {n}", "Traveler's {n}"), ("사냥꾼의 {n}", "Hunter's {n}"),
        ("파수꾼의 {n}", "Sentry's {n}"), ("용병의 {n}", "Mercenary's {n}"), ("단련된 {n}", "Hardened {n}"),
        ("경비병의 {n}", "Guard's {n}"), ("정찰병의 {n}", "Scout's {n}"), ("광부의 {n}", "Miner's {n}"),
        ("반짝이는 {n}", "Shiny {n}")],
    2: [("룬이 새겨진 {n}", "Runed {n}"), ("달빛 어린 {n}", "Moonlit {n}"), ("은빛 {n}", "Silvered {n}"),
        ("기사의 {n}", "Knight's {n}"), ("수호자의 {n}", "Warden's {n}"), ("마력이 깃든 {n}", "Enchanted {n}"),
        ("순례자의 {n}", "Pilgrim's {n}"), ("폭풍을 부르는 {n}", "Stormcalling {n}"),
        ("밤까마귀 {n}", "Nightraven {n}"), ("정예병의 {n}", "Elite {n}"), ("서리 어린 {n}", "Frosted {n}"),
        ("불씨로 벼린 {n}", "Emberforged {n}")],
    3: [("몰락한 왕의 {n}", "Fallen King's {n}"), ("용 사냥꾼의 {n}", "Dragonslayer's {n}"),
        ("용뼈 {n}", "Dragonbone {n}"), ("피로 맹세한 {n}", "Bloodsworn {n}"), ("영웅의 {n}", "Hero's {n}"),
        ("전쟁 군주의 {n}", "Warlord's {n}"), ("망령 기사의 {n}", "Wraith Knight's {n}"),
        ("성기사의 {n}", "Paladin's {n}"), ("대마법사의 {n}", "Archmage's {n}"),
        ("불사조 {n}", "Phoenix {n}"), ("검은 태양의 {n}", "Black Sun {n}"),
        ("천둥 군주의 {n}", "Thunderlord's {n}")],
    4: [("태고의 {n}", "Primeval {n}"), ("첫 왕조의 {n}", "{n} of the First Dynasty"),
        ("거인의 {n}", "Titan's {n}"), ("잊힌 신의 {n}", "{n} of a Forgotten God"),
        ("별로 벼린 {n}", "Starforged {n}"), ("심연의 {n}", "Abyssal {n}"),
        ("세월을 삼킨 {n}", "Ageless {n}"), ("용왕의 {n}", "Dragon King's {n}"),
        ("원로의 {n}", "Elder {n}"), ("침묵하는 성자의 {n}", "{n} of the Silent Saint")],
    5: [("끝없는 밤의 {n}", "{n} of the Endless Night"), ("별을 삼킨 {n}", "Star-Devouring {n}"),
        ("천년 왕국의 {n}", "{n} of the Thousand-Year Realm"), ("죽은 신의 {n}", "{n} of a Dead God"),
        ("새벽을 부르는 {n}", "Dawnbringer {n}"), ("운명을 거스르는 {n}", "Fate-Defying {n}"),
        ("영겁의 {n}", "Eternal {n}"), ("마왕을 쓰러뜨린 {n}", "Demonbane {n}"),
        ("세상 끝의 {n}", "World's End {n}"), ("창세의 {n}", "{n} of Creation")],
}

# Six sets of eight pieces (types 0-7), pictures by type as in the set table.
SET_PICTURES = [
    [10, 8, 7, 4, 6, 4, 5, 5],
    [11, 9, 8, 5, 7, 5, 6, 6],
    [12, 10, 9, 6, 8, 6, 7, 7],
    [13, 11, 10, 7, 9, 7, 8, 8],
    [14, 12, 11, 8, 10, 8, 9, 9],
    [15, 13, 12, 9, 11, 9, 10, 10],
]
SETS = [
    (("밤사냥꾼의", "Nightstalker's"),
     [("두건", "Hood"), ("가죽 조끼", "Jerkin"), ("바지", "Breeches"), ("손목 띠", "Wristwraps"),
      ("망토", "Mantle"), ("장갑", "Gloves"), ("띠", "Sash"), ("장화", "Boots")]),
    (("핏빛 달의", "Blood Moon"),
     [("투구", "Helm"), ("갑옷", "Armor"), ("각반", "Legguards"), ("팔찌", "Bracelets"),
      ("견갑", "Pauldrons"), ("건틀릿", "Gauntlets"), ("허리띠", "Belt"), ("장화", "Boots")]),
    (("서리 군주의", "Frost Sovereign's"),
     [("왕관", "Crown"), ("로브", "Robe"), ("각반", "Leggings"), ("완갑", "Vambraces"),
      ("어깨 망토", "Shoulder Cape"), ("장갑", "Gloves"), ("요대", "Girdle"), ("장화", "Boots")]),
    (("태양 수호단", "Sunguard"),
     [("대형 투구", "Greathelm"), ("흉갑", "Breastplate"), ("다리 갑옷", "Legplates"), ("완갑", "Vambraces"),
      ("견갑", "Pauldrons"), ("건틀릿", "Gauntlets"), ("요대", "Girdle"), ("철갑 장화", "Sabatons")]),
    (("폭풍 방랑자의", "Stormwanderer's"),
     [("모자", "Hat"), ("코트", "Coat"), ("바지", "Trousers"), ("팔 보호대", "Bracers"),
      ("어깨 보호대", "Shoulderguards"), ("장갑", "Gloves"), ("허리띠", "Belt"), ("장화", "Boots")]),
    (("심연 사도의", "Abyssal Herald's"),
     [("가면 투구", "Mask-Helm"), ("예복", "Vestments"), ("각반", "Legguards"), ("팔찌", "Armlets"),
      ("견갑", "Pauldrons"), ("손아귀", "Grasp"), ("요대", "Girdle"), ("장화", "Treads")]),
]

# One of a kind: the ult items, the Armendis swords and the ten weapons that can awaken.
UNIQUE = {
    "eq05016": ("광대왕의 왕관", "Crown of the Jester King"),
    "eq05017": ("잠들지 않는 자의 투구", "Helm of the Sleepless One"),
    "eq15014": ("천 개의 상처를 새긴 갑옷", "Armor of a Thousand Scars"),
    "eq15015": ("마지막 성기사의 흉갑", "Breastplate of the Last Paladin"),
    "eq25013": ("끝없는 행군의 각반", "Legguards of the Endless March"),
    "eq25014": ("무너지지 않는 성벽의 그리브", "Greaves of the Unbroken Wall"),
    "eq35010": ("시간 도둑의 팔찌", "Bracelet of the Time Thief"),
    "eq35011": ("맹세를 지킨 자의 완갑", "Vambraces of the Oathkeeper"),
    "eq45012": ("하늘을 짊어진 견갑", "Pauldrons That Bore the Sky"),
    "eq45013": ("까마귀 여왕의 망토", "Mantle of the Raven Queen"),
    "eq55010": ("별을 붙잡은 건틀릿", "Gauntlets That Caught a Star"),
    "eq55011": ("황금 손의 장갑", "Gloves of the Golden Touch"),
    "eq65011": ("거인왕의 요대", "Girdle of the Giant King"),
    "eq65012": ("늘 배고픈 자의 허리띠", "Belt of the Ever-Hungry"),
    "eq75011": ("바람을 앞지른 장화", "Boots That Outran the Wind"),
    "eq75012": ("지옥문 파수꾼의 장화", "Boots of the Hellgate Warden"),
    "eq85006": ("잃어버린 심장의 펜던트", "Pendant of the Lost Heart"),
    "eq85007": ("최초의 불꽃 아뮬렛", "Amulet of the First Flame"),
    "eq95003": ("영원한 약속의 반지", "Ring of the Eternal Promise"),
    "eq95004": ("운명을 비트는 인장 반지", "Signet of Twisted Fate"),
    "eqa5006": ("아르멘디스의 메아리", "Echo of Armendis"),
    "eqa5007": ("아르멘디스의 잔영", "Afterimage of Armendis"),
    "eqb5004": ("백 명의 왕을 벤 단검", "Dagger That Slew a Hundred Kings"),
    "eqb5005": ("비웃는 달의 낫", "Scythe of the Mocking Moon"),
    # The two swords of the Armendis dungeon.
    "eqa5004": ("맹세를 깬 검 아르멘디스", "Armendis the Oathbreaker"),
    "eqa5005": ("주문검 아르멘디스", "Armendis the Spellblade"),
    # Artifact weapons that can be awakened into hell gear.
    "eqa5000": ("잿빛 서약의 검", "Sword of the Ashen Vow"),
    "eqa5001": ("폭풍 심장 장검", "Stormheart Longsword"),
    "eqa5002": ("달을 삼킨 대검", "Moon-Eater Greatsword"),
    "eqa5003": ("황혼의 처형검", "Twilight Executioner"),
    "eqb5000": ("망자의 노래 단검", "Deadsong Dagger"),
    "eqb5001": ("별을 부수는 철퇴", "Starbreaker Mace"),
    "eqb5002": ("저주받은 왕의 홀", "Scepter of the Cursed King"),
    "eqb5003": ("심연의 도끼", "Axe of the Abyss"),
    # Hell gear, by target: B boss, T transcendent, M monsters.
    "eqa6000": ("황혼의 신살검", "Twilight Godslayer"),                       # T
    "eqa6001": ("황혼의 폭군 처단자", "Twilight Tyrant-Slayer"),                # B
    "eqa6002": ("지옥불 달포식자", "Hellfire Moon-Eater"),                     # B
    "eqa6003": ("초월한 폭풍 심장", "Stormheart Ascendant"),                   # T
    "eqa6004": ("무리를 베는 달포식자", "Horde-Reaping Moon-Eater"),            # M
    "eqa6005": ("잿빛 서약의 학살검", "Ashen Vow Reaper"),                     # M
    "eqa6006": ("폭군을 꺾는 폭풍 심장", "Tyrant-Breaking Stormheart"),         # B
    "eqa6007": ("초월한 잿빛 서약", "Ashen Vow Ascendant"),                    # T
    "eqa6008": ("지옥에서 돌아온 아르멘디스", "Armendis Returned from Hell"),   # B
    "eqa6009": ("장막 너머의 아르멘디스", "Armendis Beyond the Veil"),          # T
    "eqa6010": ("천 명을 벤 아르멘디스", "Armendis the Thousand-Slayer"),       # M
    "eqa6011": ("폭군을 멸하는 아르멘디스", "Armendis the Tyrantbane"),         # B
    "eqb6000": ("망자의 진혼곡", "Deadsong Requiem"),                          # B
    "eqb6001": ("망자의 합창", "Deadsong Chorus"),                             # M
    "eqb6002": ("심연의 폭군 도끼", "Abyssal Tyrant Cleaver"),                 # B
    "eqb6003": ("천상을 부수는 철퇴", "Heavenbreaker Mace"),                   # T
    "eqb6004": ("왕관을 부수는 철퇴", "Crownbreaker Mace"),                    # B
    "eqb6005": ("죽음을 넘어선 왕홀", "Scepter Beyond Death"),                 # T
    "eqb6006": ("심연의 수확자", "Abyssal Harvester"),                         # M
    "eqb6007": ("끝없는 군단의 왕홀", "Scepter of the Endless Legion"),        # M
}


def gear_code(t, g, p):
    return f"eq{t:x}{g}{p:03d}"


def compose_names(t, g, count, taken):
    """count varied names for type t, grade g; no two alike within the type and grade."""
    words = list(WORDS[g])
    nouns = list(NOUNS[t][0 if g <= 1 else 1 if g <= 3 else 2])
    rng = random.Random(t * 10 + g)
    rng.shuffle(words)
    rng.shuffle(nouns)
    names, i = [], 0
    while len(names) < count:
        if i > 10 * len(words) * len(nouns):
            raise SystemExit(f"not enough words for type {t} grade {g}")
        w = words[i % len(words)]
        n = nouns[(i % len(words) + i // len(words)) % len(nouns)]
        i += 1
        name = (w[0].format(n=n[0]), w[1].format(n=n[1]))
        if name in taken or name in names:
            continue
        names.append(name)
    return names


def add_gear_names():
    special = dict(UNIQUE)
    for s, ((set_ko, set_en), pieces) in enumerate(SETS):
        for t, (ko, en) in enumerate(pieces):
            special[gear_code(t, 5, SET_PICTURES[s][t])] = (f"{set_ko} {ko}", f"{set_en} {en}")
    for code in special:
        t, g, p = int(code[2], 16), int(code[3]), int(code[4:])
        if g < 6 and p >= PICTURES[t][g]:
            raise SystemExit(f"{code} is not a picture that exists")
    for t in range(12):
        for g in range(6):
            codes = [gear_code(t, g, p) for p in range(PICTURES[t][g])]
            free = [c for c in codes if c not in special]
            taken = {special[c] for c in codes if c in special}
            for code, name in zip(free, compose_names(t, g, len(free), taken)):
                add(code, *name)
            for c in codes:
                if c in special:
                    add(c, *special.pop(c))
    for code in sorted(special):  # grade 6: the hell gear
        if code[3] != "6":
            raise SystemExit(f"{code} was not placed")
        add(code, *special[code])


add_gear_names()

# ---------------------------------------------------------------------------------------
# Places, difficulties and display formats
# ---------------------------------------------------------------------------------------

ACT1_STAGES = [("속삭이는 숲", "Whispering Woods"), ("그을린 바위산", "Scorched Crags"),
               ("전쟁 부족 초원", "Warband Steppe"), ("서리장막 빙하", "Frostveil Glacier"),
               ("그림자 성채", "Umbral Citadel")]
ACT2_STAGES = [  # stages 35-80
    ("잿빛 해안", "Ashen Shore"), ("가라앉은 부두", "Sunken Docks"), ("소금 늪", "Saltmarsh"),
    ("난파선 무덤", "Shipwreck Graveyard"), ("등대 절벽", "Lighthouse Cliffs"), ("갈대 평원", "Reedmoor"),
    ("안개 나루", "Mistford"), ("버려진 방앗간", "Abandoned Mill"), ("까마귀 언덕", "Crowhill"),
    ("울부짖는 협곡", "Howling Gorge"), ("부서진 다리", "Broken Bridge"), ("독버섯 숲", "Toadstool Forest"),
    ("해골 고개", "Skull Pass"), ("녹슨 광산", "Rusted Mine"), ("흑요석 채석장", "Obsidian Quarry"),
    ("잠든 거인의 골짜기", "Sleeping Giant Vale"), ("은빛 폭포", "Silverfall"), ("가시덤불 길", "Thornbrake"),
    ("썩은 늪지", "Rotting Fen"), ("무너진 수도원", "Ruined Abbey"), ("잠 못 드는 묘지", "Restless Graveyard"),
    ("검은 호수", "Blackwater Lake"), ("붉은 모래언덕", "Crimson Dunes"), ("모래 폭풍 고원", "Sandstorm Plateau"),
    ("태양 신전 폐허", "Ruins of the Sun Temple"), ("전갈 협곡", "Scorpion Canyon"),
    ("백골 평원", "Bleached Plains"), ("오아시스 유적", "Oasis Ruins"), ("불타는 황야", "Burning Barrens"),
    ("용암 강", "Magma Run"), ("재의 숲", "Ashwood"), ("유황 동굴", "Sulfur Caves"),
    ("분화구 가장자리", "Caldera Rim"), ("얼어붙은 호수", "Frozen Lake"), ("눈보라 고개", "Blizzard Pass"),
    ("서리 무덤", "Frost Barrow"), ("얼음 궁전 폐허", "Ice Palace Ruins"), ("고요한 설원", "Silent Snowfield"),
    ("북풍 요새", "Northwind Keep"), ("오로라 봉우리", "Aurora Peak"), ("망각의 정원", "Garden of Oblivion"),
    ("거울 호수", "Mirror Lake"), ("뒤틀린 숲", "Twisted Grove"), ("마녀의 오두막", "Witch's Hollow"),
    ("심연의 문턱", "Threshold of the Abyss"), ("종말의 탑", "Tower of the End"),
]
assert len(ACT2_STAGES) == 46
STAGES = ([("등불 나루 마을", "Lanternford")] + ACT1_STAGES +
          [("머크홀드 심층", "Murkhold Depths"), ("수정 동굴", "Crystal Hollow"),
           ("세 악마의 시련장", "Trial of the Three Devils"), ("고통의 미궁", "Labyrinth of Pain"),
           ("창백한 길 전초기지", "Pale Road Outpost")] +
          [("잊힌 황야", "Forgotten Wilds")] * 24 +  # 11-34 have no scene
          ACT2_STAGES + [("아르멘디스의 던전", "Armendis Dungeon")])
assert len(STAGES) == 82
add_list("StageName", STAGES)

DIFFICULTIES = [("초보", "Novice"), ("숙련", "Adept"), ("고수", "Veteran"), ("정예", "Elite"),
                ("악몽", "Nightmare"), ("지옥", "Hell"), ("심연", "Abyss")]
add_list("difficulty", DIFFICULTIES)

add("Balance_TimeRecordFormat", "{0}분 {1:00}초", "{0:00}:{1:00}")
add("Balance_FloorFormat", "{0}층 {1}단계", "Floor {0}-{1}")

CHARACTERS = [("고양이 숙녀", "Cat Lady"), ("기사", "Knight"), ("마법사", "Wizard"), ("귀족", "Noble")]
RESEARCH = [("골드 획득", "Gold Gain"), ("경험치 획득", "XP Gain"), ("행운", "Luck"),
            ("몬스터 약화", "Monster Weakening"), ("유물 탐색", "Artifact Hunting"),
            ("마법 저항 파괴", "Resistance Breaker")]
SET_NAMES = [("밤사냥꾼", "Nightstalker"), ("핏빛 달", "Blood Moon"), ("서리 군주", "Frost Sovereign"),
             ("태양 수호단", "Sunguard"), ("폭풍 방랑자", "Stormwanderer"), ("심연의 사도", "Abyssal Herald")]

# ---------------------------------------------------------------------------------------
# Quests. Objectives of quests 0-5 and 13-15 are followed by "count / goal"; the others
# stand alone.
# ---------------------------------------------------------------------------------------

QUESTS = [  # name, panel description
    (("몬스터 사냥꾼", "Monster Hunter"), ("몬스터를 쓰러뜨리세요.", "Defeat monsters.")),
    (("무기고 채우기", "Stock the Armory"), ("지정된 종류의 장비를 모으세요.", "Collect gear of the requested kind.")),
    (("장비 수집가", "Gear Collector"), ("지정된 등급의 장비를 모으세요.", "Collect gear of the requested grade.")),
    (("성장의 길", "Path of Growth"), ("캐릭터의 레벨을 올리세요.", "Level up your characters.")),
    (("장비 단련", "Honing Steel"), ("장비 레벨 업을 하세요.", "Level up your gear.")),
    (("황금 욕심", "Gold Fever"), ("골드를 모으세요. 많을수록 좋습니다.", "Earn gold. The more the merrier.")),
    (("미궁의 보물", "Labyrinth Treasure"), ("고통의 미궁 깊은 곳의 보물을 찾으세요.", "Find the treasure deep in the Labyrinth of Pain.")),
    (("강화의 달인", "Master Upgrader"), ("착용한 장비를 목표 단계까지 강화하세요.", "Upgrade worn gear to the target level.")),
    (("보스 토벌", "Boss Hunt"), ("1막 사냥터의 보스를 쓰러뜨리세요.", "Defeat the bosses of the Act 1 hunting grounds.")),
    (("수정 동굴 정복", "Crystal Conqueror"), ("정해진 난이도로 수정 동굴의 보스를 쓰러뜨리세요.", "Defeat the Crystal Hollow boss on the required difficulty.")),
    (("연구의 결실", "Fruits of Research"), ("골드 연구를 레벨 100까지 올리세요.", "Raise gold research to level 100.")),
    (("각성의 시련", "Trial of Awakening"), ("각 캐릭터로 세 악마의 시련을 통과하세요.", "Pass the trial of the three devils with each character.")),
    (("머크홀드 정복", "Murkhold Conqueror"), ("머크홀드 심층의 목표 층을 돌파하세요.", "Clear the target floor of the Murkhold Depths.")),
    (("피의 갈망", "Thirst for Blood"), ("흡혈의 기운을 품은 장비를 얻으세요.", "Find gear that hides a thirst for blood.")),
    (("대지의 울림", "Echo of the Earth"), ("대지의 힘을 품은 장비를 얻으세요.", "Find gear that hides the power of the earth.")),
    (("지옥의 각성", "Hellbound"), ("무기를 지옥의 힘으로 각성시키세요.", "Awaken a weapon with the power of hell.")),
]
for q, ((ko, en), (dko, den)) in enumerate(QUESTS):
    add(f"QuestName_{q}", ko, en)
    add(f"lblQuestTitle[{q}]", ko, en)
    add(f"lblQuestContent[{q}]", dko, den)

QUEST_OBJECTIVES = [("처치한 몬스터: ", "Monsters defeated: ")]
QUEST_OBJECTIVES += [(f"{GEAR_TYPES[t][0]} 획득: ", f"{en} found: ") for t, en in (
    (10, "Main weapons"), (11, "Off-hand weapons"), (6, "Belts"), (5, "Gloves"), (9, "Rings"),
    (8, "Necklaces"))]
QUEST_OBJECTIVES += [(f"{ko} 장비 획득: ", f"{en} gear found: ") for ko, en in GRADES[:6]]
QUEST_OBJECTIVES += [("레벨 업: ", "Level-ups: ")]  # character and gear level-ups alike
QUEST_OBJECTIVES += [("미궁 깊은 곳의 보물을 찾으세요", "Find the treasure deep in the labyrinth")]
QUEST_OBJECTIVES += [(f"{ko}의 보스를 쓰러뜨리세요", f"Defeat the boss of the {en}") for ko, en in ACT1_STAGES]
QUEST_OBJECTIVES += [(f"{dko} 난이도로 수정 동굴의 보스를 쓰러뜨리세요", f"Defeat the Crystal Hollow boss on {den}")
                     for dko, den in DIFFICULTIES]
QUEST_OBJECTIVES += [(f"골드 연구 '{ko}' 레벨 100 달성", f"Raise the \"{en}\" gold research to level 100")
                     for ko, en in RESEARCH]
QUEST_OBJECTIVES += [(f"{ko}의 각성 시련을 통과하세요", f"Pass the {en}'s trial of awakening")
                     for ko, en in CHARACTERS]
QUEST_OBJECTIVES += [(f"머크홀드 {n}층을 돌파하세요", f"Clear Murkhold floor {n}") for n in (1, 3, 5, 10, 15, 20, 25)]
QUEST_OBJECTIVES += [(f"숨은 힘을 품은 {ko} 장비: ", f"{en} gear with hidden power: ") for ko, en in GRADES[1:6]]
QUEST_OBJECTIVES += [("지옥 각성: ", "Hell awakenings: ")]
assert len(QUEST_OBJECTIVES) == 50
for i, (ko, en) in enumerate(QUEST_OBJECTIVES):
    add(f"QuestIdx_{i}", ko, en)

add("lblQuestProg_Alldone", "모두 완료!", "All done!")
add("lblQuestProg_Getreward", "보상 받기", "Claim reward")
add("AHL_lblQuestTitle", "퀘스트 완료!", "Quest Complete!")

# ---------------------------------------------------------------------------------------
# Loading tips and boss balloons
# ---------------------------------------------------------------------------------------

TIPS = [
    ("걷다 보면 레이더가 차오르고, 가득 차면 몬스터가 나타납니다. 산책도 모험입니다.",
     "Walking fills the radar, and a full radar means a monster. Even a stroll is an adventure."),
    ("가방은 35칸뿐입니다. 쓸모없는 장비는 미련 없이 팔거나 분해하세요.",
     "Your bag holds only 35 items. Sell or salvage the junk without regret."),
    ("장인의 솜씨가 좋아질수록 더 높은 등급의 장비를 분해할 수 있습니다.",
     "The better the artisan's craft, the finer the gear you can salvage."),
    ("+10까지 강화한 유물 무기는 지옥의 힘으로 깨어난다는 소문이 있습니다.",
     "Rumour has it that an Artifact weapon at +10 can awaken with the power of hell."),
    ("같은 세트 장비를 여러 개 걸치면 치명타가 한층 매서워집니다.",
     "Wear several pieces of one set and your critical hits bite harder."),
    ("창고는 모든 캐릭터가 함께 씁니다. 좋은 장비는 동료에게 물려주세요.",
     "The storage is shared by all your characters. Hand the good stuff down."),
    ("생명력이 낮을 땐 물약을 드세요. 체면보다 목숨이 소중합니다.",
     "Low on health? Drink a potion. Pride heals nothing."),
    ("사냥꾼의 의뢰를 모두 끝내면 머크홀드의 문이 열립니다.",
     "Finish all of the hunter's bounties and the gates of Murkhold will open."),
    ("몬스터를 연달아 쓰러뜨리면 콤보가 쌓입니다. 끊기면 조금 슬픕니다.",
     "Defeat monsters in a row to build a combo. Losing it is a little sad."),
]
for i, (ko, en) in enumerate(TIPS):
    add(f"LoadingTips_{i}", ko, en)

BALLOONS_STRONGER = [  # the boss outlevels the character
    ("하찮은 것! 감히 내 앞에 서다니.", "Insignificant worm! You dare stand before me?"),
    ("그 실력으로 여기까지 왔다고? 운이 좋았군.", "You made it this far with that? How lucky."),
    ("돌아가라. 오늘은 기분이 좋으니 살려 주마.", "Go home. I'm in a good mood, so I'll let you live."),
    ("네 장비가 우는 소리가 들리는구나.", "I can hear your gear weeping."),
    ("한입 거리도 안 되겠어.", "You wouldn't even make a snack."),
    ("레벨부터 좀 올리고 오시지?", "Come back when you've gained a few levels."),
    ("흐흐흐… 새 장난감이 제 발로 왔구나.", "Heh heh heh... a new toy walked right in."),
]
BALLOONS_WEAKER = [  # the character is at least the boss's level
    ("자, 잠깐! 말로 하자, 말로!", "W-wait! Let's talk this out!"),
    ("그 눈빛… 어디서 본 것 같은데.", "That look in your eyes... I've seen it before."),
    ("흥, 강해 보여도 소용없다!", "Hmph. Looking strong won't save you!"),
    ("오늘은 컨디션이 좀 안 좋은데…", "I'm not quite feeling myself today..."),
    ("내 부하들은 다 어디 간 거야?", "Where did all my minions go?"),
    ("좋다. 나도 진심으로 상대해 주지!", "Very well. I'll stop holding back!"),
    ("엄마한테 이를 거야!", "I'm telling my mother!"),
]
for i, (ko, en) in enumerate(BALLOONS_STRONGER):
    add(f"Balloon1_{i}", ko, en)
for i, (ko, en) in enumerate(BALLOONS_WEAKER):
    add(f"Balloon2_{i}", ko, en)

# ---------------------------------------------------------------------------------------
# Bosses and monster classes
# ---------------------------------------------------------------------------------------

BOSSES = [
    ("늙은 곰 고르반", "Gorvan the Old Bear"), ("잿불 거인 이그나르", "Ignar the Cinder Giant"),
    ("도끼날 브루탁", "Brutak Axe-Edge"), ("얼음 여제 실베라", "Sylvera the Ice Empress"),
    ("그림자 왕 모르칸", "Morkan the Shadow King"), ("불타는 비늘 바르가스", "Vargas Burning-Scale"),
    ("거울 왕 세라핀", "Seraphin the Mirror King"), ("분노의 아즈락", "Azrak of Wrath"),
    ("탐욕의 벨고르", "Belgor of Greed"), ("오만의 자르곤", "Zargon of Pride"),
    ("미궁의 카스파르", "Kaspar of the Labyrinth"), ("울부짖는 엘리스", "Elise the Wailing"),
    ("폭주하는 골렘", "Rampaging Golem"), ("천 개의 눈", "The Thousand Eyes"),
    ("해골 거인", "Skeleton Colossus"), ("강철 거미", "Iron Spider"), ("혼돈의 군주", "Lord of Chaos"),
    ("타락한 검성 아르멘디스", "Armendis, Fallen Sword Saint"),
]
for k, (ko, en) in enumerate(BOSSES):
    add(f"BossName_{k}", ko, en)
add("lblBossName_WorldBoss", "{0}층 {1}번 방의 수호자", "Guardian of Floor {0}-{1}")

for key, ko, en in [
    ("lblBattleClass_MediumMonster", "중급 몬스터", "Seasoned Monster"),
    ("lblBattleClass_HighClass", "상급 몬스터", "Elite Monster"),
    ("lblBattleClass_EpicMonster", "에픽 몬스터", "Epic Monster"),
    ("lblBattleClass_Gheto", "잡몹", "Small Fry"),
    ("lblBattleClass_Master", "숲의 주인", "Master of the Woods"),
    ("lblBattleClass_Flame", "불꽃의 화신", "Avatar of Flame"),
    ("lblBattleClass_Warlord", "전쟁 군주", "Warlord"),
    ("lblBattleClass_FrozenAura", "얼어붙은 기운", "Frozen Aura"),
    ("lblBattleClass_DarkRuler", "어둠의 지배자", "Dark Ruler"),
    ("lblBattleClass_RedDragon", "붉은 용", "Red Dragon"),
    ("lblBattleClass_AnotherKing", "또 하나의 왕", "The Other King"),
    ("lblBattleClass_DevilKing", "마왕", "Devil King"),
    ("lblBattleClass_FatalGhost", "치명적인 망령", "Fatal Ghost"),
    ("lblBattleClass_LordofHere", "이곳의 주인", "Lord of This Place"),
    ("lblBattleClass_General", "일반형", "Standard"),
    ("lblBattleClass_Transcendence", "초월체", "Transcendent"),
    ("lblBattleBossMonster", "보스 몬스터", "Boss Monster"),
    ("lblBattleClass_PhysImmune", "물리 면역", "Physical Immune"),
    ("lblBattleClass_MagicImmune", "마법 면역", "Magic Immune"),
]:
    add(key, ko, en)

WORLD_BOSS_TYPES = [("일반형", "Standard"), ("초월체", "Transcendent"), ("보스형", "Boss"),
                    ("물리 면역", "Physical Immune"), ("마법 면역", "Magic Immune")]
for i, (ko, en) in enumerate(WORLD_BOSS_TYPES):
    add(f"lblWorldBossType{i + 1}", ko, en)  # type 2 doubles as the class of zone-4 monsters

# ---------------------------------------------------------------------------------------
# Toasts
# ---------------------------------------------------------------------------------------

CORNERS = {"Top_Right": ("오른쪽 위", "top-right"), "Bottom_Right": ("오른쪽 아래", "bottom-right"),
           "Top_Left": ("왼쪽 위", "top-left"), "Bottom_Left": ("왼쪽 아래", "bottom-left")}
for name, (ko, en) in CORNERS.items():
    add(f"TogglePanelToast_{name}_Corner", f"보스가 {ko} 구석에 숨어 있습니다!",
        f"The boss lurks in the {en} corner!")

for key, ko, en in [
    ("10Min", "10분 안에 층의 주인을 쓰러뜨리세요!", "Defeat the floor's master within 10 minutes!"),
    ("3Devils", "두 악마를 쓰러뜨리면 마지막 악마가 모습을 드러냅니다.",
     "Beat two of the devils and the third will show itself."),
    ("3Attributes", "옵션은 최대 3개까지 잠글 수 있습니다.", "You can lock at most 3 attributes."),
    ("Act2_LvL100", "2막은 레벨 100부터 들어갈 수 있습니다.", "Act 2 opens at level 100."),
    ("ArtifactTickets", "미궁의 보물! 유물 장비 뽑기권 3장과 루비 100개를 얻었습니다.",
     "Labyrinth treasure! 3 Artifact gear tickets and 100 rubies are yours."),
    ("AttributesChanged", "옵션이 바뀌었습니다.", "Attributes rerolled."),
    ("AvailableAsSoon", "준비 중입니다. 조금만 기다려 주세요!", "Coming soon. Hang in there!"),
    ("CannotCommitStorage", "창고를 쓰는 동안에는 할 수 없습니다.", "Not available while using the storage."),
    ("CannotEnter", "아직 들어갈 수 없는 곳입니다.", "You can't go in there yet."),
    ("CannotUpgradeStorage", "창고를 쓰는 동안에는 강화할 수 없습니다.", "You can't upgrade while using the storage."),
    ("CompleteStageFirst", "이전 사냥터의 보스를 먼저 쓰러뜨리세요.", "Defeat the previous stage's boss first."),
    ("Crystal", "출발 지점에 신비한 수정이 나타났습니다!", "A mysterious crystal has appeared where you started!"),
    ("Donated", "{0:N0} 골드를 기부했습니다. 고맙습니다!", "You donated {0:N0} gold. Thank you!"),
    ("FullInventory", "가방이 가득 찼습니다.", "Your bag is full."),
    ("GatePyramid", "피라미드의 문은 아직 열리지 않습니다.", "The pyramid gate won't open just yet."),
    ("Gear_Lottery", "일반 장비 뽑기권을 얻었습니다!", "You got a Common gear ticket!"),
    ("Premium_Gear_Lottery", "고급 장비 뽑기권을 얻었습니다!", "You got an Uncommon gear ticket!"),
    ("Least_1000_Gold", "기부하려면 최소 1,000 골드가 있어야 합니다.", "You need at least 1,000 gold to donate."),
    ("LowLvL", "레벨이 낮아 착용할 수 없습니다.", "Your level is too low to wear this."),
    ("Lv50", "레벨 50부터 들어갈 수 있습니다.", "You need level 50 to enter."),
    ("LvL100IsRequired", "레벨 100이 필요합니다.", "Level 100 is required."),
    ("LvL120", "레벨 120부터 도전할 수 있습니다.", "You need level 120 for this challenge."),
    ("LvLBelow150", "월드 보스는 레벨 150부터 도전할 수 있습니다.", "World bosses can be challenged from level 150."),
    ("Maximum_Amount", "물약을 더 담을 자리가 없습니다.", "You can't carry any more potions."),
    ("Mushrooms", "버섯이 모자랍니다… 농담이고, 아직 살 수 없어요.",
     "Not enough mushrooms... just kidding, you can't buy these yet."),
    ("NextFloorLocked", "다음 층은 아직 잠겨 있습니다.", "The next floor is still locked."),
    ("NoAttributes", "옵션이 없는 장비입니다.", "This gear has no attributes."),
    ("NoGearsToSell", "가방에 장비가 없습니다.", "There's no gear in your bag."),
    ("NoMoreGearsToSell", "해당 등급의 장비가 없습니다.", "You have no gear of that grade."),
    ("NoMoreLevelUp", "더 이상 레벨을 올릴 수 없습니다.", "This gear can't level up any further."),
    ("NoMoreSpaceInStorage", "창고에 빈자리가 없습니다.", "There's no room left in the storage."),
    ("NoSpacePouch", "가방에 더 이상 자리가 없습니다.", "No more room in your bag."),
    ("NotAvailableMap", "이 지역에서는 장비를 바꿀 수 없습니다.", "You can't change gear in this area."),
    ("NotEnoughGold", "골드가 부족합니다.", "Not enough gold."),
    ("NotEnoughRuby", "루비가 부족합니다.", "Not enough rubies."),
    ("NotEnoughtBones", "뼈가 부족합니다.", "Not enough bones."),
    ("NotEnoughtDarkStone", "어둠의 돌이 부족합니다.", "Not enough dark stones."),
    ("NotEnoughtGhostMasks", "특별한 가면이 부족합니다.", "Not enough special masks."),
    ("NotEnoughtKeys", "열쇠가 부족합니다.", "Not enough keys."),
    ("NotEnoughtMasks", "가면이 부족합니다.", "Not enough masks."),
    ("NotEnoughtMaterials", "재료가 부족합니다.", "Not enough materials."),
    ("NotExit", "가짜 출구였습니다! 그래도 재료를 조금 주웠어요.", "A fake exit! You picked up a few materials, though."),
    ("PortalLvL250", "포털은 레벨 250부터 쓸 수 있습니다.", "The portal opens at level 250."),
    ("RequiredLVL200", "레벨 200이 필요합니다.", "Level 200 is required."),
    ("Requirs_At_Least", "레벨 {0} 이상이 필요합니다.", "Requires level {0} or higher."),
    ("Reward", "미궁의 보상을 받았습니다!", "You claimed the labyrinth's reward!"),
    ("Sadly", "강화에 실패했습니다… 아쉽네요.", "Sadly, the upgrade failed..."),
    ("StorageJustGetsFull", "창고가 방금 가득 찼습니다.", "The storage is now full."),
    ("SuccessfulTransaction", "거래가 끝났습니다.", "Transaction complete."),
    ("UpgradeMax", "이미 최고 단계입니다.", "Already at the maximum."),
    ("UpgradeSalvage", "장인의 솜씨가 부족해 분해할 수 없습니다.",
     "The artisan isn't skilled enough to salvage this yet."),
    ("UpgradeSuccessful", "강화 성공!", "Upgrade successful!"),
    ("YouCanOnlyEquip", "유물 등급보다 낮은 주무기만 가지고 들어갈 수 있습니다.",
     "You may only bring a main weapon below Artifact grade."),
    ("YouCannotCarry", "보조무기는 가지고 들어갈 수 없습니다.", "You can't bring an off-hand weapon."),
    ("YouNeedLvL", "레벨 {0} 이상부터 대여할 수 있습니다.", "You need level {0} to rent this."),
    ("YouShouldFinishAll5", "아직 열리지 않은 층입니다. 사냥꾼의 의뢰 다섯 개와 이전 층을 먼저 끝내세요.",
     "This floor is still sealed. Finish the hunter's five bounties and the floor before it."),
    ("You_Didn't_Get_Item", "가방이 가득 차서 장비를 놓쳤습니다.", "Your bag was full, so the item was lost."),
    ("YourLVLIsNotAllowed", "레벨이 모자라 이 난이도를 고를 수 없습니다.", "Your level is too low for this difficulty."),
]:
    add(f"TogglePanelToast_{key}", ko, en)

# ---------------------------------------------------------------------------------------
# Stage scene: labels that change with the game
# ---------------------------------------------------------------------------------------

for key, ko, en in [
    ("lblStageGameMode", "모험 모드", "Adventure Mode"),
    ("lblStageGameMode_Rank", "랭킹 모드", "Ranked Mode"),
    ("lblStageGameMode_Hidden", "히든 스테이지", "Hidden Stage"),
    ("lblStageGameMode_AwakeningQuest", "각성 퀘스트", "Awakening Quest"),
    ("lblStageGameMode_TerribleStage", "공포의 스테이지", "Dreadful Stage"),
    ("lblStageGameMode_WeirdDungeon", "기묘한 던전", "Strange Dungeon"),
    ("lblStageGameMode_Explorer Mode", "탐험 모드", "Explorer Mode"),
    ("lblStageName_Tier1", "{0}[ff8400] [{1}층]", "{0}[ff8400] [Floor {1}]"),
    ("lblStageName_ff8400_Tier", "{0}[ff8400] [{1}단계]", "{0}[ff8400] [Tier {1}]"),
    ("lblStageName_ff8400_Ultimate", "{0}[ff8400] [궁극]", "{0}[ff8400] [Ultimate]"),
    ("lblStageName_ArmendisDungeon", "아르멘디스의 던전", "Armendis Dungeon"),
    ("lblQuestBar", "사냥꾼의 의뢰: 보스 {0}/5 처치", "Hunter's bounty: {0}/5 bosses"),
    ("lblQuestBar_RedDragon", "머크홀드 {0}층 · 남은 시간 {1}", "Murkhold floor {0} · Time left {1}"),
    ("lblQuestBar_Destroy3", "세 악마를 처치하라", "Destroy the three devils"),
    ("lblQuestBar_Pain", "미궁의 출구를 찾아라", "Find the way out of the labyrinth"),
    ("lblQuestBar_Act2", "2막: 창백한 길", "Act 2: The Pale Road"),
    ("lblQuestBar_Act2Part1", "2막: 심연으로 가는 길", "Act 2: The Road to the Abyss"),
    ("lblCharName_NotConnected", "이름 없는 모험가", "Nameless Adventurer"),
    ("lblSkinsTime", "{0}분 남음", "{0} min left"),
    ("lblNPCTutorial", "궁금한 게 있으면 뭐든 물어보세요!", "Ask me anything!"),
    ("msg_1", "돈만 내면 세 악마의 소굴로 데려다주지. 4,500만 골드다.",
     "Pay up and I'll take you to the devils' lair. Forty-five million gold."),
    ("lblNPCHunterNote", "다섯 사냥터의 보스를 모두 쓰러뜨리면 두둑이 보상하지.",
     "Bring down the bosses of all five hunting grounds and I'll pay you handsomely."),
    ("lblNPCHunterNote_Brilliant", "훌륭해! 다섯 보스를 모두 잡았군. 약속한 보상이다. 머크홀드의 문도 열어 주지.",
     "Brilliant! All five bosses down. Here's your reward, and the gates of Murkhold are open to you."),
    ("lblNPCHunterNote_WelDone", "잘했어! 남은 보스들도 부탁하네.", "Well done! Now go get the rest of them."),
    ("lblNPCHunterNote_Unbelievable", "믿을 수가 없군! 다섯 보스를 전부 해치웠어. 마을로 돌아와 보상을 받게.",
     "Unbelievable! That's all five. Come back to town for your reward."),
    ("lblNPCHunterNote_Ohmygod", "세상에! 머크홀드의 한 층을 돌파하다니!", "Oh my! You cleared a floor of Murkhold!"),
    ("lblNPCHunterNote_Holygod", "이럴 수가! 수정 동굴의 주인을 쓰러뜨렸어!",
     "Good heavens! You beat the master of the Crystal Hollow!"),
    ("lblNPCHunterNote_Congratulations", "축하하네! 세 악마를 모두 물리치고 각성할 자격을 얻었군.",
     "Congratulations! You defeated all three devils and earned the right to awaken."),
    ("lblNPCMurkholdTimeRecord", "기록 없음", "No record"),
    ("RankBossItem_LableRank", "{0}위", "#{0}"),
    ("RankBossItem_LableRankTier", "{0}층", "Floor {0}"),
    ("lblNPCWheelTicket", "보유: {0}장", "Owned: {0}"),
    ("lblNPCArtisanUpgradeLimit", "레벨 {0}부터 가능", "Available from level {0}"),
    ("lblGearUpgrade[6]", "성공 확률 {0}%", "Success chance {0}%"),
    ("lblInvenLGearInfoCore", "공격력 {0:N0} · 공격 속도 {1:F2}", "Attack {0:N0} · Speed {1:F2}"),
    ("lblInvenLGearInfoCore_Armor", "착용하면 방어력이 오릅니다", "Raises defense when worn"),
    ("lblInvenLGearInfoSumEffect", "{0}에게 {1}% 확률로 피해 +{2}%", "vs {0}: {1}% chance of +{2}% damage"),
    ("lblInvenLGearInfoSumEffect1", "특수 효과 없음", "No special effects"),
    ("lblInvenLGearRequiredLv", "요구 레벨 99", "Required Lv. 99"),
    ("lblInvenLGearRequiredLv0", "요구 레벨 ", "Required Lv. "),
    ("lblInvenLGearTakeoff", "해제", "Take Off"),
    ("lblInvenRGearEquip", "착용", "Equip"),
    ("Button_Inventory_Move", "옮기기", "Move"),
    ("lblHellUpType1", "대상: 초월체", "Target: Transcendents"),
    ("lblHellUpType2", "대상: 보스", "Target: Bosses"),
    ("lblHellUpType2_Monsters", "대상: 일반 몬스터", "Target: Monsters"),
    ("lblSpecialMask_None", "없음", "None"),
    ("lblSpecialMask_Found", "발견", "Found"),
    ("lblSelectedDifficultyInPopup", "[{0}] 난이도로 떠나시겠습니까?", "Set out on {0} difficulty?"),
    ("lblSelectedAdvantage", "경험치 +{0:F0}%  골드 +{1:F0}%  행운 +{2:F0}%",
     "XP +{0:F0}%  Gold +{1:F0}%  Luck +{2:F0}%"),
    ("lblWorldBossTryGold", "{0:N0} 골드로 도전", "Challenge for {0:N0} gold"),
    ("lblGoldResearchCurrent", "현재 +{0:F1}%", "Now +{0:F1}%"),
    ("lblGoldResearchNext", "다음 +{0:F1}%", "Next +{0:F1}%"),
    ("total", "누적 기부액 {0:N0} 골드", "Total donated: {0:N0} gold"),
    ("lblBattleResultTitleDefeat", "패배", "Defeat"),
    ("lblBattleResultTitleVictory", "승리!", "Victory!"),
    ("AHL_lblSkillUnlockLv_Unlock", "새 스킬!", "New Skill!"),
    ("AHL_lblSkillUnlockLv_Lv", "스킬 레벨 ", "Skill Lv. "),
    ("LoadingManager_lblLoading", "불러오는 중… {0:F0}%", "Loading... {0:F0}%"),
    ("LoadingManager_lblLoadingRemove", "처음 불러올 때는 조금 오래 걸릴 수 있습니다.",
     "The first load may take a little while."),
    ("Prologue_LableNext", "다음", "Next"),
]:
    add(key, ko, en)

# Grade names of the guides and the artisan (0-5 the grades, 6 hell gear, 7 sets).
for g, (ko, en) in enumerate(GRADES + [("세트", "Set")]):
    add(f"lblGuideGearClass[{g}]", ko, en)

OCCUPATIONS = CHARACTERS + [("저주받은 조랑말", "Cursed Pony"), ("헐벗은 자", "The Underdressed")]
for i, (ko, en) in enumerate(OCCUPATIONS):
    add(f"CharOccupation_{i}", ko, en)

TUTORIALS = [
    ("조이스틱이나 화면 터치로 움직일 수 있어요. 마을을 한 바퀴 둘러보세요!",
     "Move with the joystick or by touching the screen. Take a stroll around town!"),
    ("마을 사람들에게 다가가면 여러 가지 도움을 받을 수 있어요.",
     "Walk up to the townsfolk to use their services."),
    ("세계 지도 안내인을 찾아가면 사냥터로 떠날 수 있어요.",
     "Visit the world map guide to set out for the hunting grounds."),
    ("새 장비를 얻으면 가방에서 착용하세요. 좋은 장비가 곧 실력입니다!",
     "Equip new gear from your bag. Good gear is half the skill!"),
    ("이 너머는 2막의 땅입니다. 레벨 100이 되면 다시 오세요.",
     "Beyond lies the land of Act 2. Come back at level 100."),
]
for i, (ko, en) in enumerate(TUTORIALS):
    add(f"Tutorial{i}", ko, en)

BUFFS = [  # each line ends with its own line break
    ("playerBuff_ExtraDamage", "추가 피해 +{0:F1}%", "Extra damage +{0:F1}%"),
    ("playerBuff_GoldBoost", "골드 획득 +{0:F1}%", "Gold gain +{0:F1}%"),
    ("playerBuff_EXPBoost", "경험치 획득 +{0:F1}%", "XP gain +{0:F1}%"),
    ("playerBuff_ExtraHP", "최대 생명력 +{0:F1}%", "Max HP +{0:F1}%"),
    ("playerBuff_EnemyHP", "적 생명력 -{0:F1}%", "Enemy HP -{0:F1}%"),
    ("playerBuff_ArtifactDrop", "유물 발견 +{0:F1}%", "Artifact find +{0:F1}%"),
    ("playerBuff_ReduceMagic", "적 마법 저항 -{0:F1}", "Enemy magic resist -{0:F1}"),
    ("playerBuff_Luck", "행운 +{0:F1}%", "Luck +{0:F1}%"),
    ("playerBuff_GameSpeed", "게임 속도 +{0:F1}%", "Game speed +{0:F1}%"),
    ("playerBuff_Materialx2", "재료 2배 확률 {0:F1}%", "Double materials {0:F1}%"),
    ("monsterBuff_ResistMagic", "마법 저항 {0}%", "Magic resist {0}%"),
    ("monsterBuff_Armor", "방어도 {0:F1}", "Armor {0:F1}"),
]
for key, ko, en in BUFFS:
    add(key, ko + "\n", en + "\n")

# Skill descriptions: {0} the damage (or the passive value), {1} the mana cost.
PASSIVE_DESCRIPTIONS = [
    ("lblSkillDescription_Holy", "모든 스킬의 마나 소모가 {0} 줄어듭니다.", "All skills cost {0} less mana."),
    # Shared by the luck and the last-stand tiers.
    ("lblSkillDescription_Focus", "정신을 집중해 전투의 흐름을 읽습니다.\n효과 수치 {0}",
     "Focus your mind and read the flow of battle.\nPotency: {0}"),
    ("lblSkillDescription_AfterLife", "승리할 때마다 최대 생명력의 {0}%를 회복합니다.",
     "Recover {0}% of max HP after every victory."),
]
for key, ko, en in PASSIVE_DESCRIPTIONS:
    add(key, ko, en)
ACTIVE_DESCRIPTIONS = [
    ("ChainLight", "번개가 적을 꿰뚫으며 {0:N0}의 피해를 줍니다.", "Lightning arcs through the enemy for {0:N0} damage."),
    ("IceCrystal", "날카로운 얼음 결정을 날려 {0:N0}의 피해를 줍니다.", "Hurls jagged ice crystals for {0:N0} damage."),
    ("FrozenBolt", "얼어붙은 화살을 쏘아 {0:N0}의 피해를 줍니다.", "A bolt of frost strikes for {0:N0} damage."),
    ("IceBurst", "주변을 얼려 터뜨리며 {0:N0}의 피해를 줍니다.", "Freezes the air and shatters it for {0:N0} damage."),
    ("CurseDrop", "적에게 저주를 새겨 {0:N0}의 피해를 줍니다.", "Brands the enemy with a curse for {0:N0} damage."),
    ("CorrosionBeam", "부식성 광선을 뿜어 {0:N0}의 피해를 줍니다.", "A corroding beam deals {0:N0} damage."),
    ("DeathRay", "죽음의 광선이 {0:N0}의 피해를 줍니다.", "A ray of death deals {0:N0} damage."),
    ("TipOfHell", "땅속에서 지옥의 송곳이 솟아 {0:N0}의 피해를 줍니다.", "Hell's spike bursts from the ground for {0:N0} damage."),
    ("Blizzard", "눈보라를 일으켜 {0:N0}의 피해를 줍니다.", "Summons a blizzard for {0:N0} damage."),
    ("BabaricSmash", "온 힘을 실은 강타로 {0:N0}의 피해를 줍니다.", "A savage smash deals {0:N0} damage."),
    ("Dogfight", "정신없는 난타로 {0:N0}의 피해를 줍니다.", "A frantic flurry of blows deals {0:N0} damage."),
    ("FrenzyMeteor", "광란의 유성우가 쏟아져 {0:N0}의 피해를 줍니다.", "A frenzied meteor shower deals {0:N0} damage."),
    ("FlameRain", "불꽃비를 내려 {0:N0}의 피해를 줍니다.", "Rains fire for {0:N0} damage."),
    ("FireBall", "거대한 화염구를 던져 {0:N0}의 피해를 줍니다.", "A great fireball deals {0:N0} damage."),
    ("DoomDay", "최후의 날을 불러내 {0:N0}의 피해를 줍니다.", "Calls down doomsday for {0:N0} damage."),
    ("Implode", "적을 안쪽부터 무너뜨려 {0:N0}의 피해를 줍니다.", "Collapses the enemy from within for {0:N0} damage."),
]
for name, ko, en in ACTIVE_DESCRIPTIONS:
    add(f"lblSkillDescription_{name}", ko + "\n마나 소모 {1}", en + "\nMana cost: {1}")

add("Prologue_LablePrologueText",
    "빛이 사라진 지 백 년.\n머크홀드의 탑에서 흘러나온 어둠이 대지를 삼켰습니다.\n"
    "왕국은 무너지고 영웅들은 잠들었으며 들판은 몬스터로 뒤덮였습니다.\n"
    "그러나 작은 마을의 등불은 아직 꺼지지 않았습니다.\n이제 당신의 차례입니다.",
    "A hundred years have passed since the light went out.\n"
    "Darkness spilled from the tower of Murkhold and swallowed the land.\n"
    "The kingdom fell, the heroes slept, and monsters overran the fields.\n"
    "Yet the lanterns of one small town still burn.\nNow it is your turn.")
# Only the part before the first comma is shown.
add("SceneEndingLang_TalkText",
    "마침내 머크홀드의 어둠이 걷혔습니다. 등불 나루 마을에 다시 아침이 찾아왔고 사람들은 당신의 이름을 노래합니다. "
    "물론 당신의 가방은 여전히 잡동사니로 가득합니다.,그리고 모험은 계속됩니다.",
    "At last the darkness of Murkhold has lifted. Morning has returned to Lanternford and the "
    "townsfolk sing your name. Your bag is still stuffed with junk. Some things never change.,"
    "And the adventure goes on.")
# The story screen types this text in full.
add("SceneStoryLang_TalkText",
    "오래전 머크홀드의 탑 꼭대기에는 밤을 밝히는 등불이 있었습니다. 그 불이 꺼지던 날 어둠이 들판으로 "
    "흘러내렸고, 사람들은 등불 나루 마을로 모여들었습니다. 마을의 등불이 타오르는 한 희망도 꺼지지 "
    "않는다고 노인들은 말합니다.",
    "Long ago a lantern burned atop the tower of Murkhold and kept the night at bay. The day it went "
    "out, darkness spilled over the fields and the people gathered in Lanternford. As long as the "
    "town's lanterns burn, the old folk say, hope burns with them.")

# ---------------------------------------------------------------------------------------
# Stage scene: static labels, keyed by the label's name
# ---------------------------------------------------------------------------------------

STATIC = [
    ("lblCurseNote", "저주에 걸렸습니다!", "You've been cursed!"),
    ("lblCurseNoteII", "모습만 바뀌었을 뿐 힘은 그대로입니다. 아마도요.",
     "Only your looks have changed. Your strength is intact. Probably."),
    ("lblNPCWheelName", "행운의 수레바퀴", "Wheel of Fortune"),
    ("lblNPCWheelNote", "뽑기권이나 루비로 수레바퀴를 돌려 장비를 얻으세요.", "Spin the wheel with a ticket or rubies to win gear."),
    ("lblNPCWheelButton0", "뽑기권 사용", "Use Ticket"),
    ("lblNPCWheelButton1", "루비 30개", "30 Rubies"),
    ("lblNPCWheelButton2", "루비 50개", "50 Rubies"),
    ("lblNPCAssassinName", "암살자", "Assassin"),
    ("lblNPCAssassinNote", "세 악마의 소굴에 들어갈 배짱이 있나?", "Got the nerve to enter the devils' lair?"),
    ("lblNPCAssassinEnter", "입장", "Enter"),
    ("lblNPCAssassinEnterLimit", "레벨 120 이상 · 4,500만 골드", "Lv. 120+ · 45,000,000 gold"),
    ("lblNPCAssassinNote2", "세 악마를 모두 쓰러뜨리면 각성할 수 있다.", "Defeat all three devils to awaken."),
    ("lblNPCAssassinNoteExtra", "환불은 없다.", "No refunds."),
    ("lblNPCAssassinClose", "닫기", "Close"),
    ("lblNPCWeaponName", "무기 상인", "Weapon Dealer"),
    ("lblNPCWeaponNote", "장비의 종류와 쓰임새를 알려 주지.", "Let me tell you about the kinds of gear."),
    ("lblNPCWeaponNoteII", "무기는 공격력을, 나머지 장비는 방어력을 올려 준다네.",
     "Weapons raise attack; everything else raises defense."),
    ("lblNPCWeaponOK", "알겠어요", "Got it"),
    ("lblNPCTutorialName", "안내인", "Guide"),
    ("lblNPCTutorialOK", "확인", "OK"),
    ("lblNPCArtisanName", "장인", "Artisan"),
    ("lblNPCArtisanNote", "내 솜씨가 좋아질수록 더 귀한 장비도 분해해 줄 수 있지.",
     "The better my craft, the finer the gear I can take apart for you."),
    ("lblNPCArtisanNoteII", "분해하면 장비 등급에 맞는 재료를 얻습니다.", "Salvaging yields materials of the gear's grade."),
    ("lblNPCArtisanAvailableClass", "분해 가능 등급", "Salvageable up to"),
    ("lblNPCArtisanButton1", "솜씨 올리기", "Improve"),
    ("lblNPCArtisanButton2", "닫기", "Close"),
    ("lblNPCPotionName", "물약 상인", "Potion Seller"),
    ("lblNPCPotionNote", "전투 중 생명력이 70% 아래일 때 마시면 최대 생명력의 35%를 회복합니다.",
     "Drink one in battle below 70% health to recover 35% of max HP."),
    ("lblNPCPotionNoteII", "주머니를 늘리면 더 많이 들고 다닐 수 있어요.", "A bigger pouch lets you carry more."),
    ("lblNPCPotionButton1", "구매", "Buy"),
    ("lblNPCPotionButton2", "주머니 확장", "Bigger Pouch"),
    ("lblNPCPotionButton3", "닫기", "Close"),
    ("lblNPCMurkholdName", "머크홀드 문지기", "Murkhold Gatekeeper"),
    ("lblNPCMurkholdNote", "10분 안에 층의 주인을 쓰러뜨려라. 못 하면… 알지?",
     "Defeat the floor's master within 10 minutes. Or else... you know."),
    ("lblNPCMurkholdClearTime", "최고 기록", "Best Time"),
    ("lblNPCMurkholdButton1", "어둠의 돌로 입장", "Enter with a Dark Stone"),
    ("lblNPCMurkholdButton2", "루비 10개로 입장", "Enter for 10 Rubies"),
    ("lblNPCMurkholdButton3", "닫기", "Close"),
    ("lblNPCHunterName", "사냥꾼", "Hunter"),
    ("lblNPCHunterOK", "확인", "OK"),
    ("lblNPCHunterReward", "보상 받기", "Claim Reward"),
    ("lblNPCHunterTown", "마을로", "To Town"),
    ("lblNPCExchangeName", "환전상", "Money Changer"),
    ("lblNPCExchangeNote", "루비 한 개를 골드로 바꿔 드립니다. 레벨이 높을수록 더 많이!",
     "One ruby buys a pile of gold. The higher your level, the bigger the pile!"),
    ("lblNPCExchangeButton1", "교환", "Exchange"),
    ("lblNPCExchangeButton2", "닫기", "Close"),
    ("lblNPCSynthesisName", "연금술사", "Alchemist"),
    ("lblNPCSynthesisNote", "재료 10개를 상위 재료 1개로 합성합니다.", "Combine 10 materials into 1 of the next tier."),
    ("lblNPCSynthesisNoteII", "상위 재료 1개를 하위 재료 5개로 되돌릴 수도 있습니다.",
     "Or break 1 back down into 5 of the tier below."),
    ("lblNPCSynthesisOK", "닫기", "Close"),
    ("lblAskReviewNote", "모험이 즐거우신가요?", "Enjoying the adventure?"),
    ("lblAskReviewNoteII", "별점 하나가 큰 힘이 됩니다!", "A rating would mean the world to us!"),
    ("lblAskReviewCancel", "나중에", "Later"),
    ("AskReview_OK", "평가하기", "Rate Now"),
    ("lblGiveUpNote", "전투를 포기하시겠습니까?", "Give up this battle?"),
    ("lblGiveUpNoteII", "포기하면 보상을 받을 수 없습니다.", "You won't get any reward."),
    ("lblGiveUpCancel", "계속 싸우기", "Keep Fighting"),
    ("lblGiveUpOK", "포기", "Give Up"),
    ("lblGameOverYou", "당신은", "You"),
    ("lblGameOverDied", "쓰러졌습니다", "Died"),
    ("lblGameOverNote", "마을에서 눈을 뜨게 됩니다. 다음엔 물약을 챙기세요.",
     "You'll wake up in town. Maybe pack a potion next time."),
    ("lblGameOverConfirm", "확인", "OK"),
    ("lblBattleGiveUp", "포기", "Give Up"),
    ("lblBattleSkill1", "청색", "Blue"),
    ("lblBattleSkill2", "녹색", "Green"),
    ("lblBattleSkill3", "보라", "Purple"),
    ("lblBattleSkill4", "적색", "Red"),
    ("lblBattleSkill5", "물약", "Potion"),
    ("lblMonsterGauge", "몬스터 레이더", "Monster Radar"),
    ("lblSkill", "스킬", "Skills"),
    ("lblItem", "아이템", "Items"),
    ("lblInventory", "가방", "Bag"),
    ("lblResearch", "연구", "Research"),
    ("lblQuest", "퀘스트", "Quests"),
    ("lblInvenCommonTitle", "공용 창고", "Shared Storage"),
    ("lblInvenLTitle", "착용 장비", "Equipped"),
    ("lblInvenLAttribute", "능력치", "Stats"),
    ("lblInvenRTitle", "가방", "Bag"),
    ("lblInvenRSalvageAll", "일괄 분해", "Salvage All"),
    ("lblInvenRSellAll", "일괄 판매", "Sell All"),
    ("lblInvenLGearInUse", "착용 중", "Equipped"),
    ("lblInvenLGearStat", "기본 능력치", "Core Stat"),
    ("lblInvenLGearSumEffect", "옵션", "Attributes"),
    ("lblInvenLGearUpgrade", "강화", "Upgrade"),
    ("lblInvenLGearChange", "옵션 변경", "Reroll"),
    ("lblInvenLGearLevelUp", "레벨 업", "Level Up"),
    ("lblInvenLGearHellUp", "지옥 각성", "Hell-Up"),
    ("lblInvenRGearStat", "기본 능력치", "Core Stat"),
    ("lblInvenRGearSumEffect", "옵션", "Attributes"),
    ("lblInvenRGearSell", "판매", "Sell"),
    ("lblInvenRGearSalvage", "분해", "Salvage"),
    ("lblInvenRGearPrice", "판매가", "Price"),
    ("lblGearUpgradeTitle", "장비 강화", "Upgrade Gear"),
    ("lblGearUpgradeMaterial", "필요 재료", "Materials"),
    ("lblGearLevelUpTitle", "장비 레벨 업", "Level Up Gear"),
    ("lblGearLevelUpNote", "골드를 들여 장비의 기본 능력치를 올립니다.", "Spend gold to raise the gear's core stat."),
    ("lblGearChangeTitle", "옵션 변경", "Reroll Attributes"),
    ("lblGearChangeNote", "잠근 옵션은 바뀌지 않습니다. 최대 3개까지 잠글 수 있어요.",
     "Locked attributes stay as they are. You can lock up to 3."),
    ("lblGearChangeAttrTitle", "현재 옵션", "Current Attributes"),
    ("lblGearChangeMaterial", "필요 재료", "Cost"),
    ("lblHellUpTitle", "지옥 각성", "Hell-Up"),
    ("lblHellUpMaterial1", "첫 번째 의식", "First Rite"),
    ("lblHellUpMaterial2", "두 번째 의식", "Second Rite"),
    ("lblHellUpNote", "9억 9천만 골드와 제물을 바쳐 무기를 지옥의 힘으로 깨웁니다.",
     "Offer 990,000,000 gold and tributes to awaken the weapon with the power of hell."),
    ("lblCoverWait", "잠시만 기다려 주세요…", "Please wait..."),
    ("lblRecoveryNote", "클라우드 데이터 복구", "Cloud Data Recovery"),
    ("lblRecoveryNoteII", "클라우드에 저장된 진행 상황으로 되돌립니다.", "This restores the progress saved in the cloud."),
    ("lblRecoveryNoteIII", "이 기기의 현재 진행 상황은 덮어쓰입니다.", "The progress on this device will be overwritten."),
    ("lblRecoveryCancel", "돌아가기", "Go Back"),
    ("lblRecoveryConfirm", "확인", "Confirm"),
    ("lblBackNote", "어디로 가시겠습니까?", "Where to?"),
    ("lblBackNoteII", "진행 상황은 자동으로 저장됩니다.", "Your progress is saved automatically."),
    ("lblBackLobby", "로비로", "To Lobby"),
    ("lblBackTown", "마을로", "To Town"),
    ("lblBackCancel", "취소", "Cancel"),
    ("lblDataRecovery", "데이터 복구", "Restore Data"),
    ("lblDataSave", "클라우드 저장", "Cloud Save"),
    ("lblWorldMapTitle", "세계 지도", "World Map"),
    ("lblWorldMapPhase", "1막", "Act 1"),
    ("lblDifficultyConfirmNote", "이 난이도로 출발할까요?", "Depart on this difficulty?"),
    ("lblDifficultyNo", "아니요", "No"),
    ("lblDifficultyYes", "확인", "OK"),  # also the OK of the sell and salvage warning
    ("lblSkillTitle", "스킬", "Skills"),
    ("lblSkillNote", "스킬을 눌러 고르세요. 색깔마다 하나씩 쓸 수 있습니다.", "Tap a skill to select it. One per colour."),
    ("lblSkillNow1", "패시브", "Passive"),
    ("lblSkillNow2", "청색", "Blue"),
    ("lblSkillNow3", "녹색", "Green"),
    ("lblSkillNow4", "보라", "Purple"),
    ("lblSkillNow5", "적색", "Red"),
    ("lblSpecialMaskTitle", "특별한 가면", "Special Masks"),
    ("lblSpecialMaskNote", "2막의 정해진 지역에서 싸우다 보면 드물게 얻을 수 있습니다.",
     "Rarely won in battle in certain regions of Act 2."),
    ("lblSpecialMaskNoteII", "지옥 각성에는 같은 가면 25개가 필요합니다.", "A hell-up takes 25 of one mask."),
    ("lblSpecialMaskOK", "닫기", "Close"),
    ("lblResearchTabGold", "골드 연구", "Gold Research"),
    ("lblResearchTabRuby", "루비 연구", "Ruby Research"),
    ("lblSalvageAllTitle", "일괄 분해", "Salvage All"),
    ("lblSalvageAllNote", "분해할 등급을 고르세요.", "Choose a grade to salvage."),
    ("lblSellAllTitle", "일괄 판매", "Sell All"),
    ("lblSellAllNote", "판매할 등급을 고르세요.", "Choose a grade to sell."),
    ("lblSellWarningNote", "정말 진행하시겠습니까?", "Are you sure?"),
    ("lblSellWarningNoteII", "귀한 장비는 한번 분해하면 되돌릴 수 없습니다.", "Once salvaged, fine gear is gone for good."),
    ("lblSellWarningCancel", "취소", "Cancel"),
    ("lblWarning", "경고", "Warning"),
    ("lblBattleResultItem", "획득 장비", "Item"),
    ("lblBattleResultGold", "골드", "Gold"),
    ("lblBattleResultXP", "경험치", "XP"),
    ("lblBattleResultOK", "확인", "OK"),
    ("lblQuestTitleBar", "퀘스트", "Quests"),
    ("lblQuestClose", "닫기", "Close"),
    ("lblQuestNote", "퀘스트는 모든 캐릭터가 함께 진행합니다.", "Quest progress is shared by all characters."),
    ("lblSetFXTitle", "세트 효과", "Set Effects"),
    ("lblSetFXNote", "같은 세트를 2개, 3개, 4개 이상 착용하면 치명타 피해가 각각 2%, 5%, 9% 늘어납니다.",
     "Wear 2, 3 or 4+ pieces of one set for +2%, +5% or +9% critical damage."),
    ("lblWorldBossTitle", "월드 보스", "World Boss"),
    ("lblWorldBossTypeNote", "방마다 보스의 성질이 다릅니다.", "Each room's boss has its own nature."),
    ("lblWorldBossCurrentFloor", "현재 층", "Current Floor"),
    ("lblWorldBossNote1", "한 층은 다섯 개의 방으로 이루어져 있습니다.", "Each floor has five rooms."),
    ("lblWorldBossNote2", "보스를 쓰러뜨리면 다음 방으로 나아갑니다.", "Defeat the boss to move on to the next room."),
    ("lblWorldBossNote3", "빨리 쓰러뜨릴수록 점수가 높습니다.", "The faster the kill, the higher the score."),
    ("lblWorldBossNote4", "골드 도전 비용은 가진 골드에 따라 달라집니다.", "The gold price depends on how much gold you have."),
    ("lblWorldBossTry1", "루비 10개로 도전", "Challenge for 10 Rubies"),
    ("lblWorldBossLvLimit", "레벨 150 이상", "Level 150+"),
    ("lblLoading", "불러오는 중…", "Loading..."),
    ("lblShow", "보이기", "Show"),
    ("lblHide", "숨기기", "Hide"),
    ("lblTabGear", "장비", "Gear"),
    ("lblTabStage", "스테이지", "Stages"),
    ("lblTabNPC", "주민", "Townsfolk"),
    ("lblGuideNPCTitle", "마을 주민 안내", "Townsfolk Guide"),
    ("lblGuideStageTitle", "스테이지 안내", "Stage Guide"),
    ("lblGuideStageTitle2", "특별한 곳", "Special Places"),
    ("lblGuideStageDetail", "강한 적일수록 좋은 보상을 줍니다.", "Tougher foes, better loot."),
    ("lblGuideGearTitle", "장비 등급", "Gear Grades"),
    ("lblGuideGearDetail", "등급이 높을수록 옵션이 많고 능력치가 높습니다.",
     "Higher grades carry more attributes and stronger stats."),
    ("lblAct2Note", "난이도가 높을수록 몬스터도 강해집니다.", "The higher the difficulty, the stronger the monsters."),
    ("lblGuide", "안내", "Guide"),
    ("lblRankings", "랭킹", "Rankings"),
    ("lblAct2Title", "2막 난이도", "Act 2 Difficulty"),
    ("lblArmendisTitle", "아르멘디스의 던전", "Armendis Dungeon"),
    ("lblArmendisEnter", "입장", "Enter"),
    ("lblArmendisNote", "레벨 200 이상, 유물 등급보다 낮은 주무기 하나만 들고 들어갈 수 있습니다. 보스는 쓰러뜨릴 때마다 강해집니다.",
     "Level 200+, with a single main weapon below Artifact grade. The boss grows stronger every time it falls."),
    ("lblDonationTitle", "기부", "Donation"),
    ("lblDonationRank", "기부 랭킹", "Donor Rankings"),
    ("lblDonation10", "10% 기부", "Donate 10%"),
    ("lblDonation50", "50% 기부", "Donate 50%"),
    ("lblDonationNote", "기부한 골드는 돌아오지 않지만 마음은 따뜻해집니다.",
     "Donated gold won't come back, but your heart will feel warmer."),
    ("lblSkinsFrame", "스킨", "Skins"),
    ("lblSkinsTitle", "스킨 대여", "Skin Rental"),
    ("lblSkinsRent", "3시간 대여", "Rent for 3h"),
    ("lblSkinsApply", "루비 30개", "30 Rubies"),
    ("lblSkinsNote", "스킨은 3시간 동안 빌려 입으며 게임을 꺼도 시간은 흐릅니다.",
     "Skins are rented for 3 hours, and the clock runs even while the game is closed."),
]
for key, ko, en in STATIC:
    add(key, ko, en)

TICKETS = [(f"{ko} 뽑기권", f"{en} Ticket") for ko, en in GRADES[:6]]
for i, (ko, en) in enumerate(TICKETS):
    add(f"lblNPCWheelTicket{i}", ko, en)

WEAPON_GUIDE = [(f"{ko}: {STAT}", f"{en}: {STAT_EN}")
                for (ko, en), (STAT, STAT_EN) in zip(
                    GEAR_TYPES, [("방어력", "defense")] * 10 + [("공격력", "attack")] * 2)]
WEAPON_GUIDE += [("세트 장비: 여러 부위를 모으면 치명타 강화", "Set gear: collect pieces for stronger crits"),
                 ("궁극 장비: 더 높은 기본 능력치", "Ult gear: higher core stats"),
                 ("지옥 장비: 정해진 적에게 추가 피해", "Hell gear: bonus damage against its target"),
                 ("+10 유물 무기는 지옥 각성 가능", "+10 Artifact weapons can awaken")]
for i, (ko, en) in enumerate(WEAPON_GUIDE):
    add(f"lblNPCWeaponType[{i}]", ko, en)

STAT_ROWS = [("공격력", "Attack"), ("방어력", "Defense"), ("힘", "Strength"), ("민첩", "Dexterity"),
             ("지능", "Intelligence"), ("체력", "Vitality"), ("치명타 피해", "Critical Damage"),
             ("치명타 확률", "Critical Chance"), ("공격 속도", "Attack Speed"), ("몬스터 조우율", "Encounter Rate"),
             ("최대 생명력", "Max HP"), ("최대 마나", "Max Mana"), ("마나 회복", "Mana Regen"),
             ("스킬 충전", "Skill Recharge"), ("명중", "Accuracy"), ("회피", "Dodge"), ("행운", "Luck")]
for i, (ko, en) in enumerate(STAT_ROWS):
    add(f"lblInvenLAttr[{i}]", ko, en)

for i, (ko, en) in enumerate(ACT1_STAGES):
    add(f"lblWorldMapStage{i + 1}", ko, en)

RESEARCH_DETAILS = [("유물 등급 장비가 나올 확률이 오릅니다.", "Raises the chance of Artifact gear."),
                    ("몬스터의 마법 저항을 낮춥니다.", "Lowers monsters' magic resistance.")]
for i, (ko, en) in enumerate(RESEARCH):
    add(f"lblResearchGoldName{i + 1}", ko, en)
    add(f"lblResearchRubyName{i + 1}", ko, en)
for i, (ko, en) in enumerate(RESEARCH_DETAILS):
    add(f"lblResearchGoldNameDes{i + 5}", ko, en)
    add(f"lblResearchRubyName{i + 7}", ko, en)  # the ruby tab's two detail lines

for i, (ko, en) in enumerate(GRADES[:5]):
    add(f"lblSalvageClass{i + 1}", ko, en)
    add(f"lblSellClass{i + 1}", ko, en)

for i, (ko, en) in enumerate(SET_NAMES):
    add(f"lblSetName{i + 1}", ko, en)

GUIDE_NPCS = [  # name, where, what
    (("장인", "Artisan"), ("대장간", "The forge"), ("장비를 분해할 수 있는 등급을 높여 줍니다", "Lets you salvage finer grades")),
    (("물약 상인", "Potion Seller"), ("광장 분수 옆", "By the fountain"), ("물약 판매와 주머니 확장", "Potions and bigger pouches")),
    (("행운의 수레바퀴", "Wheel of Fortune"), ("시장 거리", "Market street"), ("뽑기권과 루비로 장비 뽑기", "Spin for gear with tickets or rubies")),
    (("연금술사", "Alchemist"), ("탑 아래", "Below the tower"), ("재료 합성과 분해", "Combines and splits materials")),
    (("환전상", "Money Changer"), ("은행 앞", "Outside the bank"), ("루비를 골드로 교환", "Trades rubies for gold")),
    (("사냥꾼", "Hunter"), ("마을 입구", "The town gate"), ("보스 사냥 의뢰와 보상", "Boss bounties and rewards")),
    (("머크홀드 문지기", "Murkhold Gatekeeper"), ("북쪽 계단", "The north stairs"), ("50개 층의 시간 도전", "Fifty timed floors")),
    (("암살자", "Assassin"), ("어두운 골목", "A dark alley"), ("세 악마의 소굴로 안내", "The way into the devils' lair")),
    (("창고지기", "Storage Keeper"), ("창고", "The warehouse"), ("모든 캐릭터가 함께 쓰는 창고", "Storage shared by all characters")),
    (("세계 지도 안내인", "World Map Guide"), ("동쪽 길", "The east road"), ("사냥터와 난이도 선택", "Hunting grounds and difficulty")),
    (("미궁 안내인", "Maze Keeper"), ("낡은 우물", "The old well"), ("레벨 50부터 미궁 입장", "The labyrinth, from level 50")),
    (("수도사", "Monk"), ("예배당", "The chapel"), ("골드 기부", "Gold donations")),
]
for i, ((nko, nen), (lko, len_), (fko, fen)) in enumerate(GUIDE_NPCS):
    add(f"lblGuideNPCName[{i}]", nko, nen)
    add(f"lblGuideNPCLocation[{i}]", lko, len_)
    add(f"lblGuideNPCFeature[{i}]", fko, fen)

GUIDE_STAGES = [
    (("1막 사냥터", "Act 1 Hunting Grounds"), ("다섯 사냥터와 그 보스들", "Five hunting grounds and their bosses"),
     ("제한 없음", "No limit")),
    (STAGES[6], ("10분 안에 층의 주인을 처치", "Beat each floor's master within 10 minutes"),
     ("사냥꾼의 의뢰 완료", "Hunter's bounties done")),
    (STAGES[7], ("수정을 통해서만 갈 수 있는 숨은 곳", "A hidden place reached only through a crystal"),
     ("레벨 70 이상", "Level 70+")),
    (STAGES[8], ("각성을 위한 시련", "The trial of awakening"), ("레벨 120 이상", "Level 120+")),
    (STAGES[9], ("가짜 출구를 조심하세요", "Beware the fake exits"), ("레벨 50 이상", "Level 50+")),
    (("2막", "Act 2"), ("새로운 땅과 더 강한 적", "A new land and fiercer foes"), ("레벨 100 이상", "Level 100+")),
    (STAGES[81], ("쓰러뜨릴수록 강해지는 보스", "A boss that grows with every defeat"), ("레벨 200 이상", "Level 200+")),
]
for i, ((nko, nen), (fko, fen), (lko, len_)) in enumerate(GUIDE_STAGES):
    add(f"lblGuideStageName[{i}]", nko, nen)
    add(f"lblGuideStageFeature[{i}]", fko, fen)
    add(f"lblGuideStageLimit[{i}]", lko, len_)

ACT2_DIFFICULTIES = [  # name; required level, XP and luck bonus in percent
    (("방랑자", "Wanderer"), 100, 0, 0), (("정복자", "Conqueror"), 300, 100, 20),
    (("학살자", "Slayer"), 500, 200, 35), (("파괴자", "Destroyer"), 700, 300, 40),
    (("종말", "Apocalypse"), 900, 400, 50),
]
for i, ((ko, en), lv, xp, luck) in enumerate(ACT2_DIFFICULTIES):
    add(f"lblAct2Diff[{i}]", ko, en)
    if xp == 0:
        add(f"lblAct2DiffDetail[{i}]", f"레벨 {lv} 이상 · 기본 보상", f"Lv. {lv}+ · Standard rewards")
    else:
        add(f"lblAct2DiffDetail[{i}]", f"레벨 {lv} 이상 · 경험치 +{xp}% · 행운 +{luck}%",
            f"Lv. {lv}+ · XP +{xp}% · Luck +{luck}%")

SKINS = [  # name, bonus
    (("행운의 토끼", "Lucky Rabbit"), ("행운 +20%", "Luck +20%")),
    (("책벌레 학자", "Bookworm Scholar"), ("경험치 +90% (2막 +70%)", "XP +90% (Act 2: +70%)")),
    (("황금 상인", "Golden Merchant"), ("방어력 ×1.25 · 골드 +70% (1막)", "Defense ×1.25 · Gold +70% (Act 1)")),
    (("광전사", "Berserker"), ("공격력 +70%", "Attack +70%")),
    (("그림자 암살자", "Shadow Assassin"), ("치명타 피해 +90%", "Critical damage +90%")),
    (("달의 마녀", "Moon Witch"), ("마나 회복 +30% · 최대 마나 +250", "Mana regen +30% · Max mana +250")),
    (("바람의 검객", "Wind Duelist"), ("공격 속도 +150%", "Attack speed +150%")),
    (("강철 거인", "Iron Giant"), ("최대 생명력 +13,000", "Max HP +13,000")),
    (("루비 요정", "Ruby Fairy"), ("얻은 루비 1개가 가끔 5개로!", "A single ruby sometimes turns into five!")),
]
for i, ((nko, nen), (fko, fen)) in enumerate(SKINS):
    add(f"lblSkinsName[{i}]", nko, nen)
    add(f"lblSkinsFeature[{i}]", fko, fen)

# ---------------------------------------------------------------------------------------
# Lobby, postbox, coupons, cloud
# ---------------------------------------------------------------------------------------

LOBBY_STATIC = [
    ("lblManual", "도움말", "Help"), ("lblRank", "랭킹", "Rankings"), ("lblCoupon", "쿠폰", "Coupon"),
    ("lblSetting", "설정", "Settings"), ("lblStart", "시작", "Start"), ("lblStory", "이야기", "Story"),
    ("lblPostbox", "우편함", "Postbox"), ("lblSettingBGM", "배경음악", "Music"),
    ("lblSettingSound", "효과음", "Sound Effects"), ("lblSettingConfirm", "확인", "OK"),
    ("lblSettingTouch", "터치", "Touch"), ("lblSettingJoystick", "조이스틱", "Joystick"),
    ("lblSettingJoystickNote", "움직이는 방법을 고르세요.", "Choose how to move."),
    ("lblForceUpdateNote", "새 버전이 나왔습니다. 업데이트한 뒤 이용해 주세요.", "A new version is out. Please update to keep playing."),
    ("lblForceUpdateNow", "지금 업데이트", "Update Now"),
    ("lblQuitNote", "게임을 종료하시겠습니까?", "Quit the game?"),
    ("lblQuitCancel", "취소", "Cancel"), ("lblQuitOK", "종료", "Quit"),
    ("lblUsernameNote", "모험가의 이름을 지어 주세요.", "Name your adventurer."),
    ("lblUsernameCreate", "만들기", "Create"),
    ("lblUsernameCondition", "한글, 영문, 숫자로 3~12자", "3-12 letters or digits"),
    ("lblCharTitle", "캐릭터 선택", "Choose a Character"), ("lblCharBack", "뒤로", "Back"),
    ("lblCharOK", "출발", "Go"), ("lblCharCatLady", CHARACTERS[0][0], CHARACTERS[0][1]),
    ("lblCharKnight", CHARACTERS[1][0], CHARACTERS[1][1]), ("lblCharWizard", CHARACTERS[2][0], CHARACTERS[2][1]),
    ("lblCharNoble", CHARACTERS[3][0], CHARACTERS[3][1]),
    ("lblCharInfo", "캐릭터를 골라 모험을 시작하세요.", "Pick a character and begin your adventure."),
    ("lblCouponCodeNote", "쿠폰 코드를 입력하세요.", "Enter a coupon code."), ("lblCouponCodeOK", "확인", "OK"),
    ("lblLoadingNote", "클라우드에서 불러오는 중…", "Loading from the cloud..."),
    ("lblRankTitle", "랭킹", "Rankings"), ("lblRankNote", "이름난 모험가들의 기록입니다.", "The realm's finest adventurers."),
    ("lblRankLevel", "레벨", "Level"), ("lblRankConquer", "정복", "Conquest"),
    ("lblPostboxtitle", "우편함", "Postbox"), ("lblPostboxCheck", "모두 받기", "Claim All"),
    ("lblPostboxEmpty", "우편함이 비어 있습니다.", "Your postbox is empty."),
    ("lblRefresh", "새로고침", "Refresh"), ("lblRefreshNote", "잠시 후 다시 시도해 주세요.", "Please try again in a moment."),
]
for name, ko, en in LOBBY_STATIC:
    add(f"SceneLobby_{name}", ko, en)  # lblSettingTitle shows "SceneLobby_lblSetting"

for i, ko, en in [(0, "민첩형", "Dexterity"), (1, "힘형", "Strength"), (2, "지능형", "Intelligence"),
                  (3, "지능형", "Intelligence")]:
    add(f"charTypeTxt_{i}", ko, en)
for i, (ko, en) in enumerate([
    ("생선 한 마리 때문에 모험을 떠난 고양이 숙녀. 날랜 발과 날카로운 발톱이 무기입니다.",
     "A cat lady who set out on an adventure over a single fish. Quick feet and sharp claws are her weapons."),
    ("왕국이 무너진 뒤에도 맹세를 버리지 못한 기사. 누구보다 단단하고 누구보다 고집이 셉니다.",
     "A knight who kept his oath long after his kingdom fell. Tougher than anyone, and more stubborn too."),
    ("책보다 폭발을 좋아하는 마법사. 실험실은 벌써 세 번이나 날아갔습니다.",
     "A wizard who likes explosions more than books. The lab has blown up three times already."),
    ("몰락한 가문의 마지막 후계자. 품위와 마법으로 잃어버린 영광을 되찾으려 합니다. 다른 캐릭터가 각성하면 함께할 수 있습니다.",
     "Last heir of a fallen house, out to win back lost glory with grace and sorcery. Joins once another character has awakened."),
]):
    add(f"charStory_{i}", ko, en)

for key, ko, en in [
    ("SceneCoupon_InvalidCouponCode", "올바른 쿠폰 코드가 아닙니다.", "That coupon code isn't valid."),
    ("SceneLobbyButtons_NeedPlayAwaken", "귀족은 다른 캐릭터가 각성한 뒤에 함께할 수 있습니다.",
     "The Noble joins once another character has awakened."),
    ("SceneLobbyButtons_NotAllowed", "아직 귀족으로 플레이할 수 없습니다.", "You can't play as the Noble yet."),
    ("SceneLobbyUI_LongOrShortName", "이름은 3~12자로 지어 주세요.", "Names must be 3 to 12 characters long."),
    ("SceneLobbyUI_Lv", "최고 레벨 {0}", "Best level {0}"),
    ("SceneLobbyUI_Tier", "최고 {0}층", "Best floor {0}"),
    ("SceneLobbyUI_You got 300 Rubies", "루비 300개를 받았습니다!", "You got 300 rubies!"),
    ("SceneLobbyUI_You got 70M Gold", "7,000만 골드를 받았습니다!", "You got 70 million gold!"),
    ("SceneLobbyUI_You got Gear Tickets", "장비 뽑기권을 받았습니다!", "You got gear tickets!"),
    ("SceneLobbyUI_nameHolder", "이름을 입력하세요", "Enter a name"),
    ("lobbyCloudSaveLastSave", "마지막 클라우드 저장: {0}", "Last cloud save: {0}"),
    ("lobbyCloudSaveFirstDecs", "클라우드에 저장된 진행 상황을 불러오시겠습니까?", "Restore your progress from the cloud?"),
    ("lobbyCloudYES", "불러오기", "Restore"),
    ("lobbyCloudNO", "아니요", "No"),
    ("lobbyCloudLoadDecsFirst", "정말 불러오지 않으시겠습니까?", "Are you sure you don't want to restore?"),
    ("lobbyCloudLoadDecsSecond", "이 기기의 진행 상황으로 계속하며 앞으로 클라우드에 덮어쓰게 됩니다.",
     "You'll carry on with this device's progress, which will replace the cloud copy from now on."),
    ("QmSocial_FailCloud", "클라우드에 연결하지 못했습니다.", "Couldn't reach the cloud save."),
]:
    add(key, ko, en)

POSTBOX = [
    ("LEVEL", "레벨", "Levels"), ("GOLD", "골드", "Gold"), ("BLUE RUBY", "루비", "Rubies"),
    ("LIMITED 1", "한정 선물 1", "Limited Gift 1"), ("LIMITED 2", "한정 선물 2", "Limited Gift 2"),
    ("LIMITED 3", "한정 선물 3", "Limited Gift 3"), ("LIMITED 4", "한정 선물 4", "Limited Gift 4"),
    ("GOLD BOOST", "골드 부스트", "Gold Boost"), ("XP BOOST", "경험치 부스트", "XP Boost"),
    ("ATK BOOST", "공격력 부스트", "Attack Boost"), ("ENEMY HP MINUS", "적 생명력 감소", "Enemy HP Down"),
    ("GAME SPEED BOOST", "게임 속도 부스트", "Game Speed Boost"), ("UPGRADE RATE", "강화 확률 증가", "Upgrade Chance Up"),
    ("SPECIAL GEAR", "특별한 장비", "Special Gear"), ("DEVELOPER CODE", "개발자 코드", "Developer Code"),
    ("ANCIENT MATERIAL", "고대 재료", "Ancient Material"), ("ARTIFACT MATERIAL", "유물 재료", "Artifact Material"),
]
POSTBOX += [(f"{en.upper()} TICKET", f"{ko} 장비 뽑기권", f"{en} Gear Ticket") for ko, en in GRADES[2:6]]
POSTBOX += [(f"GOLD RESEARCH {i + 1}", f"골드 연구: {ko}", f"Gold Research: {en}") for i, (ko, en) in enumerate(RESEARCH)]
POSTBOX += [(f"RUBY RESEARCH {i + 1}", f"루비 연구: {ko}", f"Ruby Research: {en}") for i, (ko, en) in enumerate(RESEARCH)]
for name, ko, en in POSTBOX:
    add(f"PostboxItem_{name}", ko, en)

sys.path.insert(0, str(Path(__file__).resolve().parent))
import texts_lobby; texts_lobby.add_texts(add, add_list)  # noqa: E402,E702

# ---------------------------------------------------------------------------------------
# Checks and output
# ---------------------------------------------------------------------------------------

PLACEHOLDER = re.compile(r"\{(\d+)(?::[^}]*)?\}")


def check():
    problems = []
    for key, (ko, en) in TEXTS.items():
        if not ko.strip() or not en.strip():
            problems.append(f"{key}: empty text")
        if sorted(set(PLACEHOLDER.findall(ko))) != sorted(set(PLACEHOLDER.findall(en))):
            problems.append(f"{key}: placeholders differ: {ko!r} / {en!r}")
    for lang in (0, 1):
        seen = {}
        for key, texts in TEXTS.items():
            if re.fullmatch(r"eq[0-9ab][0-6]\d{3}", key):
                group = (key[2], key[3], texts[lang])
                if group in seen:
                    problems.append(f"{key} and {seen[group]} share the name {texts[lang]!r}")
                seen[group] = key
    if problems:
        raise SystemExit("\n".join(problems))


def write():
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    for lang, name in ((0, "ko"), (1, "en")):
        table = {key: texts[lang] for key, texts in TEXTS.items()}
        text = json.dumps(table, ensure_ascii=False, indent=1) + "\n"
        (OUT_DIR / f"{name}.json").write_text(text, encoding="utf-8")
    print(f"{len(TEXTS)} texts written to {OUT_DIR.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    check()
    write()
