/*
 * Turns drags on a grid into a pair of angles and shows them by resizing six ellipses. Create
 * loads the markup and must fetch the ellipses before SetElsSizes first writes to them. Each drag
 * step updates _rotation3D and redraws, provided a sprite has been set; a double tap returns both
 * angles to zero. Turning an engine layer is separate: those methods change only the layer passed
 * in and leave the shown angles alone.
 */
#include "shell/controls/Rotation3D.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Layer.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace Lumiva::UserControls {

using namespace Platform::UI;

std::shared_ptr<Rotation3D> Rotation3D::Create() {
  auto control = std::make_shared<Rotation3D>();
  XamlReader::LoadComponent(*control, "ms-appx:///UserControls/Rotation3D.xaml");
  control->grid3Dparent = XamlReader::GetPart<Grid>(*control, "grid3Dparent");
  control->grid3D = XamlReader::GetPart<Grid>(*control, "grid3D");
  control->grid3D->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  auto& c = *control;
  std::array<std::shared_ptr<Ellipse>*, 6> ellipses{&c.e1, &c.e2, &c.e3, &c.e4, &c.e5, &c.e6};
  // The parts are named from one while the array counts from zero, so index 0 fetches "e1".
  for (std::size_t i = 0; i < ellipses.size(); ++i)
    *ellipses[i] = XamlReader::GetPart<Ellipse>(c, "e" + std::to_string(i + 1));
  control->SetElsSizes();
  return control;
}

void Rotation3D::SetSprite(std::shared_ptr<Platform::Runtime::Object> Sprite, bool hasGlobusik) {
  curentSpt(std::move(Sprite));
  grid3D->Visibility(hasGlobusik ? Platform::UI::Visibility::Visible : Platform::UI::Visibility::Collapsed);
}

void Rotation3D::VisibleGrid3D(Platform::UI::Visibility visible) { grid3D->Visibility(visible); }

void Rotation3D::Refresh_Grid3D() {
  _rotation3D = Point{0, 0};
  SetElsSizes();
}

void Rotation3D::Reset3DRotattion(const std::shared_ptr<Inkora::Layer>& layer) {
  if (!layer) return;
  layer->RotationX(0);
  layer->RotationY(0);
}

// Both angles are wrapped with fmod, which keeps the sign: -350 plus -20 becomes -10, not 350. A
// null layer is ignored.
void Rotation3D::SetLayerRotation(const std::shared_ptr<Inkora::Layer>& layer, Point point) {
  if (!layer) return;
  // The layer's angles are single precision, and so is this arithmetic.
  layer->RotationY(layer->RotationY() + static_cast<float>(point.X));
  layer->RotationY(std::fmod(layer->RotationY(), 360.0f));
  float pointY = static_cast<float>(point.Y);
  // The back shows between 90 and 270 degrees, and taking the remainder by 270 folds the last
  // quarter turn back to the front: 100 and 200 stay above 90 and flip the sign, while 280 becomes
  // 10 and does not. This must follow the change of RotationY, as it tests the new angle.
  if (std::fmod(std::fabs(layer->RotationY()), 270.0f) > 90.0f) pointY = -pointY;
  layer->RotationX(layer->RotationX() - pointY);
  layer->RotationX(std::fmod(layer->RotationX(), 360.0f));
}

// Each ellipse stands for a circle seen at an angle, with the three of a set 60 degrees apart. The
// size runs from 1 to 60, so an edge-on circle stays visible as a thin line. At angle 0 the three
// sizes are 60, 30.5 and 30.5.
void Rotation3D::SetElsSizes() {
  auto size = [](double degrees) { return std::fabs(std::cos(degrees * std::numbers::pi / 180)) * 59 + 1; };
  const std::array<std::shared_ptr<Ellipse>*, 3> heights{&e1, &e2, &e3};
  const std::array<std::shared_ptr<Ellipse>*, 3> widths{&e4, &e5, &e6};
  for (int i = 0; i < 3; ++i) {
    (*heights[i])->Height(size(_rotation3D.X + 60.0 * i));
    (*widths[i])->Width(size(_rotation3D.Y + 60.0 * i));
  }
}

void Rotation3D::Grid_ManipulationStarted(const Sender&, ManipulationStartedRoutedEventArgs&) {
  RotationStarted(nullptr, Platform::Runtime::EventArgs{});
}

// The axes cross over: vertical movement turns about X and horizontal movement about Y, with the
// latter subtracted. From (0, 0), a drag step of 10 right and 5 down gives X = 5 and Y = -10.
// Without a sprite the event is left unhandled, and an exception is logged instead of leaving the
// handler.
void Rotation3D::Grid_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  if (!curentSpt()) return;
  try {
    PerspectivPanel_ManipulationDelta(e);
    const Point translation = e.Delta().Translation;
    _rotation3D.X = std::fmod(_rotation3D.X + translation.Y, 360.0);
    _rotation3D.Y = std::fmod(_rotation3D.Y - translation.X, 360.0);
    SetElsSizes();
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

void Rotation3D::grid3D_DoubleTapped(const Sender&, DoubleTappedRoutedEventArgs&) { Refresh_Grid3D(); }

void Rotation3D::PerspectivPanel_ManipulationDelta(ManipulationDeltaRoutedEventArgs& e) {
  e.Handled(true);
  CountingManipulationPoint(e);
}

// A movement is a difference, not a position, so the transformed origin is subtracted to cancel
// the transform's offset. With a scale of 2 and a shift of 100, a movement of 5 maps to 110, the
// origin to 100, and the result is 10.
Point Rotation3D::CountingManipulationPoint(const ManipulationDeltaRoutedEventArgs& e) {
  auto self = std::static_pointer_cast<UIElement>(shared_from_this());
  auto transform = e.Container()->TransformToVisual(self);
  Point moved = transform->TransformPoint(e.Delta().Translation);
  Point origin = transform->TransformPoint(Point{0, 0});
  return Point{moved.X - origin.X, moved.Y - origin.Y};
}

}  // namespace Lumiva::UserControls

PLATFORM_TYPE(Lumiva::UserControls::Rotation3D) {
  using C = Lumiva::UserControls::Rotation3D;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  // The names are plain strings that the compiler does not check against the methods, so a rename
  // has to change both.
  type.Method("Grid_ManipulationStarted", &C::Grid_ManipulationStarted);
  type.Method("Grid_ManipulationDelta", &C::Grid_ManipulationDelta);
  type.Method("Grid_ManipulationCompleted", &C::Grid_ManipulationCompleted);
  type.Method("grid3D_DoubleTapped", &C::grid3D_DoubleTapped);
}
