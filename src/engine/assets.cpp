/*
 * Finds the content folder from an environment override, two places near the executable or a path
 * fixed at compile time; only the two middle ones are checked to exist.
 */
#include "engine/assets.h"

#include <cstdlib>
#include <system_error>

#ifndef MURKHOLD_ASSETS_DIR
#define MURKHOLD_ASSETS_DIR "assets"
#endif

namespace mk {
namespace {

bool IsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("MURKHOLD_ASSETS"); env && *env) return env;

  std::error_code ec;
  // The link names the running binary whatever the working directory is; if it cannot be read, the
  // compiled-in path is used.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    std::filesystem::path dir = exe.parent_path();
    if (IsDir(dir / "assets")) return dir / "assets";
    std::filesystem::path installed =
        (dir / ".." / "share" / "murkhold" / "assets").lexically_normal();
    if (IsDir(installed)) return installed;
  }
  return MURKHOLD_ASSETS_DIR;
}

}  // namespace mk
