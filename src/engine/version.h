#pragma once
// The version of every program, set in one place: the build's project version.
#include <string>

namespace mk {

const char* Version();
// What --version prints: "PROGRAM VERSION\n".
std::string VersionText(const std::string& program);

}  // namespace mk
