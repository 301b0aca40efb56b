/*
 * Holds pixels in memory, wraps them in a cairo surface, and copies, maps and versions them. A
 * bitmap either owns its memory or is a window that points into its parent's and keeps the parent
 * alive. Copies are checked against the bounds first, then moved row by row, and finish by marking
 * the bitmap dirty. That gives it a new version and notes where it changed, which ChangedSince
 * later uses to tell a reader how much to redo. Code that writes the pixels directly must call
 * MarkDirty itself.
 */
#include "platform/graphics/Bitmap.h"

#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/PixelMemory.h"

namespace Platform::Graphics {
namespace {

bool IsColour(PixelFormat format) {
  return format == PixelFormat::Bgra8Premultiplied || format == PixelFormat::Rgba8Premultiplied;
}

// Zero becomes 96; negative, infinite and not-a-number values throw, so Size can divide by the
// result.
float CheckedDpi(float dpi) {
  if (dpi == 0) return 96;
  if (!std::isfinite(dpi) || dpi < 0) {
    throw GraphicsException(ErrorCode::InvalidArgument, "DPI must be positive");
  }
  return dpi;
}

void CheckOptions(BitmapOptions options) {
  const bool cpuRead = HasOption(options, BitmapOptions::CpuRead);
  if (cpuRead && (!HasOption(options, BitmapOptions::CannotDraw) ||
                  HasOption(options, BitmapOptions::Target))) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "A CPU-readable bitmap must be cannot-draw and not a target");
  }
}

// Byte 0 and byte 2 of every pixel swap places between RGBA and BGRA.
void SwapRedBlue(std::uint8_t* row, std::uint32_t pixels) {
  // The swap is its own inverse, so the same function serves CopyFromMemory on the way in and Map
  // on the way out.
  for (std::uint32_t x = 0; x < pixels; ++x) std::swap(row[4 * x], row[4 * x + 2]);
}

std::string RectText(const RectU& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Right and bottom are exclusive, so a rectangle may end exactly at the bitmap's size, and an
// empty one on the edge is accepted.
bool Contains(SizeU size, const RectU& r) {
  return r.left <= r.right && r.top <= r.bottom && r.right <= size.width && r.bottom <= size.height;
}

void CheckOrdered(const RectU& r) {
  if (r.left > r.right || r.top > r.bottom) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Rectangle " + RectText(r) + " is inverted");
  }
}

}  // namespace

namespace detail {
// The surface is lent, not handed over: the bitmap's destructor destroys it.
_cairo_surface* CairoSurface(const Bitmap& bitmap) { return bitmap.surface_; }
// Goes to Record directly, without cairo_surface_mark_dirty, since cairo did the drawing and needs
// no notice of it.
void MarkDrawn(Bitmap& bitmap, const std::optional<RectI>& area) { bitmap.Record(area ? &*area : nullptr); }
}  // namespace detail

// One atomic counter serves all callers, so two calls never return the same number, even on
// different threads or for different images.
std::uint64_t Image::NewVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

std::shared_ptr<Bitmap> Bitmap::Create(SizeU pixelSize, const BitmapProperties& properties) {
  return std::shared_ptr<Bitmap>(new Bitmap(pixelSize, properties, Runtime::PixelMemory::Contents::Zeroed));
}

std::shared_ptr<Bitmap> Bitmap::CreateForOverwrite(SizeU pixelSize, const BitmapProperties& properties) {
  return std::shared_ptr<Bitmap>(new Bitmap(pixelSize, properties, Runtime::PixelMemory::Contents::Undefined));
}

SizeU Bitmap::WholePixels(SizeF size) {
  auto whole = [](float side) {
    // Sides past the maximum stay past it, so that creation reports them.
    if (!(side >= 0) || !std::isfinite(side)) {
      throw GraphicsException(ErrorCode::InvalidArgument, "Size must be finite and not negative");
    }
    // Clamping before the cast keeps the float within the integer's range: 100.7 gives 100, while
    // 1e9 gives 16385, which the constructor rejects.
    return static_cast<std::uint32_t>(std::min(side, static_cast<float>(MaximumSize + 1)));
  };
  return {whole(size.width), whole(size.height)};
}

std::shared_ptr<Bitmap> Bitmap::Create(SizeU pixelSize, std::span<const std::uint8_t> data,
                                       std::uint32_t pitch, const BitmapProperties& properties) {
  // The copy covers the whole bitmap, so zeroing it first would be wasted. If the copy throws, the
  // shared_ptr releases the bitmap.
  auto bitmap = CreateForOverwrite(pixelSize, properties);
  bitmap->CopyFromMemory(std::nullopt, data, pitch);
  return bitmap;
}

Bitmap::Bitmap(SizeU size, const BitmapProperties& properties, Runtime::PixelMemory::Contents contents)
    : size_(size),
      format_(properties.format),
      options_(properties.options),
      dpiX_(CheckedDpi(properties.dpiX)),
      dpiY_(CheckedDpi(properties.dpiY)) {
  // Options and size are checked before anything is allocated, so these failures have nothing to
  // release.
  CheckOptions(options_);
  if (size.width > MaximumSize || size.height > MaximumSize) {
    throw GraphicsException(ErrorCode::MaximumSizeExceeded,
                            "Bitmap size " + std::to_string(size.width) + "x" +
                                std::to_string(size.height) + " exceeds " +
                                std::to_string(MaximumSize));
  }
  const cairo_format_t cairoFormat = IsColour(format_) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8;
  // cairo rounds rows up to a multiple of 4 bytes: an A8 bitmap 5 pixels wide has a stride of 8,
  // with 3 bytes of padding.
  stride_ = static_cast<std::uint32_t>(
      cairo_format_stride_for_width(cairoFormat, static_cast<int>(size.width)));
  const std::size_t bytes = std::size_t{stride_} * size.height;
  // Padding at the end of rows is never written by a copy: such bitmaps start zeroed.
  if (stride_ != size.width * BytesPerPixel()) contents = Runtime::PixelMemory::Contents::Zeroed;
  try {
    bits_ = Runtime::PixelMemory::Allocate(bytes, contents);
  } catch (const std::bad_alloc&) {
    throw GraphicsException(ErrorCode::OutOfMemory, "Bitmap creation failed");
  }
  surface_ = cairo_image_surface_create_for_data(bits_, cairoFormat, static_cast<int>(size.width),
                                                 static_cast<int>(size.height),
                                                 static_cast<int>(stride_));
  // cairo reports failure through the status of the surface it returns, not through a null
  // pointer. A constructor that throws never reaches the destructor, so surface and memory are
  // both released here.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    Runtime::PixelMemory::Free(bits_, bytes);
    throw GraphicsException(ErrorCode::OutOfMemory, "Bitmap creation failed");
  }
}

std::shared_ptr<Bitmap> Bitmap::Window(std::shared_ptr<Bitmap> parent, const RectU& area) {
  if (!parent) throw GraphicsException(ErrorCode::InvalidArgument, "A window needs a bitmap");
  CheckOrdered(area);
  if (!Contains(parent->size_, area)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Window " + RectText(area) + " reaches outside the bitmap");
  }
  return std::shared_ptr<Bitmap>(new Bitmap(std::move(parent), area));
}

// No pixels are allocated. The first pixel lies top rows and left pixels into the parent: with a
// stride of 400, top 2 and left 3 in a colour bitmap, that is 800 + 12 = 812 bytes. The stride
// stays the parent's. Members initialise in declaration order and parent_ comes after those that
// read the parameter, so moving from it last is sound.
Bitmap::Bitmap(std::shared_ptr<Bitmap> parent, const RectU& area)
    : size_{area.Width(), area.Height()},
      format_(parent->format_),
      options_(parent->options_),
      dpiX_(parent->dpiX_),
      dpiY_(parent->dpiY_),
      stride_(parent->stride_),
      bits_(parent->bits_ + std::size_t{parent->stride_} * area.top + std::size_t{area.left} * parent->BytesPerPixel()),
      parent_(std::move(parent)) {
  const cairo_format_t cairoFormat = IsColour(format_) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8;
  surface_ = cairo_image_surface_create_for_data(bits_, cairoFormat, static_cast<int>(size_.width),
                                                 static_cast<int>(size_.height), static_cast<int>(stride_));
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    // Only the surface is destroyed; the memory belongs to the parent.
    cairo_surface_destroy(surface_);
    throw GraphicsException(ErrorCode::OutOfMemory, "Bitmap creation failed");
  }
}

Bitmap::~Bitmap() {
  // The surface goes before the memory it points to. A window frees no pixels and merely drops its
  // hold on the parent.
  cairo_surface_destroy(surface_);
  if (!parent_) Runtime::PixelMemory::Free(bits_, std::size_t{stride_} * size_.height);
}

SizeF Bitmap::Size() const {
  return {static_cast<float>(size_.width * 96.0 / dpiX_),
          static_cast<float>(size_.height * 96.0 / dpiY_)};
}

std::uint32_t Bitmap::BytesPerPixel() const { return IsColour(format_) ? 4 : 1; }

bool Bitmap::IsAlphaOnly() const { return !IsColour(format_); }

// Tells cairo that the pixels changed behind its back, then records a write of unknown extent.
void Bitmap::MarkDirty() {
  cairo_surface_mark_dirty(surface_);
  Record(nullptr);
}

void Bitmap::MarkDirty(const RectI& area) {
  cairo_surface_mark_dirty(surface_);
  Record(&area);
}

// Gives the bitmap a new version and notes the area written. Without an area the history is
// dropped and knowledge starts at the new version, so ChangedSince has no answer for anything
// older.
void Bitmap::Record(const RectI* area) {
  version_ = NewVersion();
  if (!area) {
    writeCount_ = 0;
    knownSince_ = version_;
    return;
  }
  const RectI whole{0, 0, static_cast<std::int32_t>(size_.width), static_cast<std::int32_t>(size_.height)};
  // Clipped to the bitmap. A write wholly outside is still stored, as an empty area, because the
  // version has moved on.
  const RectI r{std::max(area->left, whole.left), std::max(area->top, whole.top), std::min(area->right, whole.right),
                std::min(area->bottom, whole.bottom)};
  if (writeCount_ == writes_.size()) {
    // The two oldest become one: a question about the time between them gets a larger answer.
    Write& merged = writes_[1];
    const RectI& a = writes_[0].area;
    if (merged.area.IsEmpty()) {
      merged.area = a;
    } else if (!a.IsEmpty()) {
      merged.area = {std::min(a.left, merged.area.left), std::min(a.top, merged.area.top),
                     std::max(a.right, merged.area.right), std::max(a.bottom, merged.area.bottom)};
    }
    // The merged entry keeps the newer of the two versions. If versions 10 and 11 merge, a
    // question about changes since 10 gets both areas, more than needed but never less. The shift
    // drops slot 0 and frees the last slot for the new write.
    std::move(writes_.begin() + 1, writes_.end(), writes_.begin());
    --writeCount_;
  }
  writes_[writeCount_++] = {version_, r.IsEmpty() ? RectI{} : r};
}

// Joins the areas of the writes newer than the given version into one bounding rectangle. With
// writes at versions 5 and 7, asking since 5 gives the area of 7, and asking since 7 gives an
// empty rectangle, meaning no change.
std::optional<RectI> Bitmap::ChangedSince(std::uint64_t version) const {
  if (version >= version_) return RectI{};
  if (version < knownSince_) return std::nullopt;
  RectI changed;
  for (std::size_t i = 0; i < writeCount_; ++i) {
    const RectI& a = writes_[i].area;
    if (writes_[i].version <= version || a.IsEmpty()) continue;
    changed = changed.IsEmpty() ? a
                                : RectI{std::min(a.left, changed.left), std::min(a.top, changed.top),
                                        std::max(a.right, changed.right), std::max(a.bottom, changed.bottom)};
  }
  return changed;
}

// Only colour against alpha matters: BGRA and RGBA bitmaps are both held as BGRA, so copying
// between them needs no conversion.
void Bitmap::CheckCompatibleSource(const Bitmap& source) const {
  if (IsColour(format_) != IsColour(source.format_)) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "Cannot copy between colour and alpha-only bitmaps");
  }
}

// Expects rectangles already checked or clipped by the two callers; it tests no bounds itself.
void Bitmap::CopyRows(PointU destination, const Bitmap& source, const RectU& sourceRect) {
  const std::uint32_t height = sourceRect.Height();
  const std::size_t rowBytes = std::size_t{sourceRect.Width()} * BytesPerPixel();
  // An empty copy returns before MarkDirty, so the version does not change.
  if (height == 0 || rowBytes == 0) return;
  // Finishes any drawing cairo still has pending, so that the source's memory is up to date when
  // read.
  cairo_surface_flush(source.surface_);
  // Rows may overlap when a bitmap copies onto itself: walk away from the overlap.
  const bool upward = &source == this && destination.y > sourceRect.top;
  // Copying rows 0 to 9 onto rows 2 to 11 of the same bitmap starts with row 9, so row 2 is read
  // before it is overwritten. Overlap within a single row is left to memmove.
  for (std::uint32_t i = 0; i < height; ++i) {
    const std::uint32_t row = upward ? height - 1 - i : i;
    const std::uint8_t* from = source.bits_ + std::size_t{source.stride_} * (sourceRect.top + row) +
                               std::size_t{sourceRect.left} * BytesPerPixel();
    std::uint8_t* to = bits_ + std::size_t{stride_} * (destination.y + row) +
                       std::size_t{destination.x} * BytesPerPixel();
    std::memmove(to, from, rowBytes);
  }
  MarkDirty(RectI{static_cast<std::int32_t>(destination.x), static_cast<std::int32_t>(destination.y),
                  static_cast<std::int32_t>(destination.x + sourceRect.Width()),
                  static_cast<std::int32_t>(destination.y + height)});
}

void Bitmap::CopyFromBitmap(PointU destination, const Bitmap& source,
                            std::optional<RectU> sourceRect) {
  CheckCompatibleSource(source);
  const RectU from = sourceRect.value_or(RectU{0, 0, source.size_.width, source.size_.height});
  CheckOrdered(from);
  const RectU to{destination.x, destination.y, destination.x + from.Width(),
                 destination.y + from.Height()};
  // The unsigned sums above can wrap: x 4294967295 plus a width of 2 gives 1, and a right edge
  // below x gives that away.
  const bool wraps = to.right < destination.x || to.bottom < destination.y;
  if (!Contains(source.size_, from) || wraps || !Contains(size_, to)) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "Copy rectangle " + RectText(from) + " to " + RectText(to) +
                                " reaches outside a bitmap");
  }
  CopyRows(destination, source, from);
}

RectU Bitmap::CopyFromBitmapClipped(PointU destination, const Bitmap& source,
                                    std::optional<RectU> sourceRect) {
  CheckCompatibleSource(source);
  RectU from = sourceRect.value_or(RectU{0, 0, source.size_.width, source.size_.height});
  CheckOrdered(from);
  // Only the far edges are clamped. A rectangle that starts beyond the source then has left at or
  // past right and is caught by the next test.
  from.right = std::min(from.right, source.size_.width);
  from.bottom = std::min(from.bottom, source.size_.height);
  if (destination.x >= size_.width || destination.y >= size_.height ||
      from.left >= from.right || from.top >= from.bottom) {
    // Nothing was copied: the result is an empty rectangle at the destination, and the version
    // stays as it was.
    return RectU{destination.x, destination.y, destination.x, destination.y};
  }
  // The destination is known to lie inside by now, so the subtraction cannot wrap. A source 100
  // wide placed at x 80 in a bitmap 90 wide copies 10 columns.
  const std::uint32_t width = std::min(from.Width(), size_.width - destination.x);
  const std::uint32_t height = std::min(from.Height(), size_.height - destination.y);
  CopyRows(destination, source, RectU{from.left, from.top, from.left + width, from.top + height});
  return RectU{destination.x, destination.y, destination.x + width, destination.y + height};
}

void Bitmap::CopyFromMemory(std::optional<RectU> destinationRect,
                            std::span<const std::uint8_t> data, std::uint32_t pitch) {
  const RectU to = destinationRect.value_or(RectU{0, 0, size_.width, size_.height});
  CheckOrdered(to);
  if (!Contains(size_, to)) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "Copy rectangle " + RectText(to) + " reaches outside the bitmap");
  }
  const std::size_t rowBytes = std::size_t{to.Width()} * BytesPerPixel();
  const std::uint32_t height = to.Height();
  // Must come before the length check below, where height - 1 would wrap for a height of 0.
  if (rowBytes == 0 || height == 0) return;
  if (pitch < rowBytes) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Pitch is shorter than a row");
  }
  // The last row needs no padding after it: 3 rows of 10 bytes at a pitch of 16 need 2 * 16 + 10 =
  // 42 bytes, not 48.
  if (data.size() < std::size_t{pitch} * (height - 1) + rowBytes) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Pixel data is shorter than the rectangle");
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bits_ + std::size_t{stride_} * (to.top + y) +
                        std::size_t{to.left} * BytesPerPixel();
    std::memcpy(row, data.data() + std::size_t{pitch} * y, rowBytes);
    // The swap is done in the bitmap's own row after the copy, so the caller's data stays
    // untouched.
    if (format_ == PixelFormat::Rgba8Premultiplied) SwapRedBlue(row, to.Width());
  }
  MarkDirty();
}

// A bitmap other than RGBA hands out its live pixels. An RGBA one hands out a converted copy made
// now, which does not show later writes. Mapping twice without Unmap throws.
MappedRect Bitmap::Map() {
  if (!HasOption(options_, BitmapOptions::CpuRead)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Only CPU-readable bitmaps can be mapped");
  }
  if (mapped_) throw GraphicsException(ErrorCode::WrongState, "The bitmap is already mapped");
  cairo_surface_flush(surface_);
  mapped_ = true;
  if (format_ != PixelFormat::Rgba8Premultiplied) return {bits_, stride_};
  mappedCopy_.assign(bits_, bits_ + std::size_t{stride_} * size_.height);
  for (std::uint32_t y = 0; y < size_.height; ++y) {
    SwapRedBlue(mappedCopy_.data() + std::size_t{stride_} * y, size_.width);
  }
  return {mappedCopy_.data(), stride_};
}

void Bitmap::Unmap() {
  if (!mapped_) throw GraphicsException(ErrorCode::WrongState, "The bitmap is not mapped");
  mapped_ = false;
  // Empties the RGBA copy, so a pointer obtained from Map must not be used after this.
  mappedCopy_ = {};
}

// The DPI asked for is ignored: a bitmap's size in DIPs follows from its own DPI.
RectF Bitmap::Bounds(float, float) const {
  const SizeF size = Size();
  return {0, 0, size.width, size.height};
}

// Returns the whole bitmap itself at offset (0, 0), whatever area or DPI is asked for, without
// copying pixels. shared_from_this needs a shared_ptr owner, which the private constructors and
// the factories ensure.
ImagePixels Bitmap::Realize(const RectF&, float, float) const {
  return {std::static_pointer_cast<const Bitmap>(shared_from_this()), {0, 0}};
}

}  // namespace Platform::Graphics
