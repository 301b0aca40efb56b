#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "platform/runtime/Hex.h"
#include "platform/storage/FileErrors.h"

namespace Platform::Storage {

namespace {
// The temporary file: closed and removed on every way out unless it was renamed into place.
class PendingFile {
 public:
  PendingFile(std::filesystem::path path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}
  ~PendingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Descriptor() const { return descriptor_; }
  const std::filesystem::path& Path() const { return path_; }
  // close() reports write-back errors some file systems hold until then.
  int Close() { return ::close(std::exchange(descriptor_, -1)); }
  void Commit() { committed_ = true; }

 private:
  std::filesystem::path path_;
  int descriptor_;
  bool committed_ = false;
};

std::filesystem::path Resolve(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target;  // a dangling link is replaced by the file itself
}

PendingFile CreateIn(const std::filesystem::path& folder, const std::filesystem::path& target,
                     const std::filesystem::path& shownPath, mode_t mode) {
  // Room for the suffix within the usual 255-byte name limit.
  std::string base = "." + target.filename().string().substr(0, 200);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base + ".";
    Runtime::Hex::AppendNumber(name, random(), 8);
    std::filesystem::path candidate = folder / (name + ".tmp");
    int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) return PendingFile(candidate, descriptor);
    if (errno != EEXIST) detail::ThrowFileError(errno, "create a file beside", shownPath);
  }
  detail::ThrowFileError(EEXIST, "create a file beside", shownPath);
}

void WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const std::filesystem::path& shownPath) {
  while (!bytes.empty()) {
    ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) detail::ThrowFileError(errno, "write", shownPath);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}
}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::optional<mode_t> mode,
                       Durability durability) {
  Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode, durability);
}

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::optional<mode_t> mode, Durability durability) {
  const bool durable = durability == Durability::Durable;
  const std::filesystem::path target = Resolve(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) detail::ThrowFileError(EISDIR, "write", path);

  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // A given mode is also the creation mode, so the new file is never more open than asked.
  PendingFile pending = CreateIn(folder, target, path, mode.value_or(0666) & 07777);
  if (mode) {
    if (::fchmod(pending.Descriptor(), *mode & 07777) != 0) detail::ThrowFileError(errno, "write", path);
  } else if (exists) {
    ::fchmod(pending.Descriptor(), existing.st_mode & 07777);
  }
  WriteAll(pending.Descriptor(), bytes, path);
  // Without this a crash soon after the rename can leave an empty file in the old one's place.
  if (durable && ::fsync(pending.Descriptor()) != 0) detail::ThrowFileError(errno, "write", path);
  if (pending.Close() != 0) detail::ThrowFileError(errno, "write", path);
  if (::rename(pending.Path().c_str(), target.c_str()) != 0) detail::ThrowFileError(errno, "replace", path);
  pending.Commit();
  if (!durable) return;

  // Makes the rename itself durable; a failure here loses nothing already written.
  int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace Platform::Storage
