/*
 * Appends texts and raw bytes to one pending buffer in call order and passes all of it to the
 * stream in a single write on StoreAsync. FlushAsync does not store pending bytes, so StoreAsync
 * has to come first. Once DetachStream has given the stream away, both fail as disposed.
 */
#include "platform/storage/DataWriter.h"

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage {

using Threading::Task;

DataWriter::DataWriter(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {
  if (!stream_) throw Runtime::ArgumentNullException("outputStream");
}

std::uint32_t DataWriter::WriteString(std::string_view text) {
  pending_.insert(pending_.end(), text.begin(), text.end());
  return static_cast<std::uint32_t>(text.size());
}

void DataWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

std::uint32_t DataWriter::UnstoredBufferLength() const noexcept {
  return static_cast<std::uint32_t>(pending_.size());
}

Task<std::uint32_t> DataWriter::StoreAsync() {
  if (!stream_) throw Runtime::ObjectDisposedException("DataWriter");
  std::vector<std::uint8_t> bytes;
  // Emptied before the wait, so bytes added while the write runs collect for the next store.
  bytes.swap(pending_);
  // Keeps the stream alive should DetachStream be called during the wait.
  auto stream = stream_;
  co_await stream->WriteAsync(bytes);
  co_return static_cast<std::uint32_t>(bytes.size());
}

Task<bool> DataWriter::FlushAsync() {
  if (!stream_) throw Runtime::ObjectDisposedException("DataWriter");
  auto stream = stream_;
  co_await stream->FlushAsync();
  co_return true;
}

std::shared_ptr<Stream> DataWriter::DetachStream() { return std::move(stream_); }

}  // namespace Platform::Storage
