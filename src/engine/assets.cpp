/*
 * Picks the content folder by trying several places in order, starting with an environment
 * variable. Only the candidates found from the executable are tested for existence, and nothing is
 * cached, so each call looks again.
 */
#include "engine/assets.h"

#include <cstdlib>
#include <system_error>

#ifndef MURKHOLD_ASSETS_DIR
#define MURKHOLD_ASSETS_DIR "assets"
#endif
#ifndef MURKHOLD_BUILD_DIR
// An empty value makes IsWithin return false, so the build-time assets folder is then not used for
// an executable whose path is known.
#define MURKHOLD_BUILD_DIR ""
#endif
#ifndef MURKHOLD_INSTALLED_ASSETS
#define MURKHOLD_INSTALLED_ASSETS "../share/murkhold/assets"
#endif

namespace mk {
namespace {

bool IsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

bool IsWithin(const std::filesystem::path& p, const std::filesystem::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  const auto real = std::filesystem::weakly_canonical(dir, ec);
  // The comparison is textual, so links in `dir` are resolved first to match the resolved
  // executable path. Against /b, /b/bin/x gives bin/x and is inside; /c/x gives ../c/x and is not.
  const auto rel = p.lexically_normal().lexically_relative(ec ? dir : real);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::filesystem::path AssetsDir() {
  if (const char* env = std::getenv("MURKHOLD_ASSETS"); env && *env) return env;

  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    std::filesystem::path dir = exe.parent_path();
    if (IsDir(dir / "assets")) return dir / "assets";
    std::filesystem::path installed = (dir / MURKHOLD_INSTALLED_ASSETS).lexically_normal();
    if (IsDir(installed)) return installed;
    // A program copied or installed elsewhere never reads the source tree it was built from.
    if (!IsWithin(exe, MURKHOLD_BUILD_DIR)) return installed;
  }
  return MURKHOLD_ASSETS_DIR;
}

}  // namespace mk
