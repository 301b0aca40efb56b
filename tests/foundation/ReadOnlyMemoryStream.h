#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/MemoryStream.h"

namespace Lumiva::Testing {

// A source stream over bytes in memory for tests to build on: it reads, and ignores writes,
// size changes and closing.
class ReadOnlyMemoryStream : public Platform::Storage::Stream {
 public:
  explicit ReadOnlyMemoryStream(std::vector<std::uint8_t> bytes) : inner_(std::move(bytes)) {}

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return false; }
  std::uint64_t Size() const override { return inner_.Size(); }
  void Size(std::uint64_t) override {}
  std::uint64_t Position() const override { return inner_.Position(); }
  void Seek(std::uint64_t position) override { inner_.Seek(position); }
  std::size_t Read(std::span<std::uint8_t> buffer) override { return inner_.Read(buffer); }
  void Write(std::span<const std::uint8_t>) override {}
  void Flush() override {}
  void Close() override {}
  bool IsClosed() const override { return false; }

 protected:
  Platform::Storage::MemoryStream inner_;
};

}  // namespace Lumiva::Testing
