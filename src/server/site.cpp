/*
 * Decides what a browser may fetch from the site's folder and which origins count as valid or
 * allowed. ReadSiteFile checks the name before it touches the disk, then reads the gzipped copy or
 * the plain file anew on each call. The functions share no state, and a refused name and an
 * unreadable file both come back as nullopt.
 */
#include "server/site.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace mk::server {
namespace {

std::string_view TypeOf(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".png", "image/png"},
  };
  for (const auto& [ext, type] : kTypes)
    if (name.ends_with(ext)) return type;
  return "application/octet-stream";
}

// Without a slash in the name, the file sits directly in the folder; the ban on a leading dot
// shuts out ".." along with hidden files.
bool PlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

std::optional<std::string> ReadRegular(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link is not a regular file here and is
  // refused. With `ec`, a missing file gives no exception.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::optional<SiteFile> ReadSiteFile(const std::filesystem::path& dir, std::string_view name,
                                     bool acceptsGzip) {
  if (name.empty()) name = "index.html";
  // A gzipped copy is reached only through its plain name, which also gives it the right type.
  if (!PlainName(name) || name.ends_with(".gz")) return std::nullopt;
  SiteFile file{.type = std::string(TypeOf(name))};
  const std::filesystem::path plain = dir / std::string(name);
  if (acceptsGzip) {
    // The copy is enough by itself; the plain file need not exist.
    if (auto body = ReadRegular(plain.string() + ".gz")) {
      file.body = std::move(*body);
      file.gzipped = true;
      return file;
    }
  }
  auto body = ReadRegular(plain);
  if (!body) return std::nullopt;
  file.body = std::move(*body);
  return file;
}

bool AllowedOrigin(const std::vector<std::string>& origins, std::string_view origin) {
  return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

bool IsOrigin(std::string_view text) {
  std::string_view rest;
  if (text.starts_with("https://")) {
    rest = text.substr(8);
  } else if (text.starts_with("http://")) {
    rest = text.substr(7);
  } else {
    return false;
  }
  return !rest.empty() && rest.find_first_of("/?#@ ") == std::string_view::npos;
}

}  // namespace mk::server
