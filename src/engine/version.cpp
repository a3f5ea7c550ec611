/*
 * Returns the version string that the build defines, alone or after a program's name.
 */
#include "engine/version.h"

#ifndef MURKHOLD_VERSION
#error "MURKHOLD_VERSION comes from the build"
#endif

namespace mk {

const char* Version() { return MURKHOLD_VERSION; }

std::string VersionText(const std::string& program) {
  return program + " " + MURKHOLD_VERSION + "\n";
}

}  // namespace mk
