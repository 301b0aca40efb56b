#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Stream.h"

namespace Platform::Storage {

// Reads a stream through a buffer, so many small reads cost few reads of the stream below. It is
// a read-only stream itself; seeking drops the buffer. Closing it closes the stream below.
class BufferedReader final : public Stream {
 public:
  explicit BufferedReader(std::shared_ptr<Stream> source, std::size_t bufferSize = 16384);

  // The next line without its "\n" (or "\r\n"); nothing at the end of the stream.
  std::optional<std::string> ReadLine();

  bool CanRead() const override { return source_ && !source_->IsClosed(); }
  bool CanWrite() const override { return false; }
  std::uint64_t Size() const override;
  void Size(std::uint64_t value) override;
  std::uint64_t Position() const override;
  void Seek(std::uint64_t position) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  using Stream::Write;
  void Flush() override {}
  void Close() override;
  bool IsClosed() const override { return !CanRead(); }

 private:
  bool Fill();

  std::shared_ptr<Stream> source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace Platform::Storage
