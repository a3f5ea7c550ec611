"""Texts of the lobby beyond its fixed labels: the settings' on/off captions, the story row,
the controls note and the cloud panel's title."""


def add_texts(add, add_list):
    for key, ko, en in [
        ("SceneLobby_lblOn", "켜기", "On"),
        ("SceneLobby_lblOff", "끄기", "Off"),
        ("SceneLobby_lblStoryPrologue", "프롤로그", "Prologue"),
        ("SceneLobby_lblStoryEpilogue", "에필로그", "Epilogue"),
        ("SceneLobby_lblManualNote", "방향키나 WASD로 움직이고, Esc로 뒤로 갑니다.",
         "Move with the arrow keys or WASD; Esc goes back."),
        ("SceneLobby_lblCloudTitle", "클라우드 저장", "Cloud Save"),
    ]:
        add(key, ko, en)
