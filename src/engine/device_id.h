#pragma once
// A stable identifier of this device and user: an app-specific hash of the machine id and
// the user id, or a random id kept in the data folder where the machine has none.
#include <filesystem>
#include <string>

namespace mk {

class Log;

std::string ResolveDeviceIdentifier(const std::filesystem::path& dataDir, Log* log,
                                    const std::filesystem::path& machineIdFile = "/etc/machine-id");

}  // namespace mk
