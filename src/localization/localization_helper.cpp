#include "localization/localization_helper.h"

namespace mk {

std::string LocalizationHelper::Localize(World&, std::string_view key) { return std::string(key); }

}  // namespace mk
