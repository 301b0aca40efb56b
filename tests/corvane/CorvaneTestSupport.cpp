/*
 * Draws repeatable test pictures and pushes them through the packaged low-poly graph. Paint fills
 * each pixel from a callback, and both the photo and the edge map are built on it. RunLowPoly
 * derives the edge map, loads the graph into a session of its own, hands over both images and the
 * density, then runs it and collects two outputs, so separate calls share no session.
 */
#include "CorvaneTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tests/support/FileText.h"
#include "platform/storage/PathResolver.h"

namespace Corvane::Testing {

Picture Paint(std::int32_t width, std::int32_t height,
              const std::function<std::array<std::uint8_t, 4>(std::int32_t x, std::int32_t y)>& color) {
  Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const auto c = color(x, y);
      std::copy(c.begin(), c.end(), picture.bytes.begin() + (std::ptrdiff_t(y) * width + x) * 4);
    }
  return picture;
}

Picture Photo(std::int32_t width, std::int32_t height) {
  return Paint(width, height, [&](std::int32_t x, std::int32_t y) {
    const double u = double(x) / width, v = double(y) / height;
    std::array<std::uint8_t, 4> c{static_cast<std::uint8_t>(60 + 150 * v), static_cast<std::uint8_t>(90 + 100 * u * v),
                                  static_cast<std::uint8_t>(200 - 150 * u), 255};
    // Distances are fractions of the picture's sides, so 0.04 means a radius of 0.2: at 200 × 150
    // the disc is an ellipse around (70, 67.5) with half-axes of 40 and 30 pixels.
    const double dx = u - 0.35, dy = v - 0.45;
    if (dx * dx + dy * dy < 0.04) c = {40, 40, 220, 255};  // a red disc
    if (u > 0.6 && u < 0.85 && v > 0.2 && v < 0.7) c = {230, 200, 20, 255};  // a blue block
    return c;
  });
}

Picture Edges(const Picture& picture) {
  const auto luma = [&](std::int32_t x, std::int32_t y) {
    // Clamping makes the neighbour of the last column or row the pixel itself, so that step is 0
    // and no read passes the end of the buffer.
    x = std::min(x, picture.width - 1);
    y = std::min(y, picture.height - 1);
    const std::uint8_t* p = picture.bytes.data() + (std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4;
    return 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0];
  };
  return Paint(picture.width, picture.height, [&](std::int32_t x, std::int32_t y) {
    const double step = std::max(std::abs(luma(x + 1, y) - luma(x, y)), std::abs(luma(x, y + 1) - luma(x, y)));
    // The cap comes before the narrowing: a step of 40 gives 80, and from 127.5 up the value stays
    // at 255 instead of wrapping.
    const auto e = static_cast<std::uint8_t>(std::min(255.0, 2 * step));
    return std::array<std::uint8_t, 4>{e, e, e, 255};
  });
}

std::string PackagedGraph() {
  return Lumiva::Testing::ReadText(Platform::Storage::PathResolver::FromApplicationUri(
      "ms-appx:///Assets/jsons/EffectJsons/GraphPolygon.json"));
}

void Load(SessionWrapper& session, const std::string& graph) {
  session.LoadGraph(graph, SessionWrapper::Utf16Length(graph));
}

LowPoly RunLowPoly(const Picture& picture, int density) {
  const Picture edges = Edges(picture);
  SessionWrapper session;
  Load(session, PackagedGraph());
  session.SetImage("gray", ImageWrapper8(edges.width, edges.height, edges.width * 4, edges.bytes));
  session.SetImage("source", ImageWrapperARGB(picture.width, picture.height, picture.width * 4, picture.bytes));
  session.SetKernel("vertexGenerator->density", density);
  // With false the run keeps intermediate outputs, so "trinagles" can be read although
  // "medianColor" was the node asked for.
  session.run("medianColor", false);
  return {session.GetPointFBuffer("trinagles"), session.GetARGBBuffer("medianColor")};
}

}  // namespace Corvane::Testing
