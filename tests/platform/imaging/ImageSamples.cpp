/*
 * Supplies pictures and files for the imaging tests. Generate is the base of the in-memory images,
 * and PixelAt and LargestDifference examine results. The two direct writers drive libpng and
 * libjpeg themselves and collect the output in memory, so a test can choose interlacing, palettes,
 * progressive coding or CMYK. ReadFile and WriteFile move whole files and throw when they cannot.
 */
#include "tests/platform/imaging/ImageSamples.h"

#include <png.h>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Lumiva::Testing {

using Platform::Imaging::PixelBuffer;

PixelBuffer Solid(std::uint32_t width, std::uint32_t height, Bgra pixel) {
  return Generate(width, height, [&](std::uint32_t, std::uint32_t) { return pixel; });
}

PixelBuffer Generate(std::uint32_t width, std::uint32_t height,
                     const std::function<Bgra(std::uint32_t, std::uint32_t)>& pixel) {
  PixelBuffer image(width, height);
  // Calls the function once for each pixel, row by row from the top, and copies its four bytes
  // unchanged; premultiplying is up to the caller.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      Bgra p = pixel(x, y);
      std::copy(p.begin(), p.end(), image.Row(y) + 4 * x);
    }
  return image;
}

PixelBuffer Checkerboard(std::uint32_t width, std::uint32_t height) {
  return Generate(width, height, [](std::uint32_t x, std::uint32_t y) {
    // An even sum is black, so the pixel at (0, 0) is black.
    std::uint8_t v = (x + y) % 2 ? 255 : 0;
    return Bgra{v, v, v, 255};
  });
}

Bgra PixelAt(const PixelBuffer& image, std::uint32_t x, std::uint32_t y) {
  // Coordinates are not checked here; x and y must lie inside the image.
  const std::uint8_t* p = image.Row(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

int LargestDifference(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) throw std::invalid_argument("sizes differ");
  int largest = 0;
  // Bytes are promoted to int before subtracting, so 10 - 250 gives -240 and counts as 240 instead
  // of wrapping. The result is 0 only for identical data.
  for (std::size_t i = 0; i < a.Size(); ++i) largest = std::max(largest, std::abs(a.Data()[i] - b.Data()[i]));
  return largest;
}

namespace {
// libpng delivers the file in pieces, and each is appended. The io pointer is the vector passed to
// png_set_write_fn, which must therefore live until writing has ended.
void AppendPng(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
}  // namespace

// Test data only: libpng's default error handling (longjmp to its own abort) is enough here.
std::vector<std::uint8_t> WritePngDirectly(const PngLayout& layout) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  // Set before the palette, because libpng checks a palette against the colour type and bit depth
  // given here.
  png_set_IHDR(png, info, layout.Width, layout.Height, layout.BitDepth, layout.ColorType,
               layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (auto [r, g, b] : layout.Palette) palette.push_back({r, g, b});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!layout.PaletteAlpha.empty())
    png_set_tRNS(png, info, layout.PaletteAlpha.data(), static_cast<int>(layout.PaletteAlpha.size()), nullptr);
  std::vector<png_bytep> rows;
  // libpng's row type is not const, though writing does not change the rows. Only pointers are
  // stored, so the layout must outlive the write and supply Height rows, each long enough for its
  // pixel format.
  for (const auto& row : layout.Rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_set_rows(png, info, rows.data());
  // 16-bit samples are given big-endian, as PNG stores them.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> WriteJpegDirectly(std::uint32_t width, std::uint32_t height, int components,
                                            std::span<const std::uint8_t> samples, JpegCoding coding,
                                            std::span<const std::uint8_t> icc) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which may already report an
  // error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // A null buffer makes jpeg_mem_dest allocate one and enlarge it as needed. It belongs to the
  // caller, so it survives jpeg_destroy_compress and is freed separately at the end.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // Chooses defaults from in_color_space, so that must be set before, while quality, progression
  // and the marker come after or they would be overwritten.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (coding == JpegCoding::Progressive) jpeg_simple_progression(&info);
  // An Adobe marker tells readers that the CMYK values are stored inverted.
  if (components == 4) info.write_Adobe_marker = TRUE;
  jpeg_start_compress(&info, TRUE);
  // libjpeg accepts a profile only between jpeg_start_compress and the first scanline.
  if (!icc.empty()) jpeg_write_icc_profile(&info, icc.data(), static_cast<unsigned int>(icc.size()));
  while (info.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + std::size_t{info.next_scanline} * width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Truncating drops the old content, so a shorter file leaves no tail of a longer one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace Lumiva::Testing
