#include "records/qmk_common.h"

#include "engine/world.h"
#include "records/file_manager.h"
#include "records/qm_social.h"
#include "records/record_json.h"

namespace mk {

namespace {

constexpr std::string_view kCommonKey = "MURKH0LD_COMMON";

template <class T>
void DefaultIfEmpty(std::vector<T>& v, size_t length, T value = T{}) {
  if (v.empty()) v.assign(length, value);
}

// Grows an array of exactly `from` entries to `to`, keeping the old entries in place.
template <class T>
void ResizeFrom(std::vector<T>& v, size_t from, size_t to) {
  if (v.size() == from) v.resize(to, T{});
}

}  // namespace

QmkCommon::QmkCommon(World& world) : world_(world) {}

void QmkCommon::Load() {
  FileManager::JsonLoadObject(world_, *this, kCommonKey);
  ApplyMigrations();
}

void QmkCommon::Save() { FileManager::JsonSaveObject(world_, *this, kCommonKey); }

void QmkCommon::SaveToCloud() { world_.Get<QmSocial>().SaveToCloud(0, record_json::ToJson(*this)); }

void QmkCommon::LoadFromCloud(std::string_view data) {
  if (data.empty()) return;
  if (!record_json::OverwriteFromJson(*this, data))
    world_.log().Warning("A cloud account record is not a JSON object; its fields were kept");
  Save();
  Load();
}

// In this order: each step sees the result of the ones before (a new account's CHAR_LV is
// made with three entries and then grown to four).
void QmkCommon::ApplyMigrations() {
  DefaultIfEmpty(GEAR_TICKET, 6);
  DefaultIfEmpty(K0PN, 5);
  DefaultIfEmpty(CHAR_LV, 3, 1);
  DefaultIfEmpty(CHAR_XP, 3);
  DefaultIfEmpty(GoldResearchLv, 6);
  DefaultIfEmpty(RubyResearchLv, 6);
  ResizeFrom(CHAR_LV, 3, 4);  // the fourth character
  ResizeFrom(CHAR_XP, 3, 4);
  ResizeFrom(GoldResearchLv, 4, 6);
  ResizeFrom(RubyResearchLv, 4, 6);
  ResizeFrom(MURKHOLD_OPEN, 30, 50);  // floors 31..50
  ResizeFrom(MURKHOLD_TIMERECORD, 30, 50);
  DefaultIfEmpty(MURKHOLD_TIMERECORD, 50);
  DefaultIfEmpty(MURKHOLD_OPEN, 50, false);
  if (EVENT_LETTER.empty()) {
    EVENT_LETTER.assign(7, false);
  } else if (EVENT_LETTER_CNT < 60) {
    // A new letter-event generation starts with no letters, once per account.
    EVENT_LETTER_CNT = 65;
    std::fill(EVENT_LETTER.begin(), EVENT_LETTER.end(), false);
  }
  if (RANK_TIME == 0) RANK_TIME = 600;
  if (WORLDRANK_TIME == 0) WORLDRANK_TIME = 600;
  if (POTION_MAX <= 2) POTION_MAX = 3;
  DefaultIfEmpty(SPECIALMASK, 16, -1);  // never found
  DefaultIfEmpty(Material, 6);
  DefaultIfEmpty(QUEST_LV, 20);
  DefaultIfEmpty(QUEST_VALUE, 20);
  if (SKIN_FINISH_TIME.empty()) SKIN_FINISH_TIME = "2015-01-01 12:00";  // long past: no skin
}

}  // namespace mk
