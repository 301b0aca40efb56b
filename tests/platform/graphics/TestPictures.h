#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics::Testing {

// Compares a BGRA bitmap with golden/<name>.png, channel by channel within `tolerance`.
// Run with LUMIVA_UPDATE_GOLDEN=1 to write the golden images instead; review them before
// committing. A mismatch leaves the actual picture beside the test binary as <name>.actual.png.
::testing::AssertionResult MatchesGolden(const Bitmap& actual, const std::string& name,
                                         int tolerance = 2);

std::shared_ptr<Bitmap> ReadPng(const std::filesystem::path& path);
void WritePng(const Bitmap& bitmap, const std::filesystem::path& path);

// The premultiplied B, G, R, A bytes of one pixel of a colour bitmap.
struct Bgra {
  int b = 0, g = 0, r = 0, a = 0;
  friend bool operator==(const Bgra&, const Bgra&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Bgra& p) {
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
  }
};
Bgra PixelAt(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y);
// True when every channel is within `tolerance`.
bool Near(const Bgra& a, const Bgra& b, int tolerance);
// The same size and the same bytes in every pixel (what lies past a row's pixels aside); a
// failure names the first pixel that differs.
::testing::AssertionResult SameBytes(const Bitmap& a, const Bitmap& b);

// A new transparent BGRA bitmap of `size` with `draw` run on it between BeginDraw and EndDraw.
std::shared_ptr<Bitmap> Drawn(SizeU size, const std::function<void(DeviceContext&)>& draw);

// The code of the GraphicsException `action` raises; 0 when it raises none.
std::int32_t CodeOf(const std::function<void()>& action);

}  // namespace Platform::Graphics::Testing
