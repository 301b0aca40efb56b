#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/Visibility.h"

namespace Inkora {
class Layer;
}
namespace Platform::UI {
class DoubleTappedRoutedEventArgs;
}

namespace Lumiva::UserControls {

// A small wireframe globe that a drag turns, showing a rotation in three dimensions; it can also
// turn an engine layer about its X and Y axes. The sprite it acts for is kept but never read, so
// it is held as a plain object.
class Rotation3D : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  // Loads the markup and draws the globe at (0, 0).
  static std::shared_ptr<Rotation3D> Create();
  Rotation3D() = default;

  // Raised with no sender when a drag on the globe starts.
  Platform::Runtime::Event<const Sender&, const Platform::Runtime::EventArgs&> RotationStarted;

  void SetSprite(std::shared_ptr<Platform::Runtime::Object> Sprite, bool hasGlobusik);
  void VisibleGrid3D(Platform::UI::Visibility visible);
  void Refresh_Grid3D();
  void Reset3DRotattion(const std::shared_ptr<Inkora::Layer>& layer);
  // Adds point X to the layer's rotation about Y and subtracts point Y from its rotation about
  // X; point Y turns the other way while the layer shows its back.
  void SetLayerRotation(const std::shared_ptr<Inkora::Layer>& layer, Platform::UI::Point point);
  void ResetEffectRotation() {}
  void SetSpriteRotation(const std::shared_ptr<Platform::Runtime::Object>&, Platform::UI::Point) {}

  // The shown rotation in degrees: X about the horizontal axis, Y about the vertical one.
  Platform::UI::Point Rotation() const { return _rotation3D; }

  void Grid_ManipulationStarted(const Sender& sender, Platform::UI::ManipulationStartedRoutedEventArgs& e);
  void Grid_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void Grid_ManipulationCompleted(const Sender&, Platform::UI::ManipulationCompletedRoutedEventArgs&) {}
  void grid3D_DoubleTapped(const Sender& sender, Platform::UI::DoubleTappedRoutedEventArgs& e);

 private:
  std::shared_ptr<Platform::Runtime::Object> curentSpt() const { return curentSpt_; }
  void curentSpt(std::shared_ptr<Platform::Runtime::Object> value) { curentSpt_ = std::move(value); }
  void SetElsSizes();
  void PerspectivPanel_ManipulationDelta(Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  Platform::UI::Point CountingManipulationPoint(const Platform::UI::ManipulationDeltaRoutedEventArgs& e);

  Platform::UI::Point _rotation3D{0, 0};
  std::shared_ptr<Platform::Runtime::Object> curentSpt_;
  std::shared_ptr<Platform::UI::Grid> grid3Dparent;
  std::shared_ptr<Platform::UI::Grid> grid3D;
  std::shared_ptr<Platform::UI::Ellipse> e1, e2, e3, e4, e5, e6;
};

}  // namespace Lumiva::UserControls
