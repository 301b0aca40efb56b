#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Platform::Storage {

// A random-access byte stream: a position, a size that can be set, and reads and writes from the
// position. Streams are used from one thread at a time. After Close every operation fails with an
// object-disposed error; a stream closes itself when it goes away.
//
// The asynchronous forms complete before they return: local storage answers at once, and a test on
// a manual clock then has no thread to wait for. A token that is already cancelled gives a
// cancelled task and nothing is read or written. Subclasses may complete them later.
class Stream : public Runtime::Object {
 public:
  ~Stream() override = default;

  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;

  virtual std::uint64_t Size() const = 0;
  // Cuts the stream or extends it with zero bytes; the position does not move.
  virtual void Size(std::uint64_t value) = 0;
  virtual std::uint64_t Position() const = 0;
  // Any position, also past the end (a write there fills the gap with zeros).
  virtual void Seek(std::uint64_t position) = 0;

  // Reads up to buffer.size() bytes at the position and moves past them; 0 at the end.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // Makes written bytes durable.
  virtual void Flush() = 0;
  virtual void Close() = 0;
  virtual bool IsClosed() const = 0;

  virtual Threading::Task<std::size_t> ReadAsync(std::span<std::uint8_t> buffer,
                                                 Threading::CancellationToken token = {});
  virtual Threading::Task<void> WriteAsync(std::span<const std::uint8_t> bytes,
                                           Threading::CancellationToken token = {});
  virtual Threading::Task<void> FlushAsync();

  void Write(std::string_view text);
  // Everything from the position to the end.
  std::vector<std::uint8_t> ReadToEnd();
  std::string ReadToEndAsText();

  // Copies from the source's position to its end in chunks of `bufferSize`, checking `token`
  // before each read and write (a cancellation raises OperationCanceledException).
  static Threading::Task<void> CopyAsync(std::shared_ptr<Stream> source,
                                         std::shared_ptr<Stream> destination,
                                         std::size_t bufferSize = 81920,
                                         Threading::CancellationToken token = {});

 protected:
  void ThrowIfClosed() const;
  void ThrowIfNotReadable() const;
  void ThrowIfNotWritable() const;
};

}  // namespace Platform::Storage
