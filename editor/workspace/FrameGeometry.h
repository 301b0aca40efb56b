#pragma once

#include <optional>

#include "platform/ui/core/Point.h"

namespace LumivaPro::Editor::Workspace {

// The arithmetic of the transform frames, on plain values: every handle drag runs it once per
// pointer event, so it allocates nothing and the views only read and write the results.
namespace FrameGeometry {

// A frame's box: top-left of the unturned box, size and turn (degrees, about the centre).
struct Box {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  double Rotation = 0;

  friend bool operator==(const Box&, const Box&) = default;
};

enum class Edge { Top, Bottom, Left, Right };

// Shrinks the box by `d` on one side (a negative `d` grows it), keeping the opposite edge where
// it is on screen for the box's turn.
Box MoveEdge(Box box, Edge edge, double d);

// Whether a side step leaves the size within the limits, both ends included.
bool SideStepAllowed(double size, double d, double minSize, double maxSize);

// A corner handle's step driven by the horizontal motion `dx`, keeping the box's aspect: the
// vertical shrink dy, or none when either side would leave the limits (or the step is not a
// number).
std::optional<double> CornerStep(double width, double height, double dx, double minSize, double maxSize);

// A pinch step of scale `s`: what the width and the height lose; both 0 when the new size would
// leave the limits (single frame) or fall below the minimums (group frame, no upper limit).
struct Loss {
  double Width = 0, Height = 0;
};
Loss PinchLoss(double width, double height, double s, double minSize, double maxSize);
Loss GroupPinchLoss(double width, double height, double s, double minWidth, double minHeight);

// The angle from line c–d to line a–b, in degrees.
double AngleBetweenTwoLines(Platform::UI::Point a, Platform::UI::Point b, Platform::UI::Point c,
                            Platform::UI::Point d);

// `point` turned by `degrees` about `centre`.
Platform::UI::Point RotateAbout(Platform::UI::Point point, Platform::UI::Point centre, double degrees);

// The group frame's turn after a rotate step: the whole degrees (toward zero) when they are 0 to
// 3 past a multiple of 45 by the signed remainder, else unchanged.
float SnapGroupRotation(float rotation);

}  // namespace FrameGeometry

}  // namespace LumivaPro::Editor::Workspace
