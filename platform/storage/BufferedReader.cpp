/*
 * Serves reads and line splitting from a block held in memory, where begin_ and end_ bound the
 * bytes fetched from the source but not yet handed out. Read and ReadLine both consume from begin_
 * and refill only once that range is empty, so calls to the two can be mixed without losing bytes.
 * The source therefore runs ahead of this reader, which Position corrects for and Seek resets.
 */
#include "platform/storage/BufferedReader.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage {

BufferedReader::BufferedReader(std::shared_ptr<Stream> source, std::size_t bufferSize)
    : source_(std::move(source)) {
  if (!source_) throw Runtime::ArgumentNullException("source");
  if (bufferSize == 0) throw Runtime::ArgumentOutOfRangeException("bufferSize");
  buffer_.resize(bufferSize);
}

bool BufferedReader::Fill() {
  begin_ = 0;
  end_ = source_->Read(buffer_);
  return end_ > 0;
}

std::size_t BufferedReader::Read(std::span<std::uint8_t> buffer) {
  ThrowIfNotReadable();
  if (buffer.empty()) return 0;
  if (begin_ == end_) {
    // A read as large as the buffer gains nothing from it.
    if (buffer.size() >= buffer_.size()) return source_->Read(buffer);
    if (!Fill()) return 0;
  }
  // May give fewer bytes than asked: with 10 left and 100 wanted it returns 10, and the next call
  // refills.
  std::size_t count = std::min(buffer.size(), end_ - begin_);
  std::memcpy(buffer.data(), buffer_.data() + begin_, count);
  begin_ += count;
  return count;
}

std::optional<std::string> BufferedReader::ReadLine() {
  ThrowIfNotReadable();
  std::string line;
  bool any = false;
  while (begin_ < end_ || Fill()) {
    any = true;
    auto start = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
    auto stop = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
    auto newline = std::find(start, stop, std::uint8_t('\n'));
    line.append(start, newline);
    begin_ = static_cast<std::size_t>(newline - buffer_.begin());
    if (newline != stop) {
      ++begin_;
      // Tested on the gathered line, so a "\r" that ended one fill and a "\n" that starts the next
      // are still dropped together.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  // Text after the last "\n" counts as a line, but a stream ending in "\n" gives no extra empty
  // one.
  if (!any) return std::nullopt;
  return line;
}

std::uint64_t BufferedReader::Size() const {
  ThrowIfClosed();
  return source_->Size();
}

void BufferedReader::Size(std::uint64_t) {
  throw Runtime::NotSupportedException("Stream does not support writing.");
}

std::uint64_t BufferedReader::Position() const {
  ThrowIfClosed();
  // With the source at 16384 and 16000 bytes unread, the caller stands at 384.
  return source_->Position() - (end_ - begin_);
}

void BufferedReader::Seek(std::uint64_t position) {
  ThrowIfClosed();
  begin_ = end_ = 0;
  source_->Seek(position);
}

void BufferedReader::Write(std::span<const std::uint8_t>) {
  throw Runtime::NotSupportedException("Stream does not support writing.");
}

void BufferedReader::Close() {
  if (source_) source_->Close();
}

}  // namespace Platform::Storage
