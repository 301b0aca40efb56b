/*
 * Turns drag, pinch and rotate input into new frame positions, sizes and angles, keeping no state
 * between calls. A refused corner step comes back as none and a refused pinch as a zero loss.
 * MoveEdge checks no limits itself; SideStepAllowed answers that for the same d.
 */
#include "editor/workspace/FrameGeometry.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/graphics/Angles.h"
#include "platform/runtime/CheckedTruncate.h"

namespace LumivaPro::Editor::Workspace::FrameGeometry {

// The box turns about its centre, so shrinking by d moves the centre d/2 along the turned axis,
// and both Left and Top shift to pin the far edge. Top edge with d = 10: at 0 degrees Top gains
// 10; at 90 degrees Top gains 5 and Left loses 5.
Box MoveEdge(Box box, Edge edge, double d) {
  const double theta = box.Rotation * Platform::Graphics::RadiansPerDegree;
  const double cosine = std::cos(theta), sine = std::sin(theta);
  switch (edge) {
    case Edge::Top:
      box.Top += d * (1 + cosine) / 2;
      box.Left += -sine * d / 2;
      box.Height -= d;
      break;
    case Edge::Bottom:
      box.Top += (1 - cosine) * d / 2;
      box.Left += sine * d / 2;
      box.Height -= d;
      break;
    case Edge::Left:
      box.Top += sine * d / 2;
      box.Left += d * (1 + cosine) / 2;
      box.Width -= d;
      break;
    case Edge::Right:
      box.Top -= sine * d / 2;
      box.Left += (1 - cosine) * d / 2;
      box.Width -= d;
      break;
  }
  return box;
}

bool SideStepAllowed(double size, double d, double minSize, double maxSize) {
  const double next = size - d;
  return minSize <= next && next <= maxSize;
}

std::optional<double> CornerStep(double width, double height, double dx, double minSize, double maxSize) {
  const double k = std::abs(width / (width - dx));
  const double dy = height - height / k;
  const double nextWidth = width - dx, nextHeight = height - dy;
  // The negated comparisons also refuse NaN. For 200 by 100 with dx = 20, k is 200/180, dy is 10
  // and the box becomes 180 by 90.
  if (!std::isfinite(dy) || !(nextWidth >= minSize) || !(nextHeight >= minSize) || !(maxSize >= nextWidth) ||
      !(maxSize >= nextHeight))
    return std::nullopt;
  return dy;
}

Loss PinchLoss(double width, double height, double s, double minSize, double maxSize) {
  const Loss loss{(1 - s) * width, (1 - s) * height};
  const double nextWidth = width - loss.Width, nextHeight = height - loss.Height;
  // NaN would slip through these comparisons, hence the isfinite test. A size equal to maxSize is
  // refused here, while CornerStep accepts it.
  if (!std::isfinite(s) || minSize > nextWidth || minSize > nextHeight || nextWidth >= maxSize ||
      nextHeight >= maxSize)
    return {};
  return loss;
}

Loss GroupPinchLoss(double width, double height, double s, double minWidth, double minHeight) {
  const Loss loss{(1 - s) * width, (1 - s) * height};
  if (!std::isfinite(s) || minWidth > width - loss.Width || minHeight > height - loss.Height) return {};
  return loss;
}

double AngleBetweenTwoLines(Platform::UI::Point a, Platform::UI::Point b, Platform::UI::Point c,
                            Platform::UI::Point d) {
  // The difference is not wrapped, so it can lie anywhere from -360 to 360.
  return (std::atan2(a.Y - b.Y, a.X - b.X) - std::atan2(c.Y - d.Y, c.X - d.X)) * 180 / std::numbers::pi;
}

Platform::UI::Point RotateAbout(Platform::UI::Point point, Platform::UI::Point centre, double degrees) {
  const double theta = degrees * Platform::Graphics::RadiansPerDegree;
  const double cosine = std::cos(theta), sine = std::sin(theta);
  const double x = point.X - centre.X, y = point.Y - centre.Y;
  return Platform::UI::Point(centre.X + x * cosine - y * sine, centre.Y + x * sine + y * cosine);
}

float SnapGroupRotation(float rotation) {
  // A turn beyond the integers (or not a number) keeps its value.
  const auto whole = Platform::Runtime::CheckedTruncate<std::int64_t>(rotation, std::int64_t{0});
  // Zero is also the fallback of the truncation, so only a magnitude below 1 shows it is genuine.
  if (whole == 0 && !(std::abs(rotation) < 1)) return rotation;
  // 47.6 gives 47 with remainder 2 and becomes 47; -43 has remainder -43 and stays.
  const std::int64_t remainder = whole % 45;
  return remainder >= 0 && remainder <= 3 ? static_cast<float>(whole) : rotation;
}

}  // namespace LumivaPro::Editor::Workspace::FrameGeometry
