#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/io/IKeyReadable.h"
#include "foundation/io/VFile.h"
#include "foundation/net/FileDownloaderStatus.h"
#include "foundation/operation/IKeyOperationManager.h"
#include "foundation/operation/KeyOperationContainer.h"
#include "foundation/operation/KeyOperationQueue.h"
#include "foundation/operation/OperationQueue.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Object.h"
#include "platform/storage/Stream.h"

namespace Lumiva::Net {

// Fetches an http or https address into a new temporary file: the last source of a read-through
// download chain. A request waits for the earlier ones of its address (requests are not merged),
// then for one of ParallelDownloadCount slots shared by all addresses. Any failure gives nothing,
// leaves no file behind and is not retried. Create downloaders with std::make_shared.
class FileDownloader : public Platform::Runtime::Object,
                       public IO::IKeyReadable<std::string, std::shared_ptr<IO::VFile>>,
                       public Operation::IKeyOperationManager<std::string, FileDownloaderStatus> {
 public:
  using Key = std::optional<std::string>;
  using File = std::shared_ptr<IO::VFile>;
  using CancellationToken = Platform::Threading::CancellationToken;
  template <class T>
  using Task = Platform::Threading::Task<T>;

  static constexpr std::int32_t DefaultParallelDownloadCount = 3;
  static constexpr std::int32_t CopyBufferSize = 102400;
  // A body from which nothing arrives for this long is a dead connection and is dropped, so it
  // cannot hold its slot and its address for ever. A body that keeps moving is never cut.
  static constexpr std::int32_t BodyIdleTimeOut = 60000;

  FileDownloader();

  std::int32_t ParallelDownloadCount() const;
  void ParallelDownloadCount(std::int32_t value);

  // The size cap of downloads that name none; none by default.
  std::optional<std::int64_t> MaxFileSize() const;
  void MaxFileSize(std::optional<std::int64_t> bytes);

  // The downloaded temporary file, or null on any failure. A token already cancelled queues
  // nothing and ends the task cancelled, as does cancelling it while the request still waits; once
  // the download runs, cancelling it gives null. A null key faults the task.
  Task<File> GetObjectAsync(const Key& key, CancellationToken otoken) override;
  // As above, with a size cap for this download: a reply announcing more is refused before its
  // body is read, and one whose body grows past it is cut off; either gives nothing and leaves no
  // partial file.
  Task<File> GetObjectAsync(const Key& key, CancellationToken otoken, std::optional<std::int64_t> maxFileSize);

 protected:
  std::shared_ptr<Operation::OperationInfo> GetOperationStatus(const Key& key) const override;

 private:
  using Container = Operation::KeyOperationContainer<std::string, FileDownloaderStatus>;
  using Queue = Operation::OperationQueue<std::int32_t>;
  using KeyQueue = Operation::KeyOperationQueue<std::string, std::int32_t>;
  using Response = std::shared_ptr<Platform::Net::HttpResponseMessage>;
  static constexpr std::int32_t DownloadOperation = 0;

  std::shared_ptr<FileDownloader> Self() { return std::static_pointer_cast<FileDownloader>(shared_from_this()); }

  static Task<File> DownloadAsync(std::shared_ptr<FileDownloader> self, std::string key, CancellationToken token,
                                  std::optional<std::int64_t> maxFileSize);
  static Task<std::int64_t> CopyBodyAsync(Response response, std::shared_ptr<Platform::Storage::Stream> output,
                                          CancellationToken token, std::shared_ptr<FileDownloaderStatus> status,
                                          std::optional<std::int64_t> maxFileSize);

  const std::shared_ptr<Container> operationContainer_ = std::make_shared<Container>();
  const std::shared_ptr<Queue> operationQueue_ = std::make_shared<Queue>();
  const std::shared_ptr<KeyQueue> keyOperationQueue_ = std::make_shared<KeyQueue>();
  std::atomic<std::int64_t> maxFileSize_{-1};  // -1: none
};

}  // namespace Lumiva::Net
