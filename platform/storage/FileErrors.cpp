/*
 * Maps errno values to the exceptions storage callers catch, with the path in each message. The
 * two ThrowFileError overloads sort differently: the one without an action treats busy files as
 * refused access and gives existing names the collision text, while the one with an action reports
 * both as a plain IOException but counts a read-only file system as refused access.
 */
#include "platform/storage/FileErrors.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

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
  // ENOTDIR means that a parent in the path is not a folder, so the named file cannot exist
  // either.
  if (error == ENOENT || error == ENOTDIR)
    throw Runtime::FileNotFoundException(
        "The system cannot find the file specified. Path: " + path.string(), path.string());
  if (IsAccessDenied(error)) ThrowAccessDenied(path);
  if (error == EEXIST || error == ENOTEMPTY) ThrowNameCollision(path);
  throw Runtime::IOException(std::string(std::strerror(error)) + ". Path: " + path.string());
}

void ThrowFileError(int error, std::string_view action, const std::filesystem::path& path) {
  std::string message = "Could not " + std::string(action) + " \"" + path.string() + "\": " + std::strerror(error) + ".";
  switch (error) {
    case ENOENT: {
      std::error_code ignored;
      // ENOENT does not tell which part is missing, so the parent is looked up: for "/a/b/c.txt"
      // without "/a/b" the folder is reported. A bare file name has no parent and is reported as a
      // missing file.
      if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ignored))
        throw Runtime::DirectoryNotFoundException(message);
      throw Runtime::FileNotFoundException(message, path.string());
    }
    case EACCES:
    case EPERM:
    case EROFS: throw Runtime::UnauthorizedAccessException(message);
    default: throw Runtime::IOException(message);
  }
}

}  // namespace Platform::Storage::detail
