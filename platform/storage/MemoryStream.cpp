/*
 * Implements a stream over a growable byte vector and a separate position. The position may lie
 * beyond the end: reading there gives nothing, while writing there first extends the vector. Every
 * operation but Close throws once the stream is closed.
 */
#include "platform/storage/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage {

namespace {

std::size_t AsIndex(std::uint64_t value) {
  if (value > static_cast<std::uint64_t>(PTRDIFF_MAX))
    throw Runtime::ArgumentOutOfRangeException("value", "The stream cannot be that large.");
  return static_cast<std::size_t>(value);
}

}  // namespace

std::uint64_t MemoryStream::Size() const {
  ThrowIfClosed();
  return bytes_.size();
}

void MemoryStream::Size(std::uint64_t value) {
  ThrowIfClosed();
  bytes_.resize(AsIndex(value));
}

std::uint64_t MemoryStream::Position() const {
  ThrowIfClosed();
  return position_;
}

void MemoryStream::Seek(std::uint64_t position) {
  ThrowIfClosed();
  position_ = position;
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
  ThrowIfClosed();
  // Also keeps the subtraction below from wrapping around when the position is past the end.
  if (position_ >= bytes_.size()) return 0;
  std::size_t count = std::min<std::size_t>(buffer.size(), bytes_.size() - position_);
  std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
  ThrowIfClosed();
  if (bytes.empty()) return;
  std::size_t end = AsIndex(position_ + bytes.size());
  // With 4 bytes held and the position at 6, writing 3 makes the size 9; bytes 4 and 5 become
  // zero.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
  position_ = end;
}

// Drops the contents as well, so a caller who wants them must copy Bytes() first.
void MemoryStream::Close() {
  closed_ = true;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

const std::vector<std::uint8_t>& MemoryStream::Bytes() const {
  ThrowIfClosed();
  return bytes_;
}

}  // namespace Platform::Storage
