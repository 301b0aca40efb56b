/*
 * Reads PNG data from memory through libpng, either its header alone or all its pixels into a
 * target the caller owns. A reader object holds libpng's structures and must be used in order:
 * header, row setup, then rows. Calls that can fail inside libpng run under a guard: the error
 * callback stores a message and jumps back, and only then is an exception thrown. Whatever the
 * PNG's own layout, rows arrive as straight BGRA, and the requested alpha mode is applied
 * afterwards.
 */
#include "platform/imaging/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/PixelConversion.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging::Detail {

namespace {
// What libpng's callbacks reach. Plain data only: see RunGuarded. The callbacks leave by longjmp,
// never by an exception, which must not unwind through libpng.
struct PngMemory {
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  std::size_t Offset = 0;
  // Filled by OnError and read by ThrowCorrupt after the jump; longer messages are truncated to
  // fit.
  char Message[200] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) noexcept {
  auto* memory = static_cast<PngMemory*>(png_get_error_ptr(png));
  std::snprintf(memory->Message, sizeof memory->Message, "%s", message);
  png_longjmp(png, 1);
}

// Ancillary-chunk trouble is not worth a word: the pixels are fine.
void OnWarning(png_structp, png_const_charp) noexcept {}

void ReadFromMemory(png_structp png, png_bytep out, std::size_t length) noexcept {
  auto* memory = static_cast<PngMemory*>(png_get_io_ptr(png));
  // Offset never passes Size, so the subtraction cannot wrap; adding length to Offset instead
  // could overflow.
  if (length > memory->Size - memory->Offset) png_error(png, "the data ends before the image does");
  std::memcpy(out, memory->Data + memory->Offset, length);
  memory->Offset += length;
}

[[noreturn]] void ThrowCorrupt(const PngMemory& memory) {
  throw Runtime::FormatException(std::string("The PNG image is damaged or cut short: ") + memory.Message + ".");
}

// Owns libpng's read structures, outside every guarded scope.
class PngReader {
 public:
  // The encoded bytes are borrowed, not copied, so they must outlive the reader.
  explicit PngReader(std::span<const std::uint8_t> encoded) {
    memory_.Data = encoded.data();
    memory_.Size = encoded.size();
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &memory_, OnError, OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
    // Reached with info_ null if either creation failed. The destructor does not run when a
    // constructor throws, so the read structure is released here.
    if (!info_) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_read_fn(png_, &memory_, ReadFromMemory);
    // libpng's own side limit would speak first with a vaguer message; ImageLimits decides.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  // libpng keeps the address of memory_, and two copies would destroy the same structures.
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // The header, checked against ImageLimits.
  ImageInfo ReadHeader() {
    png_structp png = png_;
    png_infop info = info_;
    if (!RunGuarded(png_jmpbuf(png), [&] { png_read_info(png, info); })) ThrowCorrupt(memory_);
    ImageInfo header;
    header.Width = png_get_image_width(png, info);
    header.Height = png_get_image_height(png, info);
    ImageLimits::Check(header.Width, header.Height);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // The file gives pixels per metre, so 3780 comes to about 96 per inch. Without a usable
    // density in metres, the resolution keeps ImageInfo's defaults.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER && x > 0 && y > 0) {
      header.DpiX = x * MetresPerInch;
      header.DpiY = y * MetresPerInch;
    }
    return header;
  }

  // Asks for rows of straight BGRA whatever the file's pixel layout; returns the interlace passes.
  int StartRows(std::uint32_t width) {
    png_structp png = png_;
    png_infop info = info_;
    int passes = 1;
    // Palettes, low bit depths and transparency keys are expanded, 16-bit channels scaled to 8,
    // grey widened to three channels, and an alpha of 0xFF added where there is none. All of this
    // must be requested before png_read_update_info, which makes the row size reported below
    // reflect it.
    bool started = RunGuarded(png_jmpbuf(png), [&] {
      png_set_expand(png);
      png_set_scale_16(png);
      png_set_gray_to_rgb(png);
      png_set_bgr(png);
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      passes = png_set_interlace_handling(png);
      png_read_update_info(png, info);
    });
    if (!started) ThrowCorrupt(memory_);
    // libpng writes this many bytes into each target row, so a different size must stop here,
    // before any row is read.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
      throw Runtime::FormatException("The PNG image has a pixel layout that cannot be read.");
    return passes;
  }

  void ReadRows(const PixelView& target, int passes, BitmapAlphaMode alphaMode) {
    png_structp png = png_;
    const bool premultiply = alphaMode == BitmapAlphaMode::Premultiplied;
    bool read = RunGuarded(png_jmpbuf(png), [&] {
      // Interlaced passes fill the rows bit by bit, so alpha is applied once all have arrived.
      for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < target.Height; ++y) {
          png_read_row(png, target.Row(y), nullptr);
          // Premultiplying between passes would hit pixels already there more than once: 200 at
          // alpha 128 becomes 100, then wrongly 50.
          if (passes == 1 && premultiply) PremultiplyRow(target.Row(y), target.Width);
        }
      // Reads on to the end of the file, so an error after the last row still fails the decode. On
      // failure the target may already hold some rows.
      png_read_end(png, nullptr);
    });
    if (!read) ThrowCorrupt(memory_);
    if (passes > 1 && premultiply)
      for (std::uint32_t y = 0; y < target.Height; ++y) PremultiplyRow(target.Row(y), target.Width);
    // The colours stay as stored, without being multiplied by the alpha that is overwritten here.
    if (alphaMode == BitmapAlphaMode::Ignore)
      for (std::uint32_t y = 0; y < target.Height; ++y) {
        std::uint8_t* row = target.Row(y);
        for (std::uint32_t x = 0; x < target.Width; ++x) row[4 * x + 3] = 0xFF;
      }
  }

 private:
  PngMemory memory_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

ImageInfo ReadPngInfo(std::span<const std::uint8_t> encoded) { return PngReader(encoded).ReadHeader(); }

void DecodePng(std::span<const std::uint8_t> encoded, const PixelView& target, BitmapAlphaMode alphaMode) {
  PngReader reader(encoded);
  ImageInfo header = reader.ReadHeader();
  // ReadRows takes its row count and widths from the target, so a mismatch has to be refused
  // before any pixel is written.
  if (header.Width != target.Width || header.Height != target.Height)
    throw Runtime::ArgumentException("The target does not have the image's size.", "target");
  reader.ReadRows(target, reader.StartRows(header.Width), alphaMode);
}

}  // namespace Platform::Imaging::Detail
