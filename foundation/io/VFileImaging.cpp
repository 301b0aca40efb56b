// The picture operations of VFile: thumbnails, in-place downscaling, pixel size and saving.
#include <algorithm>
#include <cmath>

#include "foundation/LumivaConst.h"
#include "foundation/bitmap/BitmapBin.h"
#include "foundation/bitmap/EncodedFile.h"
#include "foundation/bitmap/Transcoder.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/storage/FilePicker.h"
#include "platform/threading/Clock.h"
#include "platform/ui/window/DisplayInformation.h"

namespace Lumiva::IO {

using Bitmap::BitmapBin;
using Bitmap::EncodedFile;
using Bitmap::Transcoder;
using Platform::Storage::StorageFile;
using Platform::UI::Size;

namespace {

// A thumbnail's size from the picture's pixel size and the operation's figure.
using SizeRule = Size (*)(Size picture, double figure);

// Dividing both sides by one divisor keeps the proportions: a frame of 1200 × 900 gives 120 × 90
// for GenerateIcon's 10 and 400 × 300 for the 3 of the other callers.
Size FrameFraction(Size picture, double divisor) {
  Size frame = VFile::FullSizeFrame(picture.Width, picture.Height);
  return {frame.Width / divisor, frame.Height / divisor};
}

// The height follows from the frame's proportions and is not rounded: a frame of 1600 × 1200 and a
// width of 200 give 200 / (1600 / 1200) = 150.
Size OfWidth(Size picture, double width) {
  Size frame = VFile::FullSizeFrame(picture.Width, picture.Height);
  return {width, width / (frame.Width / frame.Height)};
}

// Single precision on purpose: 4000 × (120 / 4000) must come to exactly 120.
Size LongerSide(Size picture, double maxSize) {
  // One factor serves both sides, so the longer one lands on maxSize: 3000 × 2000 with 150 gives k
  // = 0.05 and 150 × 100.
  const float k = static_cast<float>(maxSize) / static_cast<float>(std::max(picture.Width, picture.Height));
  return {std::floor(static_cast<float>(picture.Width) * k), std::floor(static_cast<float>(picture.Height) * k)};
}

// Nothing is caught here, so the callers choose the fallback: GenerateIcon hands back the source,
// the others end with null or an empty icon_.
VFile::TaskOf<std::shared_ptr<VFile>> WriteThumbnailAsync(std::shared_ptr<VFile> source, SizeRule rule,
                                                          double figure) {
  Size picture = co_await EncodedFile::PixelSizeAsync(source);
  auto thumbnail = TempStream::GenerateTempFile();
  co_await BitmapBin::CopyResizedImage(source, thumbnail, rule(picture, figure), true);
  co_return thumbnail;
}

VFile::TaskOf<VFile::IconBitmap> LoadThumbnailAsync(std::shared_ptr<VFile> source, SizeRule rule, double figure) {
  auto file = co_await WriteThumbnailAsync(std::move(source), rule, figure);
  // Must finish before the deletion below, because the decoder reads from that file.
  auto bitmap = co_await BitmapBin::OpenAsWriteableBitmapAndDecodeAsync(file);
  // The bitmap holds the pixels now; the file would only pile up in the temporary folder.
  file->TryDeleteFileAsync();
  co_return bitmap;
}

// Slashes of a date would make folders of the name.
std::string SuggestedFileName() {
  auto now = Platform::Threading::Clock::Current()->UtcNow();
  std::string name = Platform::Globalization::CultureInfo::CurrentCulture().DateTimeText(now);
  std::ranges::replace(name, '/', '-');
  return name;
}

}  // namespace

// Gives the helpers a pointer they can hold across awaits. An object that no shared_ptr owns has
// an empty weak_from_this(), so a copy stands in for it; icon_ and iconFile_ are still set on this
// object, not on the copy.
std::shared_ptr<VFile> VFile::Self() {
  if (auto owned = weak_from_this().lock()) return std::static_pointer_cast<VFile>(owned);
  return std::make_shared<VFile>(*this);
}

// ResizeImageIfLarge scales to this frame, and FrameFraction and OfWidth start from it, so a
// change of the limit moves both.
Size VFile::FullSizeFrame(double width, double height) { return LumivaConst::ImageMaxSize(width, height, false); }

VFile::TaskOf<std::shared_ptr<VFile>> VFile::GenerateIcon() {
  // Taken outside the try because it is also the result when no thumbnail can be made.
  auto self = Self();
  try {
    co_return co_await WriteThumbnailAsync(self, FrameFraction, 10);
  } catch (...) {
  }
  co_return self;
}

VFile::TaskOf<std::shared_ptr<VFile>> VFile::GetIconAsyncAsVFile() {
  // Only a success is kept; after a failure iconFile_ stays empty and the next call tries again.
  if (iconFile_) co_return iconFile_;
  try {
    auto thumbnail = co_await WriteThumbnailAsync(Self(), FrameFraction, 3);
    iconFile_ = thumbnail;
    co_return thumbnail;
  } catch (...) {
    co_return nullptr;
  }
}

VFile::TaskOf<VFile::IconBitmap> VFile::GetIconAsync(double width) {
  // The width counts only while icon_ is empty; afterwards the stored bitmap is returned, whether
  // it came from here or from SetIconAsync.
  if (icon_) co_return icon_;
  try {
    auto bitmap = co_await LoadThumbnailAsync(Self(), OfWidth, width);
    if (bitmap) icon_ = bitmap;
    co_return bitmap;
  } catch (...) {
    co_return nullptr;
  }
}

VFile::TaskOf<std::shared_ptr<VFile>> VFile::GetIcon(double maxSize) {
  try {
    co_return co_await WriteThumbnailAsync(Self(), LongerSide, maxSize);
  } catch (...) {
    co_return nullptr;
  }
}

VFile::Task VFile::SetIconAsync() {
  IconBitmap bitmap;
  try {
    bitmap = co_await LoadThumbnailAsync(Self(), FrameFraction, 3);
  } catch (...) {
  }
  // Assigned on failure too: a null bitmap clears the earlier icon, so the next GetIconAsync
  // builds a new one.
  icon_ = bitmap;
}

VFile::TaskOf<bool> VFile::ResizeImageIfLarge() {
  isResize_ = true;
  bool done = false;
  try {
    auto self = Self();
    // The size is all this read is for; the rewrite opens the file on its own.
    Size picture = co_await EncodedFile::PixelSizeAsync(self);
    // A picture already within the limit is left untouched and still counts as done; false means
    // that reading or scaling failed.
    if (!LumivaConst::IsLowerOrEqualThenMaxSize(picture))
      co_await BitmapBin::ScaleImage(self, FullSizeFrame(picture.Width, picture.Height), true, false);
    done = true;
  } catch (...) {
  }
  // Reached on success and failure alike, since the catch above swallows the exception; otherwise
  // the flag would stay set.
  isResize_ = false;
  co_return done;
}

// Has no fallback, so an unreadable picture fails the task.
VFile::TaskOf<Size> VFile::GetSize() { return EncodedFile::PixelSizeAsync(Self()); }

VFile::TaskOf<bool> VFile::SaveOnDevice(std::shared_ptr<StorageFile> savePicker) {
  try {
    // Read where the call starts, on the user-interface thread.
    const double logicalDpi = Platform::UI::DisplayInformation::GetForCurrentView()->LogicalDpi();
    auto source = co_await EncodedFile::ReadAsync(Self());
    if (!savePicker) {
      // Even with nowhere to write, the picture must be one.
      co_await Transcoder::DecodeAsync(source);
      co_return true;
    }
    const Bitmap::ScaleRequest unscaled;
    const auto format = Platform::Imaging::ImageFormatForFileName(savePicker->Name());
    const Platform::Imaging::EncoderOptions libraryDefaults;
    // The whole picture is encoded in memory before the target is written, so a failed conversion
    // does not touch the chosen file.
    auto encoded = co_await Transcoder::TranscodeAsync(source, unscaled, format, libraryDefaults, logicalDpi);
    co_await EncodedFile::WriteAsync(savePicker->FullPath(), encoded);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

VFile::TaskOf<std::shared_ptr<StorageFile>> VFile::OpenFileExplorerForSaving(std::optional<FileTypeChoices> fileTypes) {
  auto picker = std::make_shared<Platform::Storage::FileSavePicker>();
  picker->SuggestedStartLocation(Platform::Storage::PickerLocationId::PicturesLibrary);
  picker->SuggestedFileName(SuggestedFileName());
  // The fallback covers only an absent list; an empty one is passed on as it is.
  if (fileTypes)
    picker->FileTypeChoices() = std::move(*fileTypes);
  else
    picker->FileTypeChoices().push_back({"Unknown", {"."}});
  co_return co_await picker->PickSaveFileAsync();
}

}  // namespace Lumiva::IO
