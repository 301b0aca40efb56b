/*
 * Makes temporary file paths and copies streams chunk by chunk into memory or into temporary
 * files. CopyToTempStreamAsync settles the length with CalculateStreamSize, then goes through
 * CopyToTempFileAsync or CopyToMemoryStreamAsync, which both run the cancellable CopyToAsync loop.
 * That loop answers a cancellation found at its own checks by returning 0, so a caller that must
 * tell a cancelled copy from an empty one has to look at the token afterwards.
 */
#include "foundation/io/TempStream.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/ApplicationData.h"

namespace Lumiva::IO {

using Platform::Storage::MemoryStream;
using Platform::Threading::OperationCanceledException;

namespace {

// A failure here shows when the file is opened.
void EnsureTempFolder() {
  std::error_code ignored;
  std::filesystem::create_directories(
      Platform::Storage::ApplicationData::TemporaryFolderPath() / TempStream::TempStreamFileDirectory, ignored);
}

// The range is checked before the cast: a negative size would turn into a huge unsigned one, and
// with an empty buffer a read could only return 0, which the copy loops take for the end of the
// source.
std::vector<std::uint8_t> NewBuffer(std::int32_t bufferSize) {
  if (bufferSize <= 0) throw Platform::Runtime::ArgumentOutOfRangeException("bufferSize");
  return std::vector<std::uint8_t>(static_cast<std::size_t>(bufferSize));
}

}  // namespace

std::string TempStream::GenerateTempFileName() {
  if (TempFileNameGenerator) return TempFileNameGenerator();
  return "tmp" + Platform::Security::Guid::NewGuid().ToString();
}

std::string TempStream::GenerateTempFilePath() { return GenerateTempFilePath(GenerateTempFileName()); }

std::string TempStream::GenerateTempFilePath(const std::string& fileName) {
  EnsureTempFolder();
  // The path stays relative to the temporary folder, for example "Temp\tmp1" for the name "tmp1".
  // VFile::GetBaseFolder picks that folder by the "Temp" prefix, so the two must stay in step.
  return TempStreamFileDirectory + "\\" + fileName;
}

std::shared_ptr<VFile> TempStream::GenerateTempFile() { return std::make_shared<VFile>(GenerateTempFilePath(), ""); }

// Compares last write times with now minus `age`: with 24 hours, a file written 25 hours ago goes
// and one written 23 hours ago stays. Subfolders are left alone.
void TempStream::RemoveFilesOlderThan(std::chrono::hours age) {
  namespace fs = std::filesystem;
  auto folder = Platform::Storage::ApplicationData::TemporaryFolderPath() / TempStreamFileDirectory;
  auto oldest = fs::file_time_type::clock::now() - age;
  std::error_code error;
  // `error` belongs to the listing and ends the loop, also when the folder does not exist;
  // `failed` belongs to one entry, so a file that cannot be examined or removed does not stop the
  // rest.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code failed;
    if (!entry->is_regular_file(failed) || failed) continue;
    auto written = entry->last_write_time(failed);
    if (!failed && written < oldest) fs::remove(entry->path(), failed);
  }
}

void TempStream::CalculateStreamSize(const Stream& stream, std::int32_t& position, std::int32_t& length) {
  constexpr auto Largest = std::numeric_limits<std::int32_t>::max();
  // The 64-bit position is capped before the cast, since a value above 2147483647 would not fit
  // the result.
  if (position == -1) position = static_cast<std::int32_t>(std::min<std::uint64_t>(stream.Position(), Largest));
  if (length == -1) length = Largest;
}

TempStream::Task<std::int64_t> TempStream::CopyToAsync(std::shared_ptr<Stream> source,
                                                       std::shared_ptr<Stream> destination,
                                                       CancellationToken token, std::int32_t length,
                                                       std::int32_t bufferSize) {
  if (token.IsCancellationRequested()) co_return 0;
  auto buffer = NewBuffer(bufferSize);
  if (token.IsCancellationRequested()) co_return 0;
  std::int32_t position = -1;
  CalculateStreamSize(*source, position, length);
  std::int64_t total = 0;
  while (total < length && source->CanRead() && destination->CanWrite()) {
    // The last request is cut to what is left: 250000 bytes with a buffer of 102400 are asked for
    // as 102400, 102400 and 45200 when each read fills its request.
    auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(bufferSize, length - total));
    std::size_t read = co_await source->ReadAsync(std::span(buffer.data(), wanted), token);
    if (token.IsCancellationRequested()) co_return 0;
    if (read == 0) break;
    co_await destination->WriteAsync(std::span<const std::uint8_t>(buffer.data(), read), token);
    if (token.IsCancellationRequested()) co_return 0;
    total += static_cast<std::int64_t>(read);
  }
  co_return total;
}

TempStream::Task<std::int64_t> TempStream::CopyToAsync(std::shared_ptr<Stream> source,
                                                       std::shared_ptr<Stream> destination,
                                                       std::int32_t length, std::int32_t bufferSize) {
  return CopyToAsync(std::move(source), std::move(destination), CancellationToken(), length, bufferSize);
}

TempStream::Task<std::int64_t> TempStream::CopyToAsync(std::shared_ptr<Stream> source,
                                                       std::shared_ptr<Stream> destination,
                                                       CancellationToken token,
                                                       std::function<void(std::int64_t)> percentCallback,
                                                       std::int32_t length, std::int32_t bufferSize) {
  token.ThrowIfCancellationRequested();
  auto buffer = NewBuffer(bufferSize);
  token.ThrowIfCancellationRequested();
  std::int32_t position = -1;
  CalculateStreamSize(*source, position, length);
  std::int64_t total = 0;
  while (true) {
    if (!percentCallback) throw Platform::Runtime::NullReferenceException("The progress callback is null.");
    // Called before the loop test, so the final total is reported too: 250000 bytes of unknown
    // length, read in full buffers of 102400, give 0, 102400, 204800 and 250000.
    percentCallback(total);
    if (!(total < length && source->CanRead() && destination->CanWrite())) break;
    std::size_t read = co_await source->ReadAsync(buffer, token);
    token.ThrowIfCancellationRequested();
    if (read == 0) break;
    co_await destination->WriteAsync(std::span<const std::uint8_t>(buffer.data(), read), token);
    token.ThrowIfCancellationRequested();
    total += static_cast<std::int64_t>(read);
  }
  co_return total;
}

TempStream::Task<std::shared_ptr<MemoryStream>> TempStream::CopyToMemoryStreamAsync(std::shared_ptr<Stream> stream,
                                                                                    CancellationToken token,
                                                                                    std::int32_t length) {
  auto memory = std::make_shared<MemoryStream>();
  co_await CopyToAsync(stream, memory, token, length, DefaultBufferSize);
  co_return memory;
}

TempStream::Task<std::shared_ptr<VFile>> TempStream::CopyToTempFileAsync(std::shared_ptr<Stream> stream,
                                                                         CancellationToken token,
                                                                         std::int32_t length) {
  if (token.IsCancellationRequested()) co_return nullptr;
  auto file = GenerateTempFile();
  auto output = co_await file->OpenAsync(FileMode::Create, FileAccess::Write);
  // Opening with Create has already made the file, so a cancellation during the open has to remove
  // it.
  if (token.IsCancellationRequested()) {
    output->Close();
    file->TryDeleteFileAsync();
    co_return nullptr;
  }
  bool cancelled = false;
  std::exception_ptr failure;
  try {
    co_await CopyToAsync(stream, output, token, length, DefaultBufferSize);
  } catch (const OperationCanceledException&) {
    cancelled = true;
  } catch (...) {
    failure = std::current_exception();
  }
  output->Close();
  if (failure) std::rethrow_exception(failure);
  // The copy shows cancellation in two ways: an exception from a read or write, caught above, or a
  // quiet return at a check point, which only the token reveals.
  if (cancelled || token.IsCancellationRequested()) {
    file->TryDeleteFileAsync();
    co_return nullptr;
  }
  co_return file;
}

TempStream::Task<std::shared_ptr<TempStream::Stream>> TempStream::CopyToTempStreamAsync(
    std::shared_ptr<Stream> stream, CancellationToken token, std::int32_t position, std::int32_t length) {
  CalculateStreamSize(*stream, position, length);
  // An unknown length has become 2147483647 by now and so goes to a file; a length of 102399 still
  // goes to memory, 102400 does not.
  if (length >= MaxMemoryTempFileSize) {
    auto file = co_await CopyToTempFileAsync(stream, token, length);
    // A cancelled copy has no file to open.
    if (!file) throw OperationCanceledException(token);
    co_return co_await file->OpenAsync(FileMode::Open, FileAccess::Read);
  }
  auto memory = co_await CopyToMemoryStreamAsync(stream, token, length);
  // The copy left the position at the end of the data, where a reader would get nothing.
  memory->Seek(0);
  co_return memory;
}

TempStream::Task<std::shared_ptr<TempStream::Stream>> TempStream::CopyToTempStreamAsync(
    std::shared_ptr<Stream> stream, std::int32_t position, std::int32_t length) {
  return CopyToTempStreamAsync(std::move(stream), CancellationToken(), position, length);
}

}  // namespace Lumiva::IO
