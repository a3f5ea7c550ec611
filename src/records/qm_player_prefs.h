#pragma once
// The small preference record: each field is one typed stored preference under its own key.
#include <cstdint>

namespace mk {

class World;

class QmPlayerPrefs {
 public:
  explicit QmPlayerPrefs(World& world);

  // Reads every key; a missing value or one of another type gives the default below.
  void LoadPrefs();
  // Writes every key, then flushes the stored preferences.
  void SavePrefs();

  int32_t CURRENT_SLOT = 1;            // save slot 1..4
  int32_t CURRENT_CHAR_STAT_TYPE = 1;  // 0 strength, 1 dexterity, 2 intelligence
  int32_t CURRENT_CHAR_IDX = 0;        // 0 cat lady, 1 knight, 2 wizard, 3 noble
  int32_t CURRENT_STAGE_IDX = 0;
  int32_t PREV_STAGE_IDX = 10;
  int32_t CURRENT_ZONE_LEVEL = 0;
  bool IS_BGM_ON = true;
  bool IS_SFX_ON = true;
  bool IS_TO_SHOW_PROLOGUE = true;
  bool IS_TO_SHOW_EPILOGUE = false;
  bool IS_JOYSTICK = true;
  int32_t CLOUD_SAVE = 0;
  int32_t K0PN = 0;
  bool PAL = false;

 private:
  World& world_;
};

}  // namespace mk
