/*
 * Holds at most one bitmap and fills, copies, samples, clears and encodes it. Each SetSource
 * overload leaves a target bitmap at the context's DPI in bitmap_ and then raises loaded_, four of
 * them by way of Replace. Load fetches nothing itself: it answers at once when a bitmap is held
 * and otherwise passes the request to requestHandler_. Where both are checked, disposal is tested
 * before the context, and arguments are checked before the held bitmap is touched.
 */
#include "engine/core/XUImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/detail/ColorOf.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::ArgumentOutOfRangeException;
using Platform::Runtime::NullReferenceException;

namespace {

// Callers that want only the null check ignore the returned reference.
DrawingContext& Need(const XUImage::Context& context) {
  if (!context) throw ArgumentNullException("context");
  return *context;
}

// Replace, SetSource and CreateBitmapFor share these properties, so a bitmap made by one of them
// passes the others' comparisons as long as the context's DPI is the same.
BitmapProperties TargetAt(const DrawingContext& context) {
  const float dpi = context.Dpi();
  return {PixelFormat::Bgra8Premultiplied, dpi, dpi, BitmapOptions::Target};
}

// The signs are tested before the casts, which would turn -1 into 4294967295. Zero is allowed and
// gives a picture without pixels.
SizeU CheckedSize(std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) {
    throw ArgumentOutOfRangeException("width", "A picture cannot be " + std::to_string(width) + " × " +
                                                   std::to_string(height) + " pixels");
  }
  return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// Rows are taken as tightly packed, four bytes a pixel: 10 × 5 needs 200 bytes. A longer buffer
// passes, and callers use only its first part. Widening to size_t before multiplying keeps the
// product out of 32-bit arithmetic.
void CheckBuffer(std::size_t length, SizeU size) {
  const std::size_t needed = std::size_t{size.width} * size.height * 4;
  if (length < needed) {
    throw ArgumentException("The pixel buffer holds " + std::to_string(length) + " bytes; " +
                                std::to_string(size.width) + " × " + std::to_string(size.height) +
                                " pixels need " + std::to_string(needed),
                            "pixelBuffer");
  }
}

}  // namespace

// Returns a shared pointer of its own, so the bitmap outlives the caller's work even if the image
// drops it meanwhile. That extra owner also counts in the use_count test of CreateBitmapFor.
std::shared_ptr<Bitmap> XUImage::Held(const char*) const {
  if (!bitmap_) throw NullReferenceException("Bitmap was null");
  return bitmap_;
}

std::shared_ptr<Bitmap> XUImage::GetBitmap() const {
  ThrowIfDisposed();
  return Held();
}

// The copy gets its pixels through CreateBitmapFor, so it takes the context's DPI and a size
// derived from the source's Size(), not necessarily its pixel size. The request handler and event
// subscribers are not carried over.
std::shared_ptr<XUImage> XUImage::GetCopy(const Context& cotnext) {
  ThrowIfDisposed();
  Need(cotnext);
  const auto bitmap = Held();
  auto copy = std::make_shared<XUImage>();
  copy->CreateBitmapFor(cotnext, *bitmap);
  return copy;
}

bool XUImage::IsTransparentPixel(const Context& context, std::int32_t x, std::int32_t y) {
  ThrowIfDisposed();
  Need(context);
  const auto bitmap = Held();
  const SizeU size = bitmap->PixelSize();
  // Negative values are ruled out first, as the casts would make them large unsigned numbers.
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= size.width || static_cast<std::uint32_t>(y) >= size.height) {
    throw ArgumentOutOfRangeException("x", "Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                               ") is outside the " + std::to_string(size.width) + " × " +
                                               std::to_string(size.height) + " picture");
  }
  // Alpha is the fourth byte of a pixel: with a stride of 16, pixel (2, 1) is read at byte 16 + 8
  // + 3 = 27.
  return bitmap->Bits()[std::size_t{bitmap->Stride()} * y + 4 * std::size_t(x) + 3] == 0;
}

// Stops at the first pixel whose alpha is not 0, so only a fully transparent picture is scanned to
// the end. A bitmap without pixels counts as empty.
bool XUImage::IsBitmapEmpty(const Context& context) {
  ThrowIfDisposed();
  Need(context);
  const auto bitmap = Held();
  const SizeU size = bitmap->PixelSize();
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* row = bitmap->Bits() + std::size_t{bitmap->Stride()} * y;
    for (std::uint32_t x = 0; x < size.width; ++x) {
      if (row[4 * x + 3] != 0) return false;
    }
  }
  return true;
}

// Type 0 writes PNG; every other value writes JPEG.
void XUImage::SaveImage(const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream, const Context& context,
                        std::int32_t type) {
  ThrowIfDisposed();
  DrawingContext& ctx = Need(context);
  if (!randomAccessStream) throw NullReferenceException("Dx  Streem is null");
  const auto bitmap = Held();
  ctx.SaveBitmapToStream(*randomAccessStream,
                         type == 0 ? Platform::Imaging::ImageFormat::Png : Platform::Imaging::ImageFormat::Jpeg, *bitmap);
}

// Resamples the whole bitmap bilinearly to width × height into the caller's buffer, in tightly
// packed rows and the bitmap's own channel order. Bytes past the last row are left untouched.
void XUImage::SaveImage(const Context& context, std::span<std::uint8_t> pixelBuffer, std::int32_t width,
                        std::int32_t height) {
  ThrowIfDisposed();
  Need(context);
  const auto bitmap = Held();
  const SizeU out = CheckedSize(width, height);
  CheckBuffer(pixelBuffer.size(), out);
  const SizeU in = bitmap->PixelSize();
  // There is nothing to sample, and width - 1 or height - 1 would wrap around below, so the output
  // becomes zeros.
  if (in.width == 0 || in.height == 0) {
    std::fill(pixelBuffer.begin(), pixelBuffer.begin() + std::size_t{out.width} * out.height * 4, 0);
    return;
  }
  const std::uint8_t* src = bitmap->Bits();
  const std::size_t stride = bitmap->Stride();
  for (std::uint32_t j = 0; j < out.height; ++j) {
    // Output row 0 reads source row 0, and the last output row stops short of the last source row.
    // From 4 rows to 8, j = 7 gives 7 × 3 / 8 = 2.625: rows 2 and 3 mixed with fy = 0.625.
    const float sy = static_cast<float>(j) * static_cast<float>(in.height - 1) / static_cast<float>(out.height);
    const auto y0 = static_cast<std::uint32_t>(sy);
    const std::uint32_t y1 = std::min(y0 + 1, in.height - 1);  // the last row has no row below
    const float fy = sy - static_cast<float>(y0);
    for (std::uint32_t i = 0; i < out.width; ++i) {
      const float sx = static_cast<float>(i) * static_cast<float>(in.width - 1) / static_cast<float>(out.width);
      const auto x0 = static_cast<std::uint32_t>(sx);
      const std::uint32_t x1 = std::min(x0 + 1, in.width - 1);
      const float fx = sx - static_cast<float>(x0);
      const std::uint8_t* c00 = src + stride * y0 + 4 * x0;
      const std::uint8_t* c10 = src + stride * y0 + 4 * x1;
      const std::uint8_t* c01 = src + stride * y1 + 4 * x0;
      const std::uint8_t* c11 = src + stride * y1 + 4 * x1;
      std::uint8_t* d = pixelBuffer.data() + (std::size_t{j} * out.width + i) * 4;
      for (int c = 0; c < 4; ++c) {
        const float v = (1 - fx) * (1 - fy) * c00[c] + fx * (1 - fy) * c10[c] + (1 - fx) * fy * c01[c] + fx * fy * c11[c];
        // The cast drops the fraction, so 127.9 is stored as 127; the clamp keeps float rounding
        // from leaving the byte range.
        d[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
    }
  }
}

void XUImage::SaveAfterResize(const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream,
                              const Context& context, float sourceX, float sourceY, float width, float height) {
  ThrowIfDisposed();
  DrawingContext& ctx = Need(context);
  if (!randomAccessStream) throw NullReferenceException("Dx  Streem is null");
  const auto bitmap = Held();
  // A negative origin moves to 0 without shortening the cut: sourceX = -10 with width = 50 takes
  // columns 0 to 49.
  sourceX = std::max(sourceX, 0.0f);
  sourceY = std::max(sourceY, 0.0f);
  width = std::max(width, 0.0f);
  height = std::max(height, 0.0f);
  const SizeU size = Bitmap::WholePixels({width, height});
  auto cut = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::None});
  const auto left = static_cast<std::uint32_t>(sourceX), top = static_cast<std::uint32_t>(sourceY);
  // The far edge is truncated after adding, so 10.6 + 20.5 ends at 31 while left is 10. The min
  // then keeps the rectangle no wider than the cut, whichever way WholePixels rounded 20.5.
  const auto right = std::min(static_cast<std::uint32_t>(sourceX + width), left + size.width);
  const auto bottom = std::min(static_cast<std::uint32_t>(sourceY + height), top + size.height);
  cut->CopyFromBitmap({0, 0}, *bitmap, RectU{left, top, right, bottom});
  ctx.SaveBitmapToStream(*randomAccessStream, Platform::Imaging::ImageFormat::Png, *cut);
}

UImageLoadRequestHandler XUImage::LoadRequestHandler() const {
  ThrowIfDisposed();
  return requestHandler_;
}

void XUImage::LoadRequestHandler(UImageLoadRequestHandler value) {
  ThrowIfDisposed();
  requestHandler_ = std::move(value);
}

Platform::Runtime::Event<>& XUImage::LoadComplatedEvent() {
  ThrowIfDisposed();
  return loaded_;
}

// Callers must have checked the context, which is dereferenced here at once. The old bitmap is let
// go before the new one is made, so the image need not own two at a time; if creation throws, it
// is left unloaded and loaded_ is not raised. Empty data means a bitmap of that size with no
// pixels supplied.
void XUImage::Replace(const Context& context, SizeU size, std::span<const std::uint8_t> data, std::uint32_t pitch) {
  const BitmapProperties properties = TargetAt(*context);
  bitmap_.reset();
  bitmap_ = data.empty() ? Bitmap::Create(size, properties) : Bitmap::Create(size, data, pitch, properties);
  loaded_();
}

void XUImage::SetSource(const Context& context, const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream) {
  ThrowIfDisposed();
  Need(context);
  if (!randomAccessStream) throw NullReferenceException("Dx  Streem is null");
  // Decoding comes before Replace, so a stream that fails to decode leaves the held bitmap in
  // place.
  const auto decoder = Platform::Imaging::BitmapDecoder::Create(randomAccessStream->ReadToEnd());
  const auto pixels = decoder.GetPixels();
  Replace(context, {pixels.Width(), pixels.Height()}, pixels.Bytes(), static_cast<std::uint32_t>(pixels.Stride()));
}

void XUImage::SetSource(const Context& context, std::span<const std::uint8_t> pixelBuffer, std::int32_t width,
                        std::int32_t height) {
  ThrowIfDisposed();
  Need(context);
  const SizeU size = CheckedSize(width, height);
  CheckBuffer(pixelBuffer.size(), size);
  const std::size_t bytes = std::size_t{size.width} * size.height * 4;
  if (bytes == 0) {
    Replace(context, size, {}, 0);
    return;
  }
  // Only the bytes the picture needs are passed on; any surplus in the buffer is ignored.
  Replace(context, size, pixelBuffer.first(bytes), size.width * 4);
}

void XUImage::SetSource(const Context& context, const std::shared_ptr<BitmapInfo>& info) {
  ThrowIfDisposed();
  Need(context);
  if (!info) throw ArgumentNullException("info");
  // The info supplies only a size, so the new bitmap starts without any source pixels.
  Replace(context, Bitmap::WholePixels({info->Width(), info->Height()}), {}, 0);
}

void XUImage::SetSource(const Context& context, const std::string& filePath) {
  ThrowIfDisposed();
  Need(context);
  const auto decoder = Platform::Imaging::BitmapDecoder::CreateFromFile(filePath);
  const auto pixels = decoder.GetPixels();
  Replace(context, {pixels.Width(), pixels.Height()}, pixels.Bytes(), static_cast<std::uint32_t>(pixels.Stride()));
}

// A bitmap that already matches the target properties is shared with the caller rather than
// copied, so later drawing on it shows through both.
void XUImage::SetSource(const Context& context, std::shared_ptr<Bitmap> bitmap) {
  ThrowIfDisposed();
  Need(context);
  if (!bitmap) throw ArgumentNullException("bitmap");
  const BitmapProperties properties = TargetAt(*context);
  if (bitmap->Format() != properties.format || bitmap->Options() != properties.options ||
      bitmap->DpiX() != properties.dpiX || bitmap->DpiY() != properties.dpiY) {
    // The copy keeps the pixel size and changes only the properties. It covers the whole bitmap,
    // so nothing needs clearing beforehand.
    auto copy = Bitmap::CreateForOverwrite(bitmap->PixelSize(), properties);
    copy->CopyFromBitmap({0, 0}, *bitmap);
    bitmap = std::move(copy);
  }
  bitmap_ = std::move(bitmap);
  loaded_();
}

// Keeps the request handler, unlike Teardown, so a later Load can ask for the picture again.
void XUImage::Unload() {
  ThrowIfDisposed();
  bitmap_.reset();
}

// Paints the held bitmap in place, so anyone sharing it sees the new colour; without a bitmap it
// does nothing. The size stays, and loaded_ is not raised.
void XUImage::Clear(const Context& context, Platform::Graphics::Color color) {
  ThrowIfDisposed();
  DrawingContext& ctx = Need(context);
  if (!bitmap_) return;
  auto painter = ctx.CreateDeviceContext(bitmap_);
  painter->BeginDraw();
  painter->Clear(detail::ColorOf(color));
  painter->EndDraw();
}

bool XUImage::IsLoaded() const {
  ThrowIfDisposed();
  return bitmap_ != nullptr;
}

// Gives 1024 while nothing is loaded, so the value alone does not tell whether there is a picture;
// IsLoaded does.
float XUImage::PixelWidth() const {
  ThrowIfDisposed();
  return bitmap_ ? static_cast<float>(bitmap_->PixelSize().width) : 1024.0f;
}

float XUImage::PixelHeight() const {
  ThrowIfDisposed();
  return bitmap_ ? static_cast<float>(bitmap_->PixelSize().height) : 1024.0f;
}

float XUImage::DpiX() const {
  ThrowIfDisposed();
  return bitmap_ ? bitmap_->DpiX() : 96.0f;
}

float XUImage::DpiY() const {
  ThrowIfDisposed();
  return bitmap_ ? bitmap_->DpiY() : 96.0f;
}

void XUImage::Load(const Context& context) { Load(context, {}); }

// With a bitmap held, the handler runs before this returns. Otherwise it is handed to the request
// handler, which decides when to call it. The image must be owned by a shared_ptr, as
// shared_from_this requires.
void XUImage::Load(const Context& context, UImageLoadedHandler uimageLoaded) {
  ThrowIfDisposed();
  if (bitmap_) {
    if (uimageLoaded) uimageLoaded(context, std::static_pointer_cast<XUImage>(shared_from_this()));
    return;
  }
  // Nobody to ask: the image stays unloaded and the handler is not called.
  if (requestHandler_) requestHandler_(context, std::move(uimageLoaded));
}

// Sizes the new bitmap from the source's Size() and copies pixels one to one, without scaling. If
// Size() is 100 × 100 for a source of 200 × 200 pixels, the result is its top left 100 × 100
// pixels.
void XUImage::CreateBitmapFor(const Context& context, const Bitmap& source) {
  ThrowIfDisposed();
  Need(context);
  const SizeF dips = source.Size();
  const SizeU size = Bitmap::WholePixels(dips);
  const BitmapProperties properties = TargetAt(*context);
  const SizeU from = source.PixelSize();
  // True when the source has a pixel for every pixel of the new bitmap. Reusing the old bitmap
  // depends on it, since old pixels would otherwise remain beyond the source's edge.
  const bool covers = size.width <= from.width && size.height <= from.height;
  // Nobody else sees the bitmap held now: it takes the new pixels in place of a new one.
  if (covers && bitmap_ && bitmap_.use_count() == 1 && bitmap_.get() != &source && bitmap_->PixelSize() == size &&
      bitmap_->DpiX() == properties.dpiX && bitmap_->DpiY() == properties.dpiY &&
      bitmap_->Format() == properties.format && bitmap_->Options() == properties.options) {
    bitmap_->CopyFromBitmap({0, 0}, source, RectU{0, 0, size.width, size.height});
    loaded_();
    return;
  }
  bitmap_.reset();
  // Skipping the initial fill is possible only when the copy writes every pixel; otherwise the
  // part beyond the source keeps what Create put there.
  auto copy = covers ? Bitmap::CreateForOverwrite(size, properties) : Bitmap::Create(size, properties);
  copy->CopyFromBitmapClipped({0, 0}, source, RectU{0, 0, size.width, size.height});
  bitmap_ = std::move(copy);
  loaded_();
}

// Writes over the held bitmap from its top left corner, keeping its size and DPI. Unlike
// CreateBitmapFor it needs a bitmap to be loaded already and does not raise loaded_.
void XUImage::CreateBitmapFromSize(const Bitmap& source) {
  ThrowIfDisposed();
  const auto bitmap = Held();
  const SizeU size = Bitmap::WholePixels(source.Size());
  bitmap->CopyFromBitmapClipped({0, 0}, source, RectU{0, 0, size.width, size.height});
}

void XUImage::LoadWithCallback(const std::shared_ptr<XUImage>& image, const Context& context,
                               std::function<void(std::shared_ptr<Bitmap>)> callback, std::function<void()> failed) {
  if (!image) throw ArgumentNullException("image");
  // The handler holds a strong reference, so the image lives at least as long as the pending
  // request.
  auto handler = [image, callback = std::move(callback), failed = std::move(failed)](
                     std::shared_ptr<DrawingContext>, std::shared_ptr<XUImage>) {
    // Checked when the answer arrives, since by then the image may have been disposed or the
    // request may have ended without a bitmap. Without a failed callback the exception goes to
    // whoever invoked the handler.
    if (image->IsDisposed() || !image->bitmap_) {
      if (failed) {
        failed();
        return;
      }
      throw NullReferenceException("Bitmap was null");
    }
    callback(image->bitmap_);
  };
  image->Load(context, std::move(handler));
}

// Can be read after disposal too, as it makes no such check; 0 stands for no bitmap.
std::uint64_t XUImage::Version() const { return bitmap_ ? bitmap_->ContentVersion() : 0; }

// Clearing the handler also frees whatever it captured.
void XUImage::Teardown() {
  bitmap_.reset();
  requestHandler_ = nullptr;
}

}  // namespace Inkora
