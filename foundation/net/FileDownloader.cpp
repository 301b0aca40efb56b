/*
 * Downloads an address to a temporary file through three nested stages: a queue per address, a
 * queue that limits how many downloads run at once, and a container where the running download's
 * status is found by its key. Each stage passes a token to the next. The download checks the
 * announced size, then copies the body chunk by chunk, updating the status and restarting an idle
 * timer. Errors during the copy are held until the stream is closed and the partial file deleted,
 * then thrown again.
 */
#include "foundation/net/FileDownloader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include "foundation/io/TempStream.h"
#include "foundation/net/HttpReader.h"
#include "platform/net/WebException.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::Net {

using Platform::Threading::CancellationTokenSource;

namespace {

// The status takes 32-bit sizes. A plain cast would turn 3,000,000,000 into a negative number,
// while this gives 2,147,483,647. Only the upper end is clamped.
std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// Cancels after a quiet spell that every sign of life starts again; also follows `token`.
class IdleLimit {
 public:
  IdleLimit(const Platform::Threading::CancellationToken& token, std::chrono::milliseconds limit)
      : source_(CancellationTokenSource::CreateLinkedTokenSource(std::vector{token})), limit_(limit) {
    // The first spell starts at construction, so a body that never sends a byte is dropped too.
    Restart();
  }
  // Disposing releases the timer and the link to the outer token, which may live much longer than
  // one download.
  ~IdleLimit() { source_.Dispose(); }
  IdleLimit(const IdleLimit&) = delete;
  IdleLimit& operator=(const IdleLimit&) = delete;

  // CancelAfter replaces the pending deadline rather than adding another, but it cannot revive a
  // source that is already cancelled.
  void Restart() { source_.CancelAfter(limit_); }
  Platform::Threading::CancellationToken Token() const { return source_.Token(); }

 private:
  CancellationTokenSource source_;
  std::chrono::milliseconds limit_;
};

Platform::Net::WebException TooLarge(std::int64_t limit) {
  return Platform::Net::WebException("The download is larger than the limit of " + std::to_string(limit) +
                                     " bytes.");
}

}  // namespace

// The member initializers have already made the queue when this body runs, so its rule can be set
// here.
FileDownloader::FileDownloader() { ParallelDownloadCount(DefaultParallelDownloadCount); }

std::int32_t FileDownloader::ParallelDownloadCount() const {
  return operationQueue_->GetRule(DownloadOperation)->Concurrency();
}

void FileDownloader::ParallelDownloadCount(std::int32_t value) {
  // The queue's rule is the only place the count is kept, so the getter reports what the queue
  // uses.
  operationQueue_->GetRule(DownloadOperation)->Concurrency(value);
}

std::optional<std::int64_t> FileDownloader::MaxFileSize() const {
  // Loaded once, so the test and the result see the same value even if another thread sets the cap
  // in between.
  const auto bytes = maxFileSize_.load();
  return bytes < 0 ? std::nullopt : std::optional<std::int64_t>(bytes);
}

void FileDownloader::MaxFileSize(std::optional<std::int64_t> bytes) {
  // A negative cap would read back as "none". Zero is a real cap that lets only empty bodies
  // through.
  if (bytes && *bytes < 0) throw Platform::Runtime::ArgumentOutOfRangeException("bytes");
  maxFileSize_ = bytes.value_or(-1);
}

FileDownloader::Task<FileDownloader::File> FileDownloader::GetObjectAsync(const Key& key, CancellationToken otoken) {
  // The cap is read when the request is made; changing it later does not affect requests already
  // waiting.
  return GetObjectAsync(key, std::move(otoken), MaxFileSize());
}

FileDownloader::Task<FileDownloader::File> FileDownloader::GetObjectAsync(const Key& key, CancellationToken otoken,
                                                                          std::optional<std::int64_t> maxFileSize) {
  if (!key)
    return Task<File>::FromException<File>(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("key")));
  // The lambdas hold this pointer, so the downloader outlives its waiting requests.
  auto self = Self();
  // The address first, then a slot: a request waiting behind its own address holds no slot.
  return keyOperationQueue_->AddAsync<File>(
      key, DownloadOperation, std::move(otoken), [self, key = *key, maxFileSize](CancellationToken perAddress) {
        // Returning the inner task keeps the address taken until the download ends. With three
        // slots and five requests for one address, one slot is used and two stay free for other
        // addresses.
        return self->operationQueue_->AddAsync<File>(
            DownloadOperation, perAddress, [self, key, maxFileSize](CancellationToken slot) {
              return self->operationContainer_->StartOperationAsync<File>(
                  key, slot,
                  [self, key, maxFileSize](CancellationToken token) { return DownloadAsync(self, key, token, maxFileSize); });
            });
      });
}

std::shared_ptr<Operation::OperationInfo> FileDownloader::GetOperationStatus(const Key& key) const {
  return operationContainer_->GetOperationInfo(key);
}

// Runs on pool threads after the first await: only the outcome goes back to the caller's context.
FileDownloader::Task<FileDownloader::File> FileDownloader::DownloadAsync(std::shared_ptr<FileDownloader> self,
                                                                         std::string key, CancellationToken token,
                                                                         std::optional<std::int64_t> maxFileSize) {
  // A request cancelled just before its start sends nothing.
  token.ThrowIfCancellationRequested();
  HttpReader reader(HttpReader::DefaultTimeOut);
  Response response = co_await reader.GetObjectAsync(key, token).ConfigureAwait(false);

  auto status = self->operationContainer_->GetOperationInfo(key);
  // Gone only when the download was cancelled meanwhile.
  if (!status) status = std::make_shared<FileDownloaderStatus>();
  const auto announced = response->ContentLength();
  // Refused before a temporary file exists, so there is nothing to remove. A size equal to the cap
  // passes.
  if (announced && maxFileSize && *announced > *maxFileSize) throw TooLarge(*maxFileSize);
  // -1 marks a reply that announces no length.
  status->FileSize(announced ? Saturated(*announced) : -1);
  token.ThrowIfCancellationRequested();

  auto file = IO::TempStream::GenerateTempFile();
  auto output = co_await file->OpenAsync(IO::FileMode::Create, IO::FileAccess::Write).ConfigureAwait(false);
  // C++ forbids co_await inside a catch block, so the exception is stored and the asynchronous
  // deletion runs after it.
  std::exception_ptr failure;
  try {
    const std::int64_t written = co_await CopyBodyAsync(response, output, token, status, maxFileSize).ConfigureAwait(false);
    // Catches a body that ends early: 5000 bytes announced and 4200 written is a failure. Without
    // an announced length there is nothing to compare.
    if (announced && written != *announced)
      throw Platform::Net::WebException("filed download file", Platform::Net::WebExceptionStatus::UnknownError);
  } catch (...) {
    failure = std::current_exception();
  }
  // Closed on both paths, before the file is either handed out or deleted.
  output->Close();
  response.reset();
  if (!failure) co_return file;

  // Nothing can reach a partial file, and nothing here cleans the temporary folder: remove it.
  try {
    // Takes no token, so a cancelled download is still cleaned up. An error here is swallowed to
    // let the first failure reach the caller.
    co_await file->DeleteFileAsync().ConfigureAwait(false);
  } catch (...) {
  }
  std::rethrow_exception(failure);
}

FileDownloader::Task<std::int64_t> FileDownloader::CopyBodyAsync(Response response,
                                                                 std::shared_ptr<Platform::Storage::Stream> output,
                                                                 CancellationToken token,
                                                                 std::shared_ptr<FileDownloaderStatus> status,
                                                                 std::optional<std::int64_t> maxFileSize) {
  IdleLimit idle(token, std::chrono::milliseconds(BodyIdleTimeOut));
  std::vector<std::uint8_t> buffer(CopyBufferSize);
  std::int64_t total = 0;
  status->DownloadedSize(0);
  for (;;) {
    // Only the read uses the idle token; the write below follows the caller's token alone.
    const std::size_t read = co_await response->ReadAsync(reinterpret_cast<char*>(buffer.data()), buffer.size(),
                                                          idle.Token())
                                 .ConfigureAwait(false);
    if (read == 0) break;
    idle.Restart();
    token.ThrowIfCancellationRequested();
    // Tested before writing, for bodies with no announced length or more than announced. With a
    // cap of 250,000, two full chunks make 204,800; a third would make 307,200 and is never
    // written.
    if (maxFileSize && total + static_cast<std::int64_t>(read) > *maxFileSize) throw TooLarge(*maxFileSize);
    co_await output->WriteAsync(std::span<const std::uint8_t>(buffer.data(), read), token).ConfigureAwait(false);
    total += static_cast<std::int64_t>(read);
    // Updated after the write, so progress counts only bytes handed to the file.
    status->DownloadedSize(Saturated(total));
  }
  // The unclamped 64-bit total, because DownloadAsync compares it with the announced length.
  co_return total;
}

}  // namespace Lumiva::Net
