/*
 * Moves pictures between encoded files or streams and bitmap objects, leaving format and scaling
 * work to Transcoder and file access to EncodedFile. Encoding first takes a pixel buffer, copied
 * from the bitmap, then awaits the encoder and writes only once the encoded bytes exist. Rescaling
 * goes from encoded bytes to encoded bytes by the same order of read, transcode and write. The
 * functions that open a picture turn failures into null or an empty image, while the saving and
 * scaling ones let them out. No state is kept between calls.
 */
#include "foundation/bitmap/BitmapBin.h"

#include <algorithm>
#include <exception>

#include "foundation/bitmap/EncodedFile.h"
#include "foundation/bitmap/Transcoder.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/Stream.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/RenderTargetBitmap.h"
#include "platform/ui/layout/Viewbox.h"

namespace Lumiva::Bitmap {

using Platform::Imaging::ImageFormat;
using Platform::Imaging::PixelBuffer;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::NotSupportedException;

namespace {

// The class comment quotes both texts word for word, so a change here needs the same change there.
constexpr const char* NotWriteableMessage = "in windows store btimap mast be WriteableBitmap";
constexpr const char* NotPixelSourceMessage = "ImageSource can be only RenderTargetBitmap or WriteableBitmap";

// The cast gives null both for another class and for a null pointer, so a null bitmap also fails
// with NotSupportedException, not ArgumentNullException.
BitmapBin::WriteableBitmap RequireWriteable(const BitmapBin::Object& bmp) {
  auto bitmap = std::dynamic_pointer_cast<Platform::Imaging::WriteableBitmap>(bmp);
  if (!bitmap) throw NotSupportedException(NotWriteableMessage);
  return bitmap;
}

// The encoder reads a copy: the caller may draw into the bitmap while the pool encodes.
std::shared_ptr<const PixelBuffer> PixelsOf(const BitmapBin::WriteableBitmap& bitmap) {
  return std::make_shared<const PixelBuffer>(bitmap->PixelBuffer().Clone());
}

ImageFormat FormatFor(bool png) { return png ? ImageFormat::Png : ImageFormat::Jpeg; }

// Hands back the very reference it was given, so a check can be chained in front of a member call,
// as Clear does. The result lives no longer than the argument.
template <class T>
const T& Require(const T& value, const char* name) {
  if (!value) throw ArgumentNullException(name);
  return value;
}

// The shared pointers are taken by value so that the coroutine keeps the bitmap and the stream
// alive across its awaits.
BitmapBin::Task<> EncodeToStreamAsync(BitmapBin::Object bmp, BitmapBin::Stream stream, ImageFormat format) {
  auto bitmap = RequireWriteable(bmp);
  Require(stream, "stream");
  auto encoded = co_await Transcoder::EncodeAsync(PixelsOf(bitmap), format, {});
  co_await stream->WriteAsync(*encoded);
}

BitmapBin::Task<> EncodeToFileAsync(BitmapBin::Object bmp, BitmapBin::File file, ImageFormat format) {
  auto bitmap = RequireWriteable(bmp);
  Require(file, "file");
  // The options depend on the target file, whereas the stream version passes the defaults.
  auto encoded = co_await Transcoder::EncodeAsync(PixelsOf(bitmap), format, EncodedFile::OptionsFor(*file));
  co_await EncodedFile::WriteAsync(file, encoded);
}

// A render target's pixels as it hands them out.
BitmapBin::Task<std::shared_ptr<const PixelBuffer>> PixelsOf(BitmapBin::RenderTargetBitmap bitmap) {
  const auto width = static_cast<std::uint32_t>(bitmap->PixelWidth());
  const auto height = static_cast<std::uint32_t>(bitmap->PixelHeight());
  const auto bytes = co_await bitmap->GetPixelsAsync();
  // Rows are taken as tightly packed at four bytes a pixel: a target 100 pixels wide has a stride
  // of 400 bytes. Widening before the multiplication makes it a size_t product rather than a
  // 32-bit one.
  co_return std::make_shared<const PixelBuffer>(
      PixelBuffer::CopyFrom({bytes.data(), width, height, std::size_t{width} * 4}));
}

BitmapBin::Task<BitmapBin::BitmapImage> DecodeIntoImageAsync(BitmapBin::File file) {
  if (!file) co_return nullptr;
  try {
    auto image = std::make_shared<Platform::UI::BitmapImage>();
    auto source = co_await EncodedFile::ReadAsync(file);
    // The image reports a picture it cannot decode through ImageFailed, never as a failure.
    co_await image->SetSourceAsync(*source);
    // An undecodable picture raises no exception here, so missing pixels are what turns it into
    // null.
    co_return image->Pixels() ? image : nullptr;
  } catch (...) {
    co_return nullptr;
  }
}

// Whatever goes wrong from here on leaves the image empty.
BitmapBin::Task<> FillImageAsync(BitmapBin::BitmapImage image, BitmapBin::Task<EncodedBytes> reading) {
  // Awaiting the read inside the try also catches its failure, which matters because OpenAsImage
  // drops this coroutine's task.
  try {
    auto source = co_await reading;
    // A quick read and decode must not fill the image before its caller has it: the source is
    // set in a later turn of the image's thread.
    if (auto dispatcher = image->Dispatcher())
      co_await dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, [] {});
    co_await image->SetSourceAsync(*source);
  } catch (...) {
  }
}

}  // namespace

// ---- rescaling ----

BitmapBin::Task<> BitmapBin::ScaleImage(File imageFile, Size size, bool asPng, bool is4k) {
  Require(imageFile, "imageFile");
  // Opened for writing so that the share rules keep others out as for an in-place rewrite; the
  // new picture then replaces the file whole.
  auto source = co_await EncodedFile::ReadAsync(imageFile, IO::FileAccess::ReadWrite);
  // The flag picks the pixel count above which scaling happens. A picture of 2000 × 1000 has
  // 2,000,000 pixels: over ScaleLimit (1,048,576), so it is scaled, but under ScaleLimit4k
  // (8,294,400), so with the flag it keeps its size.
  ScaleRequest scale{size.Width, size.Height, is4k ? ScaleLimit4k : ScaleLimit};
  auto encoded = co_await Transcoder::TranscodeAsync(source, scale, FormatFor(asPng), EncodedFile::OptionsFor(*imageFile));
  co_await EncodedFile::WriteAsync(imageFile, encoded);
}

BitmapBin::Task<> BitmapBin::ScaleImage(Stream fileStream, Size size, bool asPng, bool is4k) {
  Require(fileStream, "fileStream");
  fileStream->Seek(0);
  // The whole picture is held in memory, so the same stream can be overwritten later without
  // losing the source.
  auto source = std::make_shared<const std::vector<std::uint8_t>>(fileStream->ReadToEnd());
  ScaleRequest scale{size.Width, size.Height, is4k ? ScaleLimit4k : ScaleLimit};
  auto encoded = co_await Transcoder::TranscodeAsync(source, scale, FormatFor(asPng), {});
  // Reading left the position at the end, so without this the new picture would be appended to the
  // old one. It comes after transcoding, so a picture that fails to decode leaves the stream's
  // bytes as they were.
  fileStream->Seek(0);
  co_await fileStream->WriteAsync(*encoded);
  // A shorter picture must not leave the old one's tail behind it.
  fileStream->Size(encoded->size());
}

BitmapBin::Task<> BitmapBin::CopyResizedImage(File sourceFile, File destinationFile, Size size, bool isPng) {
  Require(sourceFile, "sourceFile");
  Require(destinationFile, "destinationFile");
  auto source = co_await EncodedFile::ReadAsync(sourceFile);
  // Taken from the destination, since that is the file the encoded picture goes into.
  auto options = EncodedFile::OptionsFor(*destinationFile);
  auto encoded = co_await Transcoder::TranscodeAsync(source, ScaleRequest::Always(size.Width, size.Height),
                                                     FormatFor(isPng), options);
  co_await EncodedFile::WriteAsync(destinationFile, encoded);
}

// ---- encoding bitmaps ----

BitmapBin::Task<> BitmapBin::WriteToStreamAsPngAsync(Object bmp, Stream stream) {
  return EncodeToStreamAsync(std::move(bmp), std::move(stream), ImageFormat::Png);
}

BitmapBin::Task<> BitmapBin::WriteToStreamAsJpegAsync(Object bmp, Stream stream) {
  return EncodeToStreamAsync(std::move(bmp), std::move(stream), ImageFormat::Jpeg);
}

BitmapBin::Task<> BitmapBin::SaveAsJpegAsync(Object bmp, Stream stream) {
  return EncodeToStreamAsync(std::move(bmp), std::move(stream), ImageFormat::Jpeg);
}

BitmapBin::Task<> BitmapBin::SaveToFileAsPngAsync(Object bmp, File file) {
  return EncodeToFileAsync(std::move(bmp), std::move(file), ImageFormat::Png);
}

BitmapBin::Task<BitmapBin::File> BitmapBin::SaveToTempFileAsPngAsync(Object bmp) {
  // EncodeToFileAsync checks this again, but checking first means that an unsupported bitmap fails
  // before a temporary file is generated.
  RequireWriteable(bmp);
  auto file = IO::TempStream::GenerateTempFile();
  co_await EncodeToFileAsync(std::move(bmp), file, ImageFormat::Png);
  co_return file;
}

BitmapBin::Task<BitmapBin::File> BitmapBin::SaveToTempFileAsJpegAsync(Object bmp) {
  RequireWriteable(bmp);
  auto file = IO::TempStream::GenerateTempFile();
  co_await EncodeToFileAsync(std::move(bmp), file, ImageFormat::Jpeg);
  co_return file;
}

BitmapBin::Task<> BitmapBin::WriteToStreamAsPngAsync(RenderTargetBitmap bmp, Stream stream) {
  Require(bmp, "bmp");
  Require(stream, "stream");
  // The inner await finishes first: the encoder starts only when the render target has delivered
  // its pixels.
  auto encoded = co_await Transcoder::EncodeAsync(co_await PixelsOf(bmp), ImageFormat::Png, {});
  co_await stream->WriteAsync(*encoded);
}

BitmapBin::Task<> BitmapBin::SaveToFileAsPngAsync(RenderTargetBitmap bmp, File file) {
  Require(bmp, "bmp");
  Require(file, "file");
  auto encoded = co_await Transcoder::EncodeAsync(co_await PixelsOf(bmp), ImageFormat::Png, EncodedFile::OptionsFor(*file));
  co_await EncodedFile::WriteAsync(file, encoded);
}

BitmapBin::Task<BitmapBin::File> BitmapBin::SaveToTempFileAsPngAsync(RenderTargetBitmap bmp) {
  // Checked before the temporary file is generated, so a null bitmap leaves none behind.
  Require(bmp, "bmp");
  auto file = IO::TempStream::GenerateTempFile();
  co_await SaveToFileAsPngAsync(std::move(bmp), file);
  co_return file;
}

// ---- decoding ----

BitmapBin::Task<BitmapBin::WriteableBitmap> BitmapBin::OpenAsWriteableBitmapAndDecodeAsync(File file) {
  if (!file) co_return nullptr;
  try {
    auto source = co_await EncodedFile::ReadAsync(file);
    auto pixels = co_await Transcoder::DecodeAsync(source);
    // The 1 × 1 size is a placeholder; SetSource then takes over the decoded pixels, and with them
    // the picture's own size.
    auto bitmap = std::make_shared<Platform::Imaging::WriteableBitmap>(1, 1);
    bitmap->SetSource(std::move(*pixels));
    co_return bitmap;
  } catch (...) {
    co_return nullptr;
  }
}

BitmapBin::Task<BitmapBin::BitmapImage> BitmapBin::OpenAsImageAsync(File file) {
  return DecodeIntoImageAsync(std::move(file));
}

BitmapBin::Task<BitmapBin::BitmapImage> BitmapBin::OpenAsImageAndDecodeAsync(File file) {
  return DecodeIntoImageAsync(std::move(file));
}

BitmapBin::BitmapImage BitmapBin::OpenAsImage(File file) {
  if (!file) return nullptr;
  auto image = std::make_shared<Platform::UI::BitmapImage>();
  // Declared outside the try because the task is inspected and handed on after it. A read can fail
  // early in two ways, by throwing from the call or by returning a task already faulted, and both
  // give null.
  Task<EncodedBytes> reading;
  try {
    reading = EncodedFile::ReadAsync(std::move(file));
  } catch (...) {
    return nullptr;
  }
  if (reading.IsFaulted()) {
    reading.Exception();
    return nullptr;
  }
  // The task is dropped on purpose: FillImageAsync swallows its failures, and its by-value
  // parameters keep the image and the read alive until it ends.
  FillImageAsync(image, std::move(reading));
  return image;
}

// ---- pixels ----

BitmapBin::Task<BitmapBuffer> BitmapBin::RenderedPixelsAsync(RenderTargetBitmap bmp) {
  co_return BitmapBuffer(co_await bmp->GetPixelsAsync());
}

// Chooses by the object's runtime class. A null pointer matches neither cast and so ends in the
// NotSupportedException task, as does a bitmap of another class.
BitmapBin::Task<BitmapBuffer> BitmapBin::GetPixelsAsync(Object bmp) {
  if (auto bitmap = std::dynamic_pointer_cast<Platform::Imaging::WriteableBitmap>(bmp))
    return Task<>::FromResult(BitmapBuffer(std::move(bitmap)));
  if (auto rendered = std::dynamic_pointer_cast<Platform::UI::RenderTargetBitmap>(bmp)) return RenderedPixelsAsync(std::move(rendered));
  return Task<>::FromException<BitmapBuffer>(std::make_exception_ptr(NotSupportedException(NotPixelSourceMessage)));
}

std::vector<std::uint8_t> BitmapBin::ConvertBitmapToByteArray(const BitmapBuffer& buf) {
  auto bytes = buf.Bytes();
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> BitmapBin::ConvertBitmapToByteArray(const WriteableBitmap& bmp) {
  auto bytes = Require(bmp, "bmp")->PixelBuffer().Bytes();
  return {bytes.begin(), bytes.end()};
}

BitmapBin::WriteableBitmap BitmapBin::UpdateWriteableBitmapPixels(WriteableBitmap wb,
                                                                  std::span<const std::uint8_t> bytBuffer) {
  if (!wb) throw NotSupportedException(NotWriteableMessage);
  auto pixels = wb->PixelBuffer().Bytes();
  if (bytBuffer.size() > pixels.size())
    throw Platform::Runtime::ArgumentException("The bytes are more than the bitmap's " +
                                                   std::to_string(pixels.size()) + " bytes of pixels.",
                                               "bytBuffer");
  // The size check above is the only bound on this copy, as the destination is a bare iterator. A
  // shorter input changes just the leading bytes: 8 bytes put into a 16-byte buffer leave the last
  // 8 as they were.
  std::ranges::copy(bytBuffer, pixels.begin());
  wb->Invalidate();
  return wb;
}

std::shared_ptr<Platform::UI::Viewbox> BitmapBin::RenderElement(std::shared_ptr<Platform::UI::FrameworkElement> fElement,
                                                                std::int32_t width, std::int32_t height) {
  // The new box has no parent here, so its layout is driven by hand. The order matters: Measure
  // works out the desired sizes, Arrange uses them to place the content, and UpdateLayout
  // completes pending layout before the box is returned.
  auto box = std::make_shared<Platform::UI::Viewbox>();
  box->Child(std::move(fElement));
  const Platform::UI::Size size{static_cast<double>(width), static_cast<double>(height)};
  box->Measure(size);
  box->Arrange(Platform::UI::Rect(Platform::UI::Point(), size));
  box->UpdateLayout();
  return box;
}

void BitmapBin::Clear(const WriteableBitmap& bmp, Platform::UI::Color color) {
  // Scales a channel by alpha and rounds to nearest, the 127 being half of 255. With c = 200 and
  // alpha 128, (25600 + 127) / 255 gives 100; alpha 255 returns c unchanged and alpha 0 gives 0.
  // The arithmetic is done in int, where the largest sum, 65152, fits.
  auto premultiplied = [a = color.A](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
  // Bytes go in blue, green, red, alpha order, and alpha itself is stored unscaled.
  const std::uint8_t pixel[4] = {premultiplied(color.B), premultiplied(color.G), premultiplied(color.R), color.A};
  auto bytes = Require(bmp, "bmp")->PixelBuffer().Bytes();
  // The bound i + 4 keeps each copy inside the buffer, and an empty buffer is left alone.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) std::copy_n(pixel, 4, bytes.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Lumiva::Bitmap
