#pragma once
// The browser build's site, served by the game server itself (one origin, no CORS needed), and
// the other origins whose pages may call the API from a browser.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk::server {

struct SiteFile {
  std::string body;
  std::string type;
  bool gzipped = false;  // the body is the file's gzipped copy
};

// File `name` of the site's folder ("" is index.html), or its gzipped copy NAME.gz beside it when
// the browser takes gzip. Only plain names of regular files in that one folder are served: no
// path, no hidden file, nothing a name could lead out of the folder to.
std::optional<SiteFile> ReadSiteFile(const std::filesystem::path& dir, std::string_view name,
                                     bool acceptsGzip);

// Whether a request's Origin is one of the configured ones (exact scheme, host and port).
bool AllowedOrigin(const std::vector<std::string>& origins, std::string_view origin);

// An origin as --cors-origin takes it: scheme://host[:port], nothing after.
bool IsOrigin(std::string_view text);

}  // namespace mk::server
