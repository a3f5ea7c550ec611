#include "records/file_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/format.h"
#include "records/encryption.h"

namespace mk {

namespace {

// The whole text of a legacy record file, or empty text.
std::string ReadLegacyFile(World& world, const std::string& path) {
  std::error_code ec;
  std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > FileManager::kMaxLegacyFileSize) {
    world.log().Warning("A legacy record file is unreadable or too large: " +
                        file.filename().string());
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    world.log().Warning("A legacy record file could not be read: " + file.filename().string());
    return {};
  }
  return text;
}

}  // namespace

std::string FileManager::RecordName(std::string_view filename, std::string_view holderName) {
  return Format("{0}_{1}", filename, holderName);
}

std::string FileManager::StorageKey(std::string_view folder, std::string_view fileName) {
  return Format("{0}/{1}", folder, fileName);
}

void FileManager::StoreText(World& world, std::string_view folder, std::string_view fileName,
                            std::string_view json) {
  std::string key = StorageKey(folder, fileName);
  std::string value;
  try {
    value = Encryption::Encrypt(json, world.DeviceUniqueIdentifier());
  } catch (const std::exception& e) {
    // No device identifier or no random source: keep what is stored rather than lose it.
    world.log().Error(std::string("A record was not saved (") + e.what() +
                      "): " + std::string(fileName));
    return;
  }
  world.prefs().SetString(key, value);
  if (!world.prefs().Flush())
    world.log().Error("Saved records stay pending: the preferences could not be flushed");
}

bool FileManager::HasStored(World& world, std::string_view folder, std::string_view fileName) {
  std::string key = StorageKey(folder, fileName);
  if (!world.prefs().GetString(key, "").empty()) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(key), ec);
}

std::string FileManager::LoadText(World& world, std::string_view folder,
                                  std::string_view fileName) {
  std::string key = StorageKey(folder, fileName);
  std::string text = world.prefs().GetString(key, "");
  if (text.empty()) text = ReadLegacyFile(world, key);
  if (text.empty()) return {};
  // Legacy files may end with a line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string json = Encryption::Decrypt(text, world.DeviceUniqueIdentifier(), &world.log());
  if (json.empty())
    world.log().Warning("A stored record was left as it is: " + std::string(fileName));
  return json;
}

}  // namespace mk
