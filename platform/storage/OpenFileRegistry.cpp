/*
 * Counts the readers and writers of each open file in one process-wide map guarded by one mutex.
 * Acquire adds to a count and returns a Lease, whose release takes it off again. The RunIf
 * functions check the counts and run their action under the same mutex, so no lease can be granted
 * between check and action.
 */
#include "platform/storage/OpenFileRegistry.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/storage/FileErrors.h"

namespace Platform::Storage {

namespace {

// Outside the lock an entry has either one writer or one or more readers; Release erases it when
// both counts reach zero.
struct Holders {
  int Readers = 0;
  int Writers = 0;
};

struct Registry {
  std::mutex Mutex;
  std::map<OpenFileRegistry::FileId, Holders> Files;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::optional<OpenFileRegistry::FileId> IdOf(const std::filesystem::path& path) {
  struct stat info {};
  // A path that stat cannot resolve gets no id and so counts as not held. Links are followed, so a
  // symbolic link stands for its target.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return OpenFileRegistry::FileId{info.st_dev, info.st_ino};
}

// The caller must hold the registry's mutex.
bool HeldLocked(Registry& registry, const std::optional<OpenFileRegistry::FileId>& id) {
  if (!id) return false;
  auto found = registry.Files.find(*id);
  return found != registry.Files.end() && (found->second.Readers > 0 || found->second.Writers > 0);
}

}  // namespace

OpenFileRegistry::Lease::Lease(Lease&& other) noexcept
    : id_(other.id_), share_(other.share_), held_(other.held_) {
  // The moved-from lease must let go, or its destructor would lower the count a second time.
  other.held_ = false;
}

OpenFileRegistry::Lease& OpenFileRegistry::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // Gives up the lease held so far before the fields that identify it are overwritten.
    Release();
    id_ = other.id_;
    share_ = other.share_;
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}

OpenFileRegistry::Lease::~Lease() { Release(); }

void OpenFileRegistry::Lease::Release() noexcept {
  if (!held_) return;
  held_ = false;
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  auto found = registry.Files.find(id_);
  if (found == registry.Files.end()) return;
  (share_ == Share::Writer ? found->second.Writers : found->second.Readers)--;
  if (found->second.Readers == 0 && found->second.Writers == 0) registry.Files.erase(found);
}

OpenFileRegistry::Lease OpenFileRegistry::Acquire(int fd, Share share,
                                                  const std::filesystem::path& path) {
  struct stat info {};
  // The id comes from the descriptor, so it is that of the file really opened, even if the path
  // was renamed or replaced since.
  if (::fstat(fd, &info) != 0) detail::ThrowFileError(errno, path);
  FileId id{info.st_dev, info.st_ino};
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  auto& holders = registry.Files[id];
  // With one reader, a second reader is let in and Readers becomes 2; a writer is then refused
  // until both have released.
  bool refused = holders.Writers > 0 || (share == Share::Writer && holders.Readers > 0);
  if (refused) {
    if (holders.Readers == 0 && holders.Writers == 0) registry.Files.erase(id);
    detail::ThrowAccessDenied(path);
  }
  (share == Share::Writer ? holders.Writers : holders.Readers)++;
  return Lease(id, share);
}

void OpenFileRegistry::RunIfNotHeld(const std::vector<std::filesystem::path>& paths,
                                    const std::function<void()>& action) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  for (const auto& path : paths)
    if (HeldLocked(registry, IdOf(path))) detail::ThrowAccessDenied(path);
  // The mutex is still held and is not recursive, so the action must not open or close a
  // FileStream, release a lease or call IsHeld. What it throws passes to the caller, and the lock
  // is freed.
  action();
}

void OpenFileRegistry::RunIfNoneHeldBelow(const std::filesystem::path& folder,
                                          const std::function<void()>& action) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  // With no file open in this process there is nothing to find, so the walk through the folder is
  // spared.
  if (!registry.Files.empty()) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      if (HeldLocked(registry, IdOf(it->path()))) detail::ThrowAccessDenied(it->path());
    }
  }
  action();
}

// The answer can be outdated once the lock is gone; work that depends on it belongs in
// RunIfNotHeld.
bool OpenFileRegistry::IsHeld(const std::filesystem::path& path) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.Mutex);
  return HeldLocked(registry, IdOf(path));
}

}  // namespace Platform::Storage
