#pragma once

#include <memory>

#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Color.h"
#include "platform/ui/Ellipse.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ManipulationEventArgs.h"
#include "platform/ui/TranslateTransform.h"
#include "platform/ui/UserControl.h"

namespace Lumiva::ColorPicker {

// A hue strip on its own: the cursor follows the pointer and takes the hue under it.
class HueSlider : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static std::shared_ptr<HueSlider> Create();
  HueSlider() = default;

  // Never raised.
  Platform::Runtime::Event<const Sender&, Lumiva::Operation::ValueChangedEventArgs<Platform::UI::Color>&> HueChanged;

  Platform::UI::Color Hue() const { return color; }
  void TranslateCursor(const Sender& sender, double x);

  void Grid_ManipulationStarted_1(const Sender& sender, Platform::UI::ManipulationStartedRoutedEventArgs& e);
  void Rectangle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 private:
  Platform::UI::Color color{};
  std::shared_ptr<Platform::UI::Grid> guyner;
  std::shared_ptr<Platform::UI::Ellipse> verticalHueEllipse;
  std::shared_ptr<Platform::UI::TranslateTransform> ty;
};

}  // namespace Lumiva::ColorPicker
