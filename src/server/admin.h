#pragma once
// Administration on the database itself (never over the public API).
#include <string>
#include <vector>

#include "server/store.h"

namespace mk::server {

const char* AdminUsage();
// Returns the process exit code; prints to stdout, errors to stderr.
int RunAdmin(Store& store, const std::vector<std::string>& args);

}  // namespace mk::server
