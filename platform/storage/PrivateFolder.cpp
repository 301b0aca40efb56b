/*
 * Finds or makes a per-user folder, then checks what is really at that path before returning it.
 */
#include "platform/storage/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage {

std::filesystem::path PrivateRuntimeFolder(std::string_view name) {
  // An unset, empty or relative value falls back to the temporary folder, where the user id keeps
  // users' names apart.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder =
      runtime && *runtime && std::filesystem::path(runtime).is_absolute()
          ? std::filesystem::path(runtime) / name
          : std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::geteuid()));
  ::mkdir(folder.c_str(), 0700);
  // The result of mkdir is not needed, since the folder may already exist; the lstat check below
  // decides either way.
  struct stat info {};
  // lstat: a link or a folder someone else made in a shared temporary folder is refused.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    throw Runtime::UnauthorizedAccessException("The folder is not private: " + folder.string());
  if ((info.st_mode & 077) != 0) ::chmod(folder.c_str(), 0700);
  return folder;
}

}  // namespace Platform::Storage
