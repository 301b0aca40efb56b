#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/io/VFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/Stream.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

// Names temporary files ("Temp\tmp" and a GUID, in the temporary folder) and copies streams in
// chunks: into memory, into a new temporary file, or into either by size. Sizes are 32-bit, and -1
// means not given: an unknown length copies until the source ends.
class TempStream {
 public:
  using Stream = Platform::Storage::Stream;
  using CancellationToken = Platform::Threading::CancellationToken;
  template <class T>
  using Task = Platform::Threading::Task<T>;

  static constexpr std::int32_t MaxMemoryTempFileSize = 102400;
  static constexpr std::int32_t DefaultBufferSize = 102400;
  static inline const std::string TempStreamFileDirectory = "Temp";
  // When set, supplies the temporary file names.
  static inline std::function<std::string()> TempFileNameGenerator;

  static std::string GenerateTempFileName();
  // These three also make sure the folder of temporary files exists, since nothing else makes it
  // and a file cannot be created in a missing folder; the file itself is not created.
  static std::string GenerateTempFilePath();
  static std::string GenerateTempFilePath(const std::string& fileName);
  static std::shared_ptr<VFile> GenerateTempFile();
  // Removes the files of the temporary folder's "Temp" not written for `age`: what an earlier
  // process left (one that was killed, or that crashed). Failures are passed over.
  static void RemoveFilesOlderThan(std::chrono::hours age);

  // The bytes copied; 0 when the token is found cancelled at a check point (a cancellation raised
  // by a read or write itself propagates).
  static Task<std::int64_t> CopyToAsync(std::shared_ptr<Stream> source, std::shared_ptr<Stream> destination,
                                        CancellationToken token, std::int32_t length = -1,
                                        std::int32_t bufferSize = DefaultBufferSize);
  static Task<std::int64_t> CopyToAsync(std::shared_ptr<Stream> source, std::shared_ptr<Stream> destination,
                                        std::int32_t length, std::int32_t bufferSize = DefaultBufferSize);
  // Reports the bytes copied so far before every pass (0 first) and raises OperationCanceledException
  // at its check points; every read asks for a whole buffer.
  static Task<std::int64_t> CopyToAsync(std::shared_ptr<Stream> source, std::shared_ptr<Stream> destination,
                                        CancellationToken token, std::function<void(std::int64_t)> percentCallback,
                                        std::int32_t length = -1, std::int32_t bufferSize = DefaultBufferSize);

  // Positioned at the end of the data.
  static Task<std::shared_ptr<Platform::Storage::MemoryStream>> CopyToMemoryStreamAsync(
      std::shared_ptr<Stream> stream, CancellationToken token, std::int32_t length = -1);
  // Null when cancelled, and the temporary file is then deleted.
  static Task<std::shared_ptr<VFile>> CopyToTempFileAsync(std::shared_ptr<Stream> stream,
                                                          CancellationToken token, std::int32_t length = -1);
  // A readable stream at position 0: in memory below MaxMemoryTempFileSize bytes of known length,
  // else over a temporary file.
  static Task<std::shared_ptr<Stream>> CopyToTempStreamAsync(std::shared_ptr<Stream> stream,
                                                             CancellationToken token, std::int32_t position = -1,
                                                             std::int32_t length = -1);
  static Task<std::shared_ptr<Stream>> CopyToTempStreamAsync(std::shared_ptr<Stream> stream,
                                                             std::int32_t position = -1, std::int32_t length = -1);

  // -1 becomes the stream's position, or the largest length.
  static void CalculateStreamSize(const Stream& stream, std::int32_t& position, std::int32_t& length);
};

}  // namespace Lumiva::IO
