/*
 * Copies settings and progress values between this object's fields and the World's preferences,
 * under keys spelled like the fields. Both methods must cover the same keys with matching types,
 * or a value is saved but not restored, or the reverse.
 */
#include "records/qm_player_prefs.h"

#include "engine/world.h"

namespace mk {

QmPlayerPrefs::QmPlayerPrefs(World& world) : world_(world) {}

void QmPlayerPrefs::LoadPrefs() {
  Preferences& p = world_.prefs();
  // The second argument applies when the key isn't stored, so empty preferences give slot 1, stage
  // 0 and previous stage 10.
  CURRENT_SLOT = p.GetInt("CURRENT_SLOT", 1);
  CURRENT_CHAR_STAT_TYPE = p.GetInt("CURRENT_CHAR_STAT_TYPE", 1);
  CURRENT_CHAR_IDX = p.GetInt("CURRENT_CHAR_IDX", 0);
  CURRENT_STAGE_IDX = p.GetInt("CURRENT_STAGE_IDX", 0);
  PREV_STAGE_IDX = p.GetInt("PREV_STAGE_IDX", 10);
  CURRENT_ZONE_LEVEL = p.GetInt("CURRENT_ZONE_LEVEL", 0);
  IS_BGM_ON = p.GetBool("IS_BGM_ON", true);
  IS_SFX_ON = p.GetBool("IS_SFX_ON", true);
  IS_TO_SHOW_PROLOGUE = p.GetBool("IS_TO_SHOW_PROLOGUE", true);
  IS_TO_SHOW_EPILOGUE = p.GetBool("IS_TO_SHOW_EPILOGUE", false);
  IS_JOYSTICK = p.GetBool("IS_JOYSTICK", true);
  CLOUD_SAVE = p.GetInt("CLOUD_SAVE", 0);
  K0PN = p.GetInt("K0PN", 0);
  PAL = p.GetBool("PAL", false);
}

// Writes every field, changed or not, so calling it before LoadPrefs replaces the stored values
// with whatever the fields hold then.
void QmPlayerPrefs::SavePrefs() {
  Preferences& p = world_.prefs();
  p.SetInt("CURRENT_SLOT", CURRENT_SLOT);
  p.SetInt("CURRENT_CHAR_STAT_TYPE", CURRENT_CHAR_STAT_TYPE);
  p.SetInt("CURRENT_CHAR_IDX", CURRENT_CHAR_IDX);
  p.SetInt("CURRENT_STAGE_IDX", CURRENT_STAGE_IDX);
  p.SetInt("PREV_STAGE_IDX", PREV_STAGE_IDX);
  p.SetInt("CURRENT_ZONE_LEVEL", CURRENT_ZONE_LEVEL);
  p.SetBool("IS_BGM_ON", IS_BGM_ON);
  p.SetBool("IS_SFX_ON", IS_SFX_ON);
  p.SetBool("IS_TO_SHOW_PROLOGUE", IS_TO_SHOW_PROLOGUE);
  p.SetBool("IS_TO_SHOW_EPILOGUE", IS_TO_SHOW_EPILOGUE);
  p.SetBool("IS_JOYSTICK", IS_JOYSTICK);
  p.SetInt("CLOUD_SAVE", CLOUD_SAVE);
  p.SetInt("K0PN", K0PN);
  p.SetBool("PAL", PAL);
  // Comes last so that one flush covers all the values set above.
  p.Flush();
}

}  // namespace mk
