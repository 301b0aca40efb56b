#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/Stream.h"
#include "platform/threading/Task.h"

namespace Platform::Storage {

// Collects bytes and texts (as UTF-8) in memory until StoreAsync writes them to its stream at the
// stream's position.
class DataWriter {
 public:
  explicit DataWriter(std::shared_ptr<Stream> stream);

  // The number of bytes the text adds.
  std::uint32_t WriteString(std::string_view text);
  void WriteBytes(std::span<const std::uint8_t> bytes);
  std::uint32_t UnstoredBufferLength() const noexcept;

  // Writes the collected bytes; the result is their number.
  Threading::Task<std::uint32_t> StoreAsync();
  // Flushes the stream (what was stored becomes durable).
  Threading::Task<bool> FlushAsync();
  // The stream, no longer the writer's.
  std::shared_ptr<Stream> DetachStream();

 private:
  std::shared_ptr<Stream> stream_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace Platform::Storage
