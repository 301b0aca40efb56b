#pragma once

#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <functional>
#include <vector>

namespace Platform::Storage {

// Stands in for the platform's share modes, which Linux does not have. Every stream of this
// process that has a file open holds a lease on it, and these rules apply between leases:
//   - a file open for writing cannot be opened again, for reading or writing;
//   - a file open for reading can be opened for reading again, but not for writing;
//   - a file that any stream holds cannot be deleted, replaced, moved or renamed.
// A refused request fails with UnauthorizedAccessException ("Access is denied."), the error on
// which a file open is retried. Files are told apart by device and inode, so two spellings of one
// path are the same file. Other processes are not seen.
class OpenFileRegistry {
 public:
  enum class Share { Reader, Writer };

  struct FileId {
    dev_t Device = 0;
    ino_t Inode = 0;
    friend auto operator<=>(const FileId&, const FileId&) = default;
  };

  // Released when it goes away.
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();

    void Release() noexcept;
    bool IsHeld() const noexcept { return held_; }

   private:
    friend class OpenFileRegistry;
    Lease(FileId id, Share share) : id_(id), share_(share), held_(true) {}
    FileId id_;
    Share share_ = Share::Reader;
    bool held_ = false;
  };

  // A lease on the file open at `fd`; `path` only names it in the error.
  static Lease Acquire(int fd, Share share, const std::filesystem::path& path);
  // Runs `action` while no stream can take a lease, once sure that none holds a file at `paths`
  // (a missing file passes). For deleting, replacing and moving.
  static void RunIfNotHeld(const std::vector<std::filesystem::path>& paths,
                           const std::function<void()>& action);
  // As RunIfNotHeld for every file inside a folder, at any depth.
  static void RunIfNoneHeldBelow(const std::filesystem::path& folder,
                                 const std::function<void()>& action);
  static bool IsHeld(const std::filesystem::path& path);
};

}  // namespace Platform::Storage
