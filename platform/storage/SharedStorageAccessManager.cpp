/*
 * Passes file paths between processes through small record files named by GUID. AddFile writes a
 * record, redeeming reads it back, and RemoveFile deletes it. Redeeming leaves the record in
 * place, so a token can be used again until it is removed.
 */
#include "platform/storage/SharedStorageAccessManager.h"

#include <fstream>
#include <sstream>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PrivateFolder.h"
#include "platform/storage/StorageFile.h"

namespace Platform::Storage {

namespace {

Security::Guid ParseToken(std::string_view token) {
  auto guid = Security::Guid::TryParse(token);
  // An empty GUID is refused along with text that does not parse.
  if (!guid || guid->IsEmpty()) throw Runtime::ArgumentException("The token is not a shared file token.", "token");
  return *guid;
}

}  // namespace

std::filesystem::path SharedStorageAccessManager::RecordFolder() { return PrivateRuntimeFolder("lumivapro-shared"); }

std::string SharedStorageAccessManager::AddFile(const std::shared_ptr<StorageFile>& file) {
  if (!file) throw Runtime::ArgumentNullException("file");
  // Made absolute because the process that redeems the token may have another working directory.
  auto path = std::filesystem::absolute(file->Path()).lexically_normal();
  auto token = Security::Guid::NewGuid().ToString();
  AtomicFile::Write(RecordFolder() / token, path.string(), 0600);
  return token;
}

Threading::Task<std::shared_ptr<StorageFile>> SharedStorageAccessManager::RedeemTokenForFileAsync(std::string token) {
  // The record name is rebuilt from the parsed GUID, in the same text form AddFile used, and not
  // taken from the caller's string.
  auto record = RecordFolder() / ParseToken(token).ToString();
  std::ifstream in(record, std::ios::binary);
  if (!in) throw Runtime::FileNotFoundException("No file is shared under this token.");
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::path path(text.str());
  std::error_code error;
  // With the error code overload, a failed status check counts as not a regular file and does not
  // throw a file system error.
  if (!path.is_absolute() || !std::filesystem::is_regular_file(path, error))
    throw Runtime::FileNotFoundException("The shared file is no longer there.", path.string());
  co_return StorageFile::FromPath(path);
}

void SharedStorageAccessManager::RemoveFile(std::string_view token) {
  std::error_code error;
  // A record that is already gone is no error, though a malformed token still throws.
  std::filesystem::remove(RecordFolder() / ParseToken(token).ToString(), error);
}

}  // namespace Platform::Storage
