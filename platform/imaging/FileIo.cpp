#include "platform/imaging/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/FileErrors.h"

namespace Platform::Imaging::Detail {

using Storage::detail::ThrowFileError;

namespace {
// Closes on every path out of ReadAllBytes.
struct Descriptor {
  int Value;
  ~Descriptor() {
    if (Value >= 0) ::close(Value);
  }
};
}  // namespace

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.Value < 0) ThrowFileError(errno, "open", path);
  struct stat status {};
  if (::fstat(file.Value, &status) != 0) ThrowFileError(errno, "read", path);
  if (S_ISDIR(status.st_mode)) ThrowFileError(EISDIR, "read", path);
  // One byte more than the file's size, so that the read that finds the end needs no growth.
  std::vector<std::uint8_t> bytes(S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) + 1 : 65536);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t got = ::read(file.Value, bytes.data() + used, bytes.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(errno, "read", path);
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace Platform::Imaging::Detail
