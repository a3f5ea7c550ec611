#pragma once
// The server's settings: one table of options, read alike from the command line and from a
// config file ("name = value" lines), each value checked before anything starts.
#include <filesystem>
#include <string>
#include <vector>

#include "server/api.h"

namespace mk::server {

struct ServerSettings {
  ServerOptions serve;
  int dbConnections = 16;
  std::filesystem::path dataDir;
  std::string db;  // a SQLite file or a postgresql:// address; empty: dataDir's database
  bool help = false, version = false;
};

// The usage text of the options, generated from the table.
std::string ServerOptionsUsage();

// Applies `args` in order (a later value wins). `--config FILE` reads that file in its place.
// With `admin`, only the storage options are taken; every other word is left in `rest` for
// the admin command. Returns an empty string, or what is wrong.
std::string ParseServerArgs(const std::vector<std::string>& args, bool admin,
                            ServerSettings& settings, std::vector<std::string>& rest);

// Reads a config file: one "name = value" (or a switch's bare name) a line, '#' comments. In
// admin mode the serving options of the file are checked but not used.
std::string ReadServerConfig(const std::filesystem::path& file, bool admin,
                             ServerSettings& settings);

// What the options name on disk and cannot be checked by their text: the TLS files.
std::string CheckServerFiles(const ServerSettings& settings);

}  // namespace mk::server
