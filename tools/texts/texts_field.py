"""Texts of the field: the world map's way on to the second act."""


def add_texts(add, add_list):
    add("lblWorldMapNextPhase", "다음 장으로", "Next Act")
