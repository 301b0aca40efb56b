/*
 * Declares a slider that keeps the last picked colour and shows it in its cursor. A manipulation's
 * start and each later movement lead to TranslateCursor, which moves and fills the ellipse and
 * stores the colour for Hue() to return.
 */
#pragma once

#include <memory>

#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Event.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/media/TranslateTransform.h"
#include "platform/ui/core/UserControl.h"

namespace Lumiva::ColorPicker {

// A hue strip on its own: the cursor follows the pointer and takes the hue under it.
class HueSlider : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static std::shared_ptr<HueSlider> Create();
  // Leaves the part pointers null; TranslateCursor needs them, so use Create instead.
  HueSlider() = default;

  // Never raised.
  Platform::Runtime::Event<const Sender&, Lumiva::Operation::ValueChangedEventArgs<Platform::UI::Color>&> HueChanged;

  // A full colour, not an angle; default-constructed until the cursor first moves.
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
