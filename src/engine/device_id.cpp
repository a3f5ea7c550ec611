/*
 * Gives a 40-character hex id for this device and user, hashed with SHA-1 from the machine id and
 * user id where a machine id can be read. Otherwise it reads back the id kept in the data folder,
 * and makes and stores a new one if none of the right length is there.
 */
#include "engine/device_id.h"

#include <nettle/sha1.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace mk {
namespace {

std::string Hex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // High half first, so the byte 0x3A gives "3a".
    s.push_back(d[p[i] >> 4]);
    s.push_back(d[p[i] & 15]);
  }
  return s;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

std::string ResolveDeviceIdentifier(const std::filesystem::path& dataDir, Log* log,
                                    const std::filesystem::path& machineIdFile) {
  std::string machine;
  if (std::ifstream in(machineIdFile); in) std::getline(in, machine);
  machine = Trim(machine);
  if (!machine.empty()) {
    // Changing any part of this text, the prefix included, changes the id of every device that
    // takes this path.
    std::string material = "murkhold-device-v1:" + machine + ":" + std::to_string(getuid());
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, material.size(), reinterpret_cast<const uint8_t*>(material.data()));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&ctx, sizeof digest, digest);
    return Hex(digest, sizeof digest);
  }
  // No machine id: keep a random one beside the saves.
  std::filesystem::path file = dataDir / "device-id";
  std::string stored;
  if (std::ifstream in(file); in) std::getline(in, stored);
  stored = Trim(stored);
  // Twenty bytes make 40 hex characters; an empty or cut-off file fails this test and is replaced
  // below.
  if (stored.size() == 40) return stored;
  uint8_t bytes[20];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    for (auto& b : bytes) b = static_cast<uint8_t>(std::rand());
  }
  std::string id = Hex(bytes, sizeof bytes);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    // The block closes the stream, and so flushes it, before the rename puts the finished file in
    // place of the old one.
    std::ofstream out(tmp, std::ios::trunc);
    out << id << "\n";
  }
  std::filesystem::rename(tmp, file, ec);
  // A failed rename is only logged; the caller still gets an id, but this one is not kept for the
  // next run.
  if (ec && log) log->Warning("device id could not be stored: " + ec.message());
  return id;
}

}  // namespace mk
