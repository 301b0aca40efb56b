#pragma once

#include <filesystem>
#include <memory>

#include "platform/storage/OpenFileRegistry.h"
#include "platform/storage/Stream.h"

namespace Platform::Storage {

enum class FileAccessMode { Read = 0, ReadWrite = 1 };

// A stream over a file on disk, positioned at 0 when opened. It holds a lease of the open-file
// registry for as long as it is open, so the share rules of OpenFileRegistry apply to it.
class FileStream final : public Stream {
 public:
  // Opens an existing regular file. A missing file fails with FileNotFoundException, a file that
  // the share rules keep from this open with UnauthorizedAccessException.
  static std::shared_ptr<FileStream> Open(const std::filesystem::path& path, FileAccessMode access);

  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }

  bool CanRead() const override { return !IsClosed(); }
  bool CanWrite() const override { return !IsClosed() && writable_; }
  std::uint64_t Size() const override;
  void Size(std::uint64_t value) override;
  std::uint64_t Position() const override;
  void Seek(std::uint64_t position) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  using Stream::Write;
  void Flush() override;
  void Close() override;
  bool IsClosed() const override { return fd_ < 0; }

 private:
  FileStream(std::filesystem::path path, int fd, bool writable, OpenFileRegistry::Lease lease);

  std::filesystem::path path_;
  int fd_;
  bool writable_;
  std::uint64_t position_ = 0;
  OpenFileRegistry::Lease lease_;
};

}  // namespace Platform::Storage
