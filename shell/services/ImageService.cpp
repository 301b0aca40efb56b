/*
 * Measures a picture, then has BitmapBin write a scaled version, either to a new temporary file or
 * over the original. The four operations are independent coroutines with no shared state. They
 * differ mainly in how a failure ends: two log it, one deletes its copy and rethrows, and one only
 * returns false.
 */
#include "shell/services/ImageService.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "foundation/LumivaConst.h"
#include "foundation/bitmap/BitmapBin.h"
#include "foundation/bitmap/EncodedFile.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "shell/LogManager.h"

namespace Lumiva::Services {

using Bitmap::BitmapBin;
using Bitmap::EncodedFile;
using LumivaPro::Managers::LogManager;
using Platform::UI::Size;

ImageService::Task<ImageService::File> ImageService::GetResizedFileAsync(File file, std::int32_t scale) {
  auto copy = IO::TempStream::GenerateTempFile();
  std::exception_ptr failure;
  try {
    Size picture = co_await EncodedFile::PixelSizeAsync(file);
    Size budget = LumivaConst::SizeForPixelBudget(picture.Width / picture.Height, LumivaConst::ImageMaxPixelCount());
    // Both sides are divided, so a budget of 2000 by 1500 at scale 2 becomes 1000 by 750, a
    // quarter of the pixels.
    Size target{budget.Width / scale, budget.Height / scale};
    co_await BitmapBin::CopyResizedImage(file, copy, target, true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return copy;
  LogManager::LogError(failure);
  co_return nullptr;
}

ImageService::Task<ImageService::File> ImageService::ResizeImageIfLarge(File file, bool asPng) {
  try {
    Size picture = co_await EncodedFile::PixelSizeAsync(file);
    // The width-to-height ratio goes in with the pixel count, so the target keeps the picture's
    // shape.
    Size target = LumivaConst::SizeForPixelBudget(picture.Width / picture.Height, LumivaConst::PixelCount1024);
    co_await BitmapBin::ScaleImage(file, target, asPng, false);
  } catch (...) {
    LogManager::LogError(std::current_exception());
  }
  co_return file;
}

ImageService::Task<ImageService::File> ImageService::ResizeImage(File file, Size size, bool) {
  auto copy = IO::TempStream::GenerateTempFile();
  std::exception_ptr failure;
  try {
    // Proves that the file is a picture before anything is written.
    co_await EncodedFile::PixelSizeAsync(file);
    co_await BitmapBin::CopyResizedImage(file, copy, size, true);
  } catch (...) {
    // Held back so that the copy can be removed before the caller sees the error.
    failure = std::current_exception();
  }
  if (!failure) co_return copy;
  // A caller must never be handed a path that holds nothing, or half a picture.
  std::error_code ignored;
  // The error_code overload does not throw when the removal fails, so the original failure is
  // still the one reported.
  std::filesystem::remove(copy->FileFullPath(), ignored);
  std::rethrow_exception(failure);
}

ImageService::Task<bool> ImageService::ResizeBigImageTo4k(File file) {
  try {
    Size picture = co_await EncodedFile::PixelSizeAsync(file);
    // A picture already within the limit skips the rewrite and keeps its format; 3840 by 2160 is
    // exactly 8,294,400 pixels.
    if (!LumivaConst::IsLowerOrEqualThen4K(picture.Width, picture.Height))
      co_await BitmapBin::ScaleImage(file, LumivaConst::ImageMaxSize4k(picture.Width, picture.Height), true, true);
    co_return true;
  } catch (...) {
    // The caller cannot tell an unreadable picture from a failed rewrite.
    co_return false;
  }
}

}  // namespace Lumiva::Services
