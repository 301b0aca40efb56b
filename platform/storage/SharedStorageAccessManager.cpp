#include "platform/storage/SharedStorageAccessManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageFile.h"

namespace Platform::Storage {

namespace {

std::filesystem::path PrivateFolder(const std::filesystem::path& path) {
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  // lstat: a link or a folder someone else made in a shared temporary folder is refused.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    throw Runtime::UnauthorizedAccessException("The folder for shared files is not private: " + path.string());
  if ((info.st_mode & 077) != 0) ::chmod(path.c_str(), 0700);
  return path;
}

Security::Guid ParseToken(std::string_view token) {
  auto guid = Security::Guid::TryParse(token);
  if (!guid || guid->IsEmpty()) throw Runtime::ArgumentException("The token is not a shared file token.", "token");
  return *guid;
}

}  // namespace

std::filesystem::path SharedStorageAccessManager::RecordFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && std::filesystem::path(runtime).is_absolute())
    return PrivateFolder(std::filesystem::path(runtime) / "lumivapro-shared");
  return PrivateFolder(std::filesystem::temp_directory_path() / ("lumivapro-shared-" + std::to_string(::geteuid())));
}

std::string SharedStorageAccessManager::AddFile(const std::shared_ptr<StorageFile>& file) {
  if (!file) throw Runtime::ArgumentNullException("file");
  auto path = std::filesystem::absolute(file->Path()).lexically_normal();
  auto token = Security::Guid::NewGuid().ToString();
  AtomicFile::Write(RecordFolder() / token, path.string(), 0600);
  return token;
}

Threading::Task<std::shared_ptr<StorageFile>> SharedStorageAccessManager::RedeemTokenForFileAsync(std::string token) {
  auto record = RecordFolder() / ParseToken(token).ToString();
  std::ifstream in(record, std::ios::binary);
  if (!in) throw Runtime::FileNotFoundException("No file is shared under this token.");
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::path path(text.str());
  std::error_code error;
  if (!path.is_absolute() || !std::filesystem::is_regular_file(path, error))
    throw Runtime::FileNotFoundException("The shared file is no longer there.", path.string());
  co_return StorageFile::FromPath(path);
}

void SharedStorageAccessManager::RemoveFile(std::string_view token) {
  std::error_code error;
  std::filesystem::remove(RecordFolder() / ParseToken(token).ToString(), error);
}

}  // namespace Platform::Storage
