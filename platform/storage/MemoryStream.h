#pragma once

#include <cstdint>
#include <vector>

#include "platform/storage/Stream.h"

namespace Platform::Storage {

// A stream over bytes in memory; it grows as it is written.
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  // Holds `bytes`, positioned at 0.
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool CanRead() const override { return !closed_; }
  bool CanWrite() const override { return !closed_; }
  std::uint64_t Size() const override;
  void Size(std::uint64_t value) override;
  std::uint64_t Position() const override;
  void Seek(std::uint64_t position) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  using Stream::Write;
  void Flush() override { ThrowIfClosed(); }
  void Close() override;
  bool IsClosed() const override { return closed_; }

  // All the bytes, whatever the position.
  const std::vector<std::uint8_t>& Bytes() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
  bool closed_ = false;
};

}  // namespace Platform::Storage
