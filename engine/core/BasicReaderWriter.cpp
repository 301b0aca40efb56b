/*
 * Reads a folder's files whole, as byte arrays, through a coroutine that opens, drains and closes
 * one stream per call. The constructor rejects a null or pathless folder up front, so a read needs
 * no check of its own.
 */
#include "engine/core/BasicReaderWriter.h"

#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {
namespace {


// Static and taking the folder by value: the reader may go before the read completes.
Platform::Threading::Task<std::vector<std::uint8_t>> Read(std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                          std::string fileName) {
  const std::shared_ptr<Platform::Storage::StorageFile> file = co_await folder->GetFileAsync(std::move(fileName));
  const std::shared_ptr<Platform::Storage::Stream> stream = co_await file->OpenReadAsync();
  // ReadToEnd is not awaited, so it holds the resuming thread until the whole content is in
  // memory.
  std::vector<std::uint8_t> bytes = stream->ReadToEnd();
  stream->Close();
  co_return bytes;
}

}  // namespace

BasicReaderWriter::BasicReaderWriter(std::shared_ptr<Platform::Storage::StorageFolder> folder)
    : folder_(std::move(folder)) {
  // Must come before the Path() call, which would otherwise go through a null pointer.
  if (!folder_) throw Platform::Runtime::ArgumentNullException("folder");
  path_ = folder_->Path();
  if (path_.empty()) throw EngineException(Platform::Graphics::ErrorCode::Fail, "The folder has no path");
}

Platform::Threading::Task<std::vector<std::uint8_t>> BasicReaderWriter::ReadDataAsync(std::string fileName) const {
  return Read(folder_, std::move(fileName));
}

}  // namespace Inkora
