/*
 * Turns a pointer position on the strip into a cursor place and a fully saturated colour. Both
 * manipulation handlers pass their x to TranslateCursor, which does all the work on the parts that
 * Create fetched.
 */
#include "shell/controls/HueSlider.h"

#include <algorithm>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/HSBColor.h"

namespace Lumiva::ColorPicker {

using namespace Platform::UI;

// The markup must be loaded before its parts can be looked up by name.
std::shared_ptr<HueSlider> HueSlider::Create() {
  auto slider = std::make_shared<HueSlider>();
  XamlReader::LoadComponent(*slider, "ms-appx:///ColorPicker/HueSlider.xaml");
  slider->guyner = XamlReader::GetPart<Grid>(*slider, "guyner");
  slider->verticalHueEllipse = XamlReader::GetPart<Ellipse>(*slider, "verticalHueEllipse");
  slider->ty = XamlReader::GetPart<TranslateTransform>(*slider, "ty");
  return slider;
}

void HueSlider::TranslateCursor(const Sender& sender, double x) {
  auto element = std::dynamic_pointer_cast<FrameworkElement>(sender);
  double width = element ? element->ActualWidth() : 0;
  x = std::max(0.0, std::min(width, x));
  double c = x - verticalHueEllipse->Width() * 0.5;
  // The strip's width spans six sextants: c = 150 on a width of 300 gives 3, which is cyan. Near
  // the left edge c is negative, and GetColor wraps that round to the reds before 0.
  double pos = c / width * 6;
  ty->X(c - 12);
  color = Platform::UI::Color::FromArgb(255, HSBColor::GetColor(pos, 1), HSBColor::GetColor(pos, 3),
                                        HSBColor::GetColor(pos, 2));
  verticalHueEllipse->Fill(std::make_shared<SolidColorBrush>(color));
}

void HueSlider::Grid_ManipulationStarted_1(const Sender& sender, ManipulationStartedRoutedEventArgs& e) {
  TranslateCursor(sender, e.Position().X);
}

void HueSlider::Rectangle_ManipulationDelta(const Sender& sender, ManipulationDeltaRoutedEventArgs& e) {
  TranslateCursor(sender, e.Position().X);
}

}  // namespace Lumiva::ColorPicker

PLATFORM_TYPE(Lumiva::ColorPicker::HueSlider) {
  using C = Lumiva::ColorPicker::HueSlider;
  type.Base<Platform::UI::UserControl>();
  // Instances made through the type also go through Create and so have their parts.
  type.Factory(&C::Create);
  type.Method("Grid_ManipulationStarted_1", &C::Grid_ManipulationStarted_1);
  type.Method("Rectangle_ManipulationDelta", &C::Rectangle_ManipulationDelta);
}
