#include "foundation/bitmap/EncodedFile.h"

#include <exception>

#include "foundation/io/VFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/OpenFileRegistry.h"

namespace Lumiva::Bitmap {

using Platform::Storage::OpenFileRegistry;
using Platform::Threading::Task;

namespace {
void Replace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  OpenFileRegistry::RunIfNotHeld({path}, [&] { Platform::Storage::AtomicFile::Write(path, bytes); });
}
}  // namespace

namespace {
// The whole of an open stream, which is closed however the reading ends.
std::vector<std::uint8_t> ReadWholeAndClose(const std::shared_ptr<Platform::Storage::Stream>& stream) {
  std::exception_ptr failure;
  std::vector<std::uint8_t> bytes;
  try {
    stream->Seek(0);
    bytes = stream->ReadToEnd();
  } catch (...) {
    failure = std::current_exception();
  }
  stream->Close();
  if (failure) std::rethrow_exception(failure);
  return bytes;
}

// Shared, because a task's result is copied out of it.
Task<std::shared_ptr<std::vector<std::uint8_t>>> ReadAll(std::shared_ptr<IO::VFile> file, IO::FileAccess access) {
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  auto stream = co_await file->OpenAsync(IO::FileMode::Open, access);
  co_return std::make_shared<std::vector<std::uint8_t>>(ReadWholeAndClose(stream));
}
}  // namespace

Task<EncodedBytes> EncodedFile::ReadAsync(std::shared_ptr<IO::VFile> file, IO::FileAccess access) {
  co_return co_await ReadAll(std::move(file), access);
}

Task<Platform::UI::Size> EncodedFile::PixelSizeAsync(std::shared_ptr<IO::VFile> file) {
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  auto stream = co_await file->OpenAsync(IO::FileMode::Open, IO::FileAccess::Read);
  // A camera's photo is megabytes: read and parsed on the pool, so a caller on the user-interface
  // thread never waits for the disk.
  auto measuring = Platform::Threading::TaskFactory::Run([stream] {
    auto decoder = Platform::Imaging::BitmapDecoder::Create(ReadWholeAndClose(stream));
    return Platform::UI::Size{static_cast<double>(decoder.PixelWidth()), static_cast<double>(decoder.PixelHeight())};
  });
  co_return co_await measuring;
}

Task<> EncodedFile::WriteAsync(std::shared_ptr<IO::VFile> file, EncodedBytes bytes) {
  if (!file) throw Platform::Runtime::ArgumentNullException("file");
  // The storage layer refuses paths that leave the application's folders.
  auto target = co_await file->OpenAsStorageFileAsync(IO::FileMode::Open);
  co_await WriteAsync(target->FullPath(), std::move(bytes));
}

Task<> EncodedFile::WriteAsync(std::filesystem::path path, EncodedBytes bytes) {
  for (int attempt = 1; attempt < IO::VFile::OpenAttempts && OpenFileRegistry::IsHeld(path); ++attempt)
    co_await Task<>::Delay(IO::VFile::OpenRetryDelayMs);
  Replace(path, *bytes);
}

Platform::Imaging::EncoderOptions EncodedFile::OptionsFor(const IO::VFile& file) {
  std::error_code error;
  const bool temporary = std::filesystem::equivalent(
      file.BaseFolder()->FullPath(), Platform::Storage::ApplicationData::TemporaryFolderPath(), error);
  return temporary ? FastOptions() : Platform::Imaging::EncoderOptions{};
}

}  // namespace Lumiva::Bitmap
