#include "records/qmk_common.h"

#include "engine/world.h"

namespace mk {

QmkCommon::QmkCommon(World& world) : world_(world) {}

void QmkCommon::Load() { ApplyMigrations(); }
void QmkCommon::Save() {}
void QmkCommon::SaveToCloud() {}
void QmkCommon::LoadFromCloud(std::string_view data) {}
void QmkCommon::ApplyMigrations() {}

}  // namespace mk
