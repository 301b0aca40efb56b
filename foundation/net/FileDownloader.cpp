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

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// Cancels after a quiet spell that every sign of life starts again; also follows `token`.
class IdleLimit {
 public:
  IdleLimit(const Platform::Threading::CancellationToken& token, std::chrono::milliseconds limit)
      : source_(CancellationTokenSource::CreateLinkedTokenSource(std::vector{token})), limit_(limit) {
    Restart();
  }
  ~IdleLimit() { source_.Dispose(); }
  IdleLimit(const IdleLimit&) = delete;
  IdleLimit& operator=(const IdleLimit&) = delete;

  void Restart() { source_.CancelAfter(limit_); }
  Platform::Threading::CancellationToken Token() const { return source_.Token(); }

 private:
  CancellationTokenSource source_;
  std::chrono::milliseconds limit_;
};

}  // namespace

FileDownloader::FileDownloader() { ParallelDownloadCount(DefaultParallelDownloadCount); }

std::int32_t FileDownloader::ParallelDownloadCount() const {
  return operationQueue_->GetRule(DownloadOperation)->Concurrency();
}

void FileDownloader::ParallelDownloadCount(std::int32_t value) {
  operationQueue_->GetRule(DownloadOperation)->Concurrency(value);
}

FileDownloader::Task<FileDownloader::File> FileDownloader::GetObjectAsync(const Key& key, CancellationToken otoken) {
  if (!key)
    return Task<File>::FromException<File>(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("key")));
  auto self = Self();
  // The address first, then a slot: a request waiting behind its own address holds no slot.
  return keyOperationQueue_->AddAsync<File>(
      key, DownloadOperation, std::move(otoken), [self, key = *key](CancellationToken perAddress) {
        return self->operationQueue_->AddAsync<File>(DownloadOperation, perAddress, [self, key](CancellationToken slot) {
          return self->operationContainer_->StartOperationAsync<File>(
              key, slot, [self, key](CancellationToken token) { return DownloadAsync(self, key, token); });
        });
      });
}

std::shared_ptr<Operation::OperationInfo> FileDownloader::GetOperationStatus(const Key& key) const {
  return operationContainer_->GetOperationInfo(key);
}

// Runs on pool threads after the first await: only the outcome goes back to the caller's context.
FileDownloader::Task<FileDownloader::File> FileDownloader::DownloadAsync(std::shared_ptr<FileDownloader> self,
                                                                         std::string key, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  HttpReader reader(HttpReader::DefaultTimeOut);
  Response response = co_await reader.GetObjectAsync(key, token).ConfigureAwait(false);

  auto status = self->operationContainer_->GetOperationInfo(key);
  // Gone only when the download was cancelled meanwhile.
  if (!status) status = std::make_shared<FileDownloaderStatus>();
  const auto announced = response->ContentLength();
  status->FileSize(announced ? Saturated(*announced) : -1);
  token.ThrowIfCancellationRequested();

  auto file = IO::TempStream::GenerateTempFile();
  auto output = co_await file->OpenAsync(IO::FileMode::Create, IO::FileAccess::Write).ConfigureAwait(false);
  std::exception_ptr failure;
  try {
    const std::int64_t written = co_await CopyBodyAsync(response, output, token, status).ConfigureAwait(false);
    if (announced && written != *announced)
      throw Platform::Net::WebException("filed download file", Platform::Net::WebExceptionStatus::UnknownError);
  } catch (...) {
    failure = std::current_exception();
  }
  output->Close();
  response.reset();
  if (!failure) co_return file;

  // Nothing can reach a partial file, and nothing here cleans the temporary folder: remove it.
  try {
    co_await file->DeleteFileAsync().ConfigureAwait(false);
  } catch (...) {
  }
  std::rethrow_exception(failure);
}

FileDownloader::Task<std::int64_t> FileDownloader::CopyBodyAsync(Response response,
                                                                 std::shared_ptr<Platform::Storage::Stream> output,
                                                                 CancellationToken token,
                                                                 std::shared_ptr<FileDownloaderStatus> status) {
  IdleLimit idle(token, std::chrono::milliseconds(BodyIdleTimeOut));
  std::vector<std::uint8_t> buffer(CopyBufferSize);
  std::int64_t total = 0;
  status->DownloadedSize(0);
  for (;;) {
    const std::size_t read = co_await response->ReadAsync(reinterpret_cast<char*>(buffer.data()), buffer.size(),
                                                          idle.Token())
                                 .ConfigureAwait(false);
    if (read == 0) break;
    idle.Restart();
    token.ThrowIfCancellationRequested();
    co_await output->WriteAsync(std::span<const std::uint8_t>(buffer.data(), read), token).ConfigureAwait(false);
    total += static_cast<std::int64_t>(read);
    status->DownloadedSize(Saturated(total));
  }
  co_return total;
}

}  // namespace Lumiva::Net
