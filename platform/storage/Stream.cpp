/*
 * Builds the shared parts of a stream on the virtual Read, Write, Size and Position of its
 * subclasses. The asynchronous forms run the synchronous call at once, after a look at the token
 * where they take one. The whole-stream reads and CopyAsync loop until a read gives 0, which marks
 * the end. The ThrowIf helpers are guards for subclasses to call.
 */
#include "platform/storage/Stream.h"

#include "platform/runtime/Exceptions.h"
#include "platform/storage/Completed.h"

namespace Platform::Storage {

using Threading::CancellationToken;
using Threading::Task;
using Threading::TaskCompletionSource;

namespace {

template <class F>
auto CompletedUnlessCancelled(const CancellationToken& token, F&& work) {
  // The token is looked at once, before the work; a cancellation during the read or write has no
  // effect on it.
  if (token.IsCancellationRequested()) {
    // The result type is taken from `work`, since both returns must have the same task type.
    TaskCompletionSource<std::invoke_result_t<F&>> source;
    source.TrySetCanceled(token);
    return source.GetTask();
  }
  return detail::Completed(std::forward<F>(work));
}

}  // namespace

Task<std::size_t> Stream::ReadAsync(std::span<std::uint8_t> buffer, CancellationToken token) {
  return CompletedUnlessCancelled(token, [&] { return Read(buffer); });
}

Task<void> Stream::WriteAsync(std::span<const std::uint8_t> bytes, CancellationToken token) {
  return CompletedUnlessCancelled(token, [&] { Write(bytes); });
}

Task<void> Stream::FlushAsync() {
  return detail::Completed([&] { Flush(); });
}

void Stream::Write(std::string_view text) {
  // The bytes go out as they are, with no conversion and no terminating zero.
  Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Stream::ReadToEnd() {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = Size();
  std::uint64_t position = Position();
  // The size only serves as a hint. Size 100 at position 30 reserves 70 bytes; a position past the
  // end reserves 0, where the unsigned subtraction would wrap around.
  bytes.reserve(size > position ? static_cast<std::size_t>(size - position) : 0);
  std::uint8_t chunk[16384];
  while (std::size_t count = Read(chunk)) bytes.insert(bytes.end(), chunk, chunk + count);
  return bytes;
}

std::string Stream::ReadToEndAsText() {
  // Straight into the text: a large file is neither copied again nor converted byte by byte.
  const std::uint64_t size = Size();
  const std::uint64_t position = Position();
  std::string text(size > position ? static_cast<std::size_t>(size - position) : 0, '\0');
  std::size_t filled = 0;
  // A read may return less than asked for, so the rest is requested again from where the last one
  // stopped.
  while (filled < text.size()) {
    const std::size_t count =
        Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()) + filled, text.size() - filled));
    // The stream ended before its stated size; the unused zero bytes are cut off.
    if (count == 0) {
      text.resize(filled);
      return text;
    }
    filled += count;
  }
  // The stream may hold more than its size said.
  std::uint8_t chunk[16384];
  while (std::size_t count = Read(chunk)) text.append(reinterpret_cast<const char*>(chunk), count);
  return text;
}

Task<void> Stream::CopyAsync(std::shared_ptr<Stream> source, std::shared_ptr<Stream> destination,
                             std::size_t bufferSize, CancellationToken token) {
  if (!source) throw Runtime::ArgumentNullException("source");
  if (!destination) throw Runtime::ArgumentNullException("destination");
  // With an empty buffer a read would return 0 and pass for the end of the source.
  if (bufferSize == 0) throw Runtime::ArgumentOutOfRangeException("bufferSize");
  std::vector<std::uint8_t> buffer(bufferSize);
  while (true) {
    token.ThrowIfCancellationRequested();
    // With the default size and full reads, 200000 bytes go over as 81920, 81920 and 36160.
    std::size_t count = co_await source->ReadAsync(buffer, token);
    if (count == 0) break;
    // A cancellation here leaves the source one chunk ahead of the destination.
    token.ThrowIfCancellationRequested();
    co_await destination->WriteAsync(std::span<const std::uint8_t>(buffer.data(), count), token);
  }
}

void Stream::ThrowIfClosed() const {
  // Checked before the capability in the two guards below, so a closed stream reports that it is
  // closed.
  if (IsClosed()) throw Runtime::ObjectDisposedException("Stream", "Cannot access a closed Stream.");
}

void Stream::ThrowIfNotReadable() const {
  ThrowIfClosed();
  if (!CanRead()) throw Runtime::NotSupportedException("Stream does not support reading.");
}

void Stream::ThrowIfNotWritable() const {
  ThrowIfClosed();
  if (!CanWrite()) throw Runtime::NotSupportedException("Stream does not support writing.");
}

}  // namespace Platform::Storage
