"""Texts of saving: the notice shown while progress cannot be written, and the word that a
save of this device was put back from a kept copy."""


def add_texts(add, add_list):
    for key, ko, en in [
        ("SaveNotice_DiskFull",
         "진행 상황을 저장하지 못했습니다: 디스크가 가득 찼습니다. 공간을 비워 주세요. 계속 다시 시도합니다.",
         "Your progress could not be saved: the disk is full. Free some space; the game keeps trying."),
        ("SaveNotice_ReadOnly",
         "진행 상황을 저장하지 못했습니다: 저장 파일이나 폴더가 읽기 전용입니다. 계속 다시 시도합니다.",
         "Your progress could not be saved: the save file or its folder is read-only. The game keeps trying."),
        ("SaveNotice_FolderGone",
         "진행 상황을 저장하지 못했습니다: 저장 폴더가 사라졌고 다시 만들 수 없습니다. 계속 다시 시도합니다.",
         "Your progress could not be saved: the save folder is gone and cannot be made again. The game keeps trying."),
        ("SaveNotice_Other",
         "진행 상황을 저장하지 못했습니다. 계속 다시 시도합니다.",
         "Your progress could not be saved. The game keeps trying."),
        ("SaveNotice_Restored",
         "이 기기의 저장 데이터를 보관해 둔 사본에서 찾아 복원했습니다.",
         "This device's save was found among the kept copies and restored."),
        ("SaveNotice_QuitUnsaved",
         "마지막 저장 이후의 진행 상황은 저장되지 않았습니다.",
         "The progress since the last save was not written."),
    ]:
        add(key, ko, en)
