/*
 * Reads and writes a regular file through a descriptor, keeping the position in the object and not
 * in the kernel. Open obtains the descriptor and then the lease, reads and writes pass position_
 * along with each call, and Close gives both back. Nothing is buffered here, so Flush matters for
 * durability, not for what other readers see. No lock guards position_, so calls on one stream
 * must not overlap.
 */
#include "platform/storage/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/FileErrors.h"

namespace Platform::Storage {

std::shared_ptr<FileStream> FileStream::Open(const std::filesystem::path& path,
                                             FileAccessMode access) {
  bool writable = access == FileAccessMode::ReadWrite;
  // Without waiting: opening a pipe would wait for a writer, and only a regular file is kept.
  int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) detail::ThrowFileError(errno, path);
  try {
    struct stat info {};
    if (::fstat(fd, &info) != 0) detail::ThrowFileError(errno, path);
    // A directory can be opened for reading without error, so the kind is checked here, on the
    // descriptor and not the path, which could by now name something else.
    if (!S_ISREG(info.st_mode))
      throw Runtime::UnauthorizedAccessException("Not a file: " + path.string());
    auto lease = OpenFileRegistry::Acquire(
        fd, writable ? OpenFileRegistry::Share::Writer : OpenFileRegistry::Share::Reader, path);
    return std::shared_ptr<FileStream>(new FileStream(path, fd, writable, std::move(lease)));
  } catch (...) {
    ::close(fd);
    throw;
  }
}

FileStream::FileStream(std::filesystem::path path, int fd, bool writable,
                       OpenFileRegistry::Lease lease)
    : path_(std::move(path)), fd_(fd), writable_(writable), lease_(std::move(lease)) {}

FileStream::~FileStream() { Close(); }

std::uint64_t FileStream::Size() const {
  ThrowIfClosed();
  struct stat info {};
  if (::fstat(fd_, &info) != 0) detail::ThrowFileError(errno, path_);
  return static_cast<std::uint64_t>(info.st_size);
}

void FileStream::Size(std::uint64_t value) {
  ThrowIfNotWritable();
  // The position stays put even when the file shrinks below it: a Read there gives 0, and a Write
  // fills the gap with zeros.
  if (::ftruncate(fd_, static_cast<off_t>(value)) != 0) detail::ThrowFileError(errno, path_);
}

std::uint64_t FileStream::Position() const {
  ThrowIfClosed();
  return position_;
}

void FileStream::Seek(std::uint64_t position) {
  ThrowIfClosed();
  // A position past the end is allowed; the limit keeps the casts to off_t in Read and Write from
  // turning negative.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    throw Runtime::ArgumentOutOfRangeException("position");
  position_ = position;
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
  ThrowIfNotReadable();
  while (true) {
    // May give fewer bytes than the buffer holds; 0 for a non-empty buffer means the end of the
    // file.
    ssize_t count = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(position_));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) detail::ThrowFileError(errno, path_);
    position_ += static_cast<std::uint64_t>(count);
    return static_cast<std::size_t>(count);
  }
}

void FileStream::Write(std::span<const std::uint8_t> bytes) {
  ThrowIfNotWritable();
  while (!bytes.empty()) {
    // One call may take just part of the bytes. If 4 of 10 are written at position 0, the next
    // round writes the other 6 at 4. After a failure the position stands behind what was written.
    ssize_t count = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(position_));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) detail::ThrowFileError(errno, path_);
    position_ += static_cast<std::uint64_t>(count);
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

void FileStream::Flush() {
  ThrowIfClosed();
  if (writable_ && ::fsync(fd_) != 0) detail::ThrowFileError(errno, path_);
}

void FileStream::Close() {
  // Makes a repeated Close harmless, as when the destructor follows an explicit one.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  // Released after the descriptor is closed, so the share rules hold for as long as the file is
  // open.
  lease_.Release();
}

}  // namespace Platform::Storage
