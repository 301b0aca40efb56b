#include "platform/storage/FileErrors.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage::detail {

bool IsAccessDenied(int error) noexcept {
  return error == EACCES || error == EPERM || error == EBUSY || error == ETXTBSY;
}

void ThrowAccessDenied(const std::filesystem::path& path) {
  throw Runtime::UnauthorizedAccessException("Access is denied. Path: " + path.string());
}

void ThrowNameCollision(const std::filesystem::path& path) {
  throw Runtime::IOException("Cannot create a file when that file already exists. Path: " +
                             path.string());
}

void ThrowFileError(int error, const std::filesystem::path& path) {
  if (error == ENOENT || error == ENOTDIR)
    throw Runtime::FileNotFoundException(
        "The system cannot find the file specified. Path: " + path.string(), path.string());
  if (IsAccessDenied(error)) ThrowAccessDenied(path);
  if (error == EEXIST || error == ENOTEMPTY) ThrowNameCollision(path);
  throw Runtime::IOException(std::string(std::strerror(error)) + ". Path: " + path.string());
}

}  // namespace Platform::Storage::detail
