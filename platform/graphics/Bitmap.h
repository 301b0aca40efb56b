#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/PixelMemory.h"

struct _cairo_surface;

namespace Platform::Graphics {

enum class PixelFormat {
  Bgra8Premultiplied,
  Rgba8Premultiplied,  // previews handed to the user interface
  A8Premultiplied,
  A8Straight,
};

enum class BitmapOptions : std::uint32_t {
  None = 0,
  Target = 1,      // may be a device context's target
  CannotDraw = 2,  // may not be drawn or used by a brush
  CpuRead = 4,     // may be mapped for reading; needs CannotDraw and excludes Target
};

constexpr BitmapOptions operator|(BitmapOptions a, BitmapOptions b) {
  return static_cast<BitmapOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasOption(BitmapOptions set, BitmapOptions option) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(option)) != 0;
}

struct BitmapProperties {
  PixelFormat format = PixelFormat::Bgra8Premultiplied;
  float dpiX = 96;  // 0 means 96
  float dpiY = 96;
  BitmapOptions options = BitmapOptions::Target;
};

// Rows of a mapped bitmap in its own pixel format, `pitch` bytes apart.
struct MappedRect {
  const std::uint8_t* bits = nullptr;
  std::uint32_t pitch = 0;
};

class Bitmap;
namespace detail {
_cairo_surface* CairoSurface(const Bitmap& bitmap);
// Records that cairo drew into the bitmap: inside `area` (pixels) when given, anywhere without.
void MarkDrawn(Bitmap& bitmap, const std::optional<RectI>& area = std::nullopt);
}

// Pixels in memory, premultiplied, row-major with an explicit stride. A colour bitmap is a cairo
// image surface over the same memory, so drawing into it or from it copies nothing.
// New bitmaps are transparent black. A size of 0 is allowed: such a bitmap draws and holds nothing.
class Bitmap final : public Image {
 public:
  static constexpr std::uint32_t MaximumSize = 16384;

  static std::shared_ptr<Bitmap> Create(SizeU pixelSize, const BitmapProperties& properties = {});
  // The same with contents left undefined, for a caller that writes every pixel before anything
  // reads one (a copy, a decode, a kernel's whole output): new memory then costs no zero-fill.
  static std::shared_ptr<Bitmap> CreateForOverwrite(SizeU pixelSize, const BitmapProperties& properties = {});
  // The pixels of `area` inside `parent`, shared: what is drawn here lands there. Marking the
  // parent dirty afterwards is the caller's part.
  static std::shared_ptr<Bitmap> Window(std::shared_ptr<Bitmap> parent, const RectU& area);
  // A size given in DIPs used as a pixel size: each side truncated to whole pixels. Negative,
  // infinite or not-a-number sides fail with InvalidArgument.
  static SizeU WholePixels(SizeF size);
  // `data` holds rows in the bitmap's own format, `pitch` bytes apart.
  static std::shared_ptr<Bitmap> Create(SizeU pixelSize, std::span<const std::uint8_t> data,
                                        std::uint32_t pitch, const BitmapProperties& properties = {});
  ~Bitmap() override;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  SizeU PixelSize() const { return size_; }
  // Size in DIPs: pixels × 96 / DPI.
  SizeF Size() const;
  float DpiX() const { return dpiX_; }
  float DpiY() const { return dpiY_; }
  PixelFormat Format() const { return format_; }
  BitmapOptions Options() const { return options_; }

  // Copies `sourceRect` of `source` (all of it by default) to `destination` in this bitmap.
  // Fails with InvalidArgument when the rectangle reaches outside either bitmap.
  void CopyFromBitmap(PointU destination, const Bitmap& source,
                      std::optional<RectU> sourceRect = std::nullopt);
  // The same, copying only the part that lies inside both bitmaps; returns where it wrote.
  RectU CopyFromBitmapClipped(PointU destination, const Bitmap& source,
                              std::optional<RectU> sourceRect = std::nullopt);
  // Copies rows in this bitmap's format into `destinationRect` (all of it by default).
  void CopyFromMemory(std::optional<RectU> destinationRect, std::span<const std::uint8_t> data,
                      std::uint32_t pitch);

  // Read access for CPU-readable bitmaps, until Unmap.
  MappedRect Map();
  void Unmap();
  bool IsMapped() const { return mapped_; }

  // The layout our own kernels work on: BGRA for both colour formats (RGBA is converted at the
  // memory boundary: creation, CopyFromMemory and Map), one byte per pixel for A8.
  std::uint8_t* Bits() { return bits_; }
  const std::uint8_t* Bits() const { return bits_; }
  std::uint32_t Stride() const { return stride_; }
  std::uint32_t BytesPerPixel() const;
  bool IsAlphaOnly() const;
  // Call after writing Bits() directly, before the bitmap is drawn again or used as an input.
  void MarkDirty();
  // The same when only the pixels inside `area` were written.
  void MarkDirty(const RectI& area);
  std::uint64_t ContentVersion() const override { return version_; }
  // The pixels that may differ from those the bitmap held at content version `version`; none
  // when that is not known (written without saying where, or too long ago).
  std::optional<RectI> ChangedSince(std::uint64_t version) const;

  RectF Bounds(float dpiX, float dpiY) const override;
  ImagePixels Realize(const RectF& area, float dpiX, float dpiY) const override;

 private:
  Bitmap(SizeU size, const BitmapProperties& properties, Runtime::PixelMemory::Contents contents);
  Bitmap(std::shared_ptr<Bitmap> parent, const RectU& area);
  void CheckCompatibleSource(const Bitmap& source) const;
  void CopyRows(PointU destination, const Bitmap& source, const RectU& sourceRect);
  void Record(const RectI* area);

  SizeU size_;
  PixelFormat format_;
  BitmapOptions options_;
  float dpiX_;
  float dpiY_;
  std::uint32_t stride_ = 0;
  std::uint8_t* bits_ = nullptr;
  _cairo_surface* surface_ = nullptr;
  bool mapped_ = false;
  std::vector<std::uint8_t> mappedCopy_;
  std::shared_ptr<Bitmap> parent_;
  std::uint64_t version_ = NewVersion();
  // The last writes and where they went; every write after `knownSince_` is among them (the
  // oldest ones merged when there are too many).
  struct Write {
    std::uint64_t version = 0;
    RectI area;
  };
  std::array<Write, 8> writes_{};
  std::size_t writeCount_ = 0;
  std::uint64_t knownSince_ = version_;

  friend _cairo_surface* detail::CairoSurface(const Bitmap& bitmap);
  friend void detail::MarkDrawn(Bitmap& bitmap, const std::optional<RectI>& area);
};

}  // namespace Platform::Graphics
