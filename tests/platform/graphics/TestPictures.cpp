/*
 * Draws pictures for tests and compares them with each other or with stored PNG files. A test gets
 * a picture from Drawn, then hands it to MatchesGolden, which writes it out or reads its stored
 * counterpart through ReadPng and compares the two. Comparisons go through PixelAt, and PNG files
 * pass through cairo's premultiplied ARGB32, whose bytes lie as B, G, R, A on a little-endian
 * machine.
 */
#include "TestPictures.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/SourceTree.h"

namespace Platform::Graphics::Testing {
namespace {

std::filesystem::path GoldenPath(const std::string& name) {
  return Lumiva::Testing::GoldenFolder() / (name + ".png");
}

bool Updating() {
  // Only the exact value "1" turns updating on; an unset variable, "0" or "true" leaves the
  // comparison in force.
  const char* value = std::getenv("LUMIVA_UPDATE_GOLDEN");
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

std::shared_ptr<Bitmap> ReadPng(const std::filesystem::path& path) {
  // On failure cairo returns a surface in an error state, not null, so the status is what tells,
  // and that surface is still destroyed.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_t* argb = surface;
  // A PNG without alpha loads in another format, whose fourth byte is not a usable alpha. Painting
  // it onto a new ARGB32 surface turns its pixels into opaque ones with alpha 255.
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                      cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Pending drawing must reach the memory before its bytes are read directly.
  cairo_surface_flush(argb);
  const SizeU size{static_cast<std::uint32_t>(cairo_image_surface_get_width(argb)),
                   static_cast<std::uint32_t>(cairo_image_surface_get_height(argb))};
  const auto stride = static_cast<std::uint32_t>(cairo_image_surface_get_stride(argb));
  // The bytes belong to the surface, so the bitmap is made before the surface is destroyed.
  auto bitmap = Bitmap::Create(
      size, {cairo_image_surface_get_data(argb), std::size_t{stride} * size.height}, stride);
  cairo_surface_destroy(argb);
  return bitmap;
}

void WritePng(const Bitmap& bitmap, const std::filesystem::path& path) {
  // The surface works on the bitmap's own memory without a copy, so the bitmap must outlive it.
  // Cairo asks for a mutable pointer, but writing a PNG only reads the pixels.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(bitmap.Bits()), CAIRO_FORMAT_ARGB32,
      static_cast<int>(bitmap.PixelSize().width), static_cast<int>(bitmap.PixelSize().height),
      static_cast<int>(bitmap.Stride()));
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
}

Bgra PixelAt(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y) {
  // With a stride of 32, pixel (3, 2) starts at byte 32 * 2 + 4 * 3 = 76. The caller keeps x and y
  // inside the bitmap.
  const std::uint8_t* p = bitmap.Bits() + std::size_t{bitmap.Stride()} * y + 4 * std::size_t{x};
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult SameBytes(const Bitmap& a, const Bitmap& b) {
  if (a.PixelSize() != b.PixelSize()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::uint32_t y = 0; y < a.PixelSize().height; ++y)
    for (std::uint32_t x = 0; x < a.PixelSize().width; ++x)
      if (!(PixelAt(a, x, y) == PixelAt(b, x, y)))
        return ::testing::AssertionFailure() << "first at " << x << "," << y << ": " << PixelAt(a, x, y)
                                             << " against " << PixelAt(b, x, y);
  return ::testing::AssertionSuccess();
}

std::shared_ptr<Bitmap> Drawn(SizeU size, const std::function<void(DeviceContext&)>& draw) {
  auto target = Bitmap::Create(size);
  auto context = DeviceContext::Create();
  context->Target(target);
  context->BeginDraw();
  draw(*context);
  context->EndDraw();
  return target;
}

// Only a GraphicsException is turned into a code; another exception passes through to the test.
std::int32_t CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const GraphicsException& e) {
    return e.Code();
  }
  return 0;
}

bool Near(const Bgra& a, const Bgra& b, int tolerance) {
  return std::abs(a.b - b.b) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.r - b.r) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult MatchesGolden(const Bitmap& actual, const std::string& name,
                                         int tolerance) {
  const std::filesystem::path golden = GoldenPath(name);
  // Updating is decided before the golden is read, so a picture that has no golden yet can be
  // written.
  if (Updating()) {
    WritePng(actual, golden);
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  const auto expected = ReadPng(golden);
  if (!expected) {
    return ::testing::AssertionFailure()
           << "cannot read " << golden << " (LUMIVA_UPDATE_GOLDEN=1 writes it)";
  }
  // The loop below uses the same coordinates in both bitmaps, so their sizes must agree first.
  if (expected->PixelSize() != actual.PixelSize()) {
    return ::testing::AssertionFailure() << name << ": golden size differs";
  }
  int worst = 0;
  std::uint32_t differing = 0, firstX = 0, firstY = 0;
  for (std::uint32_t y = 0; y < actual.PixelSize().height; ++y) {
    for (std::uint32_t x = 0; x < actual.PixelSize().width; ++x) {
      const Bgra a = PixelAt(actual, x, y), e = PixelAt(*expected, x, y);
      const int d = std::max({std::abs(a.b - e.b), std::abs(a.g - e.g), std::abs(a.r - e.r),
                              std::abs(a.a - e.a)});
      // The count is raised only for pixels beyond the tolerance, and its old value 0 marks the
      // first one. With tolerance 2 and differences 1, 5, 3, the count ends at 2, the first is the
      // second pixel, and worst is 5.
      if (d > tolerance && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
      worst = std::max(worst, d);
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path written = std::filesystem::current_path() / (name + ".actual.png");
  WritePng(actual, written);
  return ::testing::AssertionFailure()
         << name << ": " << differing << " pixels differ by more than " << tolerance
         << " (worst " << worst << ", first at " << firstX << "," << firstY << "); actual in "
         << written;
}

}  // namespace Platform::Graphics::Testing
