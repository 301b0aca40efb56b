#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/operation/OperationInfo.h"

namespace Lumiva::Net {

// The progress of one running download. The download writes it on pool threads while anyone may
// read it; sizes beyond 32 bits read as the largest 32-bit value.
class FileDownloaderStatus : public Operation::OperationInfo {
 public:
  FileDownloaderStatus() = default;

  // Bytes written to the file so far.
  std::int32_t DownloadedSize() const { return downloadedSize_.load(); }
  void DownloadedSize(std::int32_t value) { downloadedSize_.store(value); }
  // The announced length; -1 when the server gave none, 0 until the reply has arrived.
  std::int32_t FileSize() const { return fileSize_.load(); }
  void FileSize(std::int32_t value) { fileSize_.store(value); }

 private:
  std::atomic<std::int32_t> downloadedSize_{0};
  std::atomic<std::int32_t> fileSize_{0};
};

}  // namespace Lumiva::Net
