/*
 * Turns drags on a hue strip and a shade square into one colour and writes it to the selected
 * stop. A strip drag sets _color, a square drag sets _position, and both then run SetColor, which
 * mixes the two into _currentcolor, before ColorValueUpdate passes it on. Palette picks and a
 * typed colour text skip the mixing and go straight to a stop. Pickers are to come from Create,
 * because the drag and click handlers use the markup parts it looks up without testing them for
 * null.
 */
#include "shell/controls/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/runtime/Hex.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/HSBColor.h"
#include "shell/extensions/Ext.h"

namespace Lumiva::ColorPicker {

using namespace Platform::UI;
using Lumiva::Extensions::Ext;

namespace {
constexpr const char* kHighlight = "#72FFEA";

std::shared_ptr<SolidColorBrush> BrushOf(Platform::UI::Color color) { return std::make_shared<SolidColorBrush>(color); }

// A sender that is null or not a FrameworkElement counts as 0 wide.
double WidthOf(const std::shared_ptr<Platform::Runtime::Object>& sender) {
  auto element = std::dynamic_pointer_cast<FrameworkElement>(sender);
  return element ? element->ActualWidth() : 0;
}
}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(ColorPicker, bool, IsColor,
                                  PropertyMetadata(false, [](DependencyObject& d, const auto&) {
                                    // A change that arrives while the markup is still loading
                                    // finds colorMark null and shows nothing; Create calls
                                    // ShowColorMark again once the part is known.
                                    static_cast<ColorPicker&>(d).ShowColorMark();
                                  }))
PLATFORM_UI_PROPERTY_REGISTRATION(ColorPicker, std::string, ColorText, PropertyMetadata(std::string("#FFFFFFFF")))
PLATFORM_UI_PROPERTY_REGISTRATION(ColorPicker, std::shared_ptr<SolidColorBrush>, FirstGradientStop,
                                  PropertyMetadata(BrushOf(Colors::White())))
PLATFORM_UI_PROPERTY_REGISTRATION(ColorPicker, std::shared_ptr<SolidColorBrush>, SecondGradientStop,
                                  PropertyMetadata(BrushOf(Colors::White())))

std::shared_ptr<ColorPicker> ColorPicker::Create() {
  auto picker = std::make_shared<ColorPicker>();
  XamlReader::LoadComponent(*picker, "ms-appx:///ColorPicker/ColorPicker.xaml");
  auto& p = *picker;
  p.Shade = XamlReader::GetPart<Grid>(p, "Shade");
  p.Shade->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  p.colorGrid = XamlReader::GetPart<ColorsGrid>(p, "colorGrid");
  p.FirstBorder = XamlReader::GetPart<Border>(p, "FirstBorder");
  p.SecondBorder = XamlReader::GetPart<Border>(p, "SecondBorder");
  p.FirstStop = XamlReader::GetPart<ToggleButton>(p, "FirstStop");
  p.SecondStop = XamlReader::GetPart<ToggleButton>(p, "SecondStop");
  p.verticalHueEllipse = XamlReader::GetPart<Ellipse>(p, "verticalHueEllipse");
  p.ElipseTransform = XamlReader::GetPart<TranslateTransform>(p, "ElipseTransform");
  p.rect = XamlReader::GetPart<Rectangle>(p, "rect");
  p.ColorEllipse = XamlReader::GetPart<Ellipse>(p, "ColorEllipse");
  p.ElipseColorTransform = XamlReader::GetPart<TranslateTransform>(p, "ElipseColorTransform");
  p.colorMark = XamlReader::GetPart<Path>(p, "colorMark");
  // The picker owns the buttons, and the buttons own their handlers. A shared pointer in the
  // handlers would close that circle and keep the picker alive for good, so they hold a weak one.
  std::weak_ptr<ColorPicker> weak = picker;
  p.FirstStop->Click.add([weak](const Sender& sender, RoutedEventArgs& e) {
    if (auto self = weak.lock()) self->FirstStop_Click(sender, e);
  });
  p.SecondStop->Click.add([weak](const Sender& sender, RoutedEventArgs& e) {
    if (auto self = weak.lock()) self->SecondStop_Click(sender, e);
  });
  // Brings the mark in line with IsColor, whose change callback has not run if the value is still
  // the default.
  p.ShowColorMark();
  return picker;
}

bool ColorPicker::IsColor() const { return GetValue<bool>(IsColorProperty()); }
void ColorPicker::IsColor(bool value) { SetValue(IsColorProperty(), value); }

std::string ColorPicker::ColorText() const { return GetValue<std::string>(ColorTextProperty()); }

void ColorPicker::ColorText(const std::string& value) {
  if (value.size() < 6) return;
  char text[16];
  // Zero padding keeps the leading digits: a value of 0xFF becomes "#0000ff".
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(Ext::HexToUInt(value)));
  SetValue(ColorTextProperty(), std::string(text));
}

std::shared_ptr<SolidColorBrush> ColorPicker::FirstGradientStop() const {
  return GetValue<std::shared_ptr<SolidColorBrush>>(FirstGradientStopProperty());
}

void ColorPicker::FirstGradientStop(std::shared_ptr<SolidColorBrush> value) {
  SetValue(FirstGradientStopProperty(), std::move(value));
  // Reads the stored brush back, since value has been moved from. A null brush leaves ColorText as
  // it was.
  if (auto stored = FirstGradientStop()) ColorText(stored->Color().ToString());
}

std::shared_ptr<SolidColorBrush> ColorPicker::SecondGradientStop() const {
  return GetValue<std::shared_ptr<SolidColorBrush>>(SecondGradientStopProperty());
}

void ColorPicker::SecondGradientStop(std::shared_ptr<SolidColorBrush> value) {
  SetValue(SecondGradientStopProperty(), std::move(value));
  // With one stop in use, ColorText belongs to the first stop, so the second must not overwrite
  // it.
  if (IsColor()) return;
  if (auto stored = SecondGradientStop()) ColorText(stored->Color().ToString());
}

void ColorPicker::TranslateCursor(const Sender& sender, double x) {
  double width = WidthOf(sender);
  // A drag can go on past the ends of the strip, so x is held between 0 and the strip's width.
  x = std::max(0.0, std::min(width, x));
  // The cursor is 20 wide: +10 reads the hue under its centre, −12 draws it over the point.
  double c = x - verticalHueEllipse->Width() * 0.5;
  // Maps the strip onto the range 0 to 6. With a 20 wide cursor on a 300 wide strip, x = 150 gives
  // c = 140, pos = 150 / 300 * 6 = 3 and a cursor offset of 128.
  double pos = (c + 10) / width * 6;
  ElipseTransform->X(c - 12);
  // The channel numbers 1, 3 and 2 go to red, green and blue; they do not follow the argument
  // order.
  _color = Platform::UI::Color::FromArgb(255, HSBColor::GetColor(pos, 1), HSBColor::GetColor(pos, 3),
                                         HSBColor::GetColor(pos, 2));
  verticalHueEllipse->Fill(BrushOf(_color));
  // Recolours the square's own brush in place; a fill of another brush type is left alone.
  if (auto fill = std::dynamic_pointer_cast<SolidColorBrush>(rect->Fill())) fill->Color(_color);
  // SetColor needs the new _color and produces the _currentcolor that the next line writes, so
  // this order must hold.
  SetColor();
  ColorValueUpdate(_currentcolor);
}

void ColorPicker::TranslateEllips(const Sender& sender, Point point) {
  auto element = std::dynamic_pointer_cast<FrameworkElement>(sender);
  double width = element ? element->ActualWidth() : 0;
  double height = element ? element->ActualHeight() : 0;
  ElipseColorTransform->X(std::max(0.0, std::min(width, point.X)));
  ElipseColorTransform->Y(std::max(0.0, std::min(height, point.Y)));
  // Kept as fractions, so the selection does not depend on the square's size. In a 200 by 200
  // square the point (50, 250) is clamped to (50, 200) and stored as (0.25, 1).
  _position = {static_cast<float>(ElipseColorTransform->X() / width), static_cast<float>(ElipseColorTransform->Y() / height)};
  SetColor();
  ColorValueUpdate(_currentcolor);
}

void ColorPicker::SetColor() {
  // Single precision and truncation, as the selection point is kept. A square not laid out yet
  // gives no number, which reads as 0 as the platform's conversion has it.
  auto truncated = [](float value) {
    return std::isfinite(value) ? static_cast<std::uint8_t>(static_cast<std::int32_t>(value)) : std::uint8_t{0};
  };
  // X runs from white to the pure hue and Y down to black, and the fraction is cut after each
  // step. For v = 0 at (0.25, 0.5), 255 - 255 * 0.25 = 191.25 becomes 191, then 0.5 * 191 = 95.5
  // becomes 95.
  auto mix = [&](std::uint8_t v) {
    auto white = truncated(255 - (255 - v) * _position.X);
    return truncated((1 - _position.Y) * white);
  };
  auto picked = Platform::UI::Color::FromArgb(255, mix(_color.R), mix(_color.G), mix(_color.B));
  // The palette gets the colour too, as that is what a click on an empty cell stores.
  colorGrid->Color(picked);
  _currentcolor = picked;
  ColorEllipse->Fill(BrushOf(picked));
}

void ColorPicker::WriteToSelectedStop(Platform::UI::Color color, bool requireGradient) {
  // IsChecked has three states. An undetermined first button counts as selected here, so the
  // second stop is reached only when the first is plainly unchecked. If both are plainly
  // unchecked, nothing is written.
  if (FirstStop->IsChecked() != false) {
    FirstGradientStop(BrushOf(color));
  } else if (SecondStop->IsChecked() == true) {
    SecondGradientStop(BrushOf(color));
  } else if (!SecondStop->IsChecked() && (!requireGradient || !IsColor())) {
    SecondGradientStop(BrushOf(color));
  }
}

void ColorPicker::ColorValueUpdate(Platform::UI::Color color) { WriteToSelectedStop(color, true); }

void ColorPicker::ColorsGrid_onChanged(const Sender&, ColorsGrid::ColorChangedArgs& e) {
  // A palette pick passes false, so an undetermined second button accepts the colour even when
  // IsColor is set.
  WriteToSelectedStop(e.NewValue(), false);
}

void ColorPicker::SearchTextBox_SearchRequested(const Sender&, const Platform::Runtime::EventArgs&) {
  // ColorText is kept in lower case, so the test ignores letter case.
  auto text = ColorText();
  const auto isHexDigit = [](char c) { return Platform::Runtime::Hex::DigitValue(c) >= 0; };
  // Needs "#" and exactly six digits. The property's default "#FFFFFFFF" has nine characters and
  // is therefore ignored, while "#ff8000" passes.
  if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), isHexDigit)) return;
  // Only the stop changes: the cursor, the selection point and _currentcolor stay where the last
  // drag left them.
  ColorValueUpdate(Ext::ToColor(text, 255));
}

void ColorPicker::FirstStop_Click(const Sender&, RoutedEventArgs&) { InitFirstStop(); }

void ColorPicker::SecondStop_Click(const Sender&, RoutedEventArgs&) {
  // In solid mode there is only the first stop to edit, so a click on the second button selects
  // the first.
  if (IsColor())
    InitFirstStop();
  else
    InitSecondStop();
}

// Makes the first stop the target of WriteToSelectedStop. Both buttons are set outright, because a
// click has already toggled the one that was hit; without this, clicking the selected stop would
// unselect it.
void ColorPicker::InitFirstStop() {
  FirstBorder->BorderBrush(BrushOf(Ext::ToColor(kHighlight, 255)));
  // The same colour with alpha 0 makes the frame invisible while the border keeps a brush.
  SecondBorder->BorderBrush(BrushOf(Ext::ToColor(kHighlight, 0)));
  SecondStop->IsChecked(false);
  FirstStop->IsChecked(true);
}

void ColorPicker::InitSecondStop() {
  SecondBorder->BorderBrush(BrushOf(Ext::ToColor(kHighlight, 255)));
  FirstBorder->BorderBrush(BrushOf(Ext::ToColor(kHighlight, 0)));
  FirstStop->IsChecked(false);
  SecondStop->IsChecked(true);
}

void ColorPicker::ShowColorMark() {
  // The null test covers calls made before Create has looked the part up.
  if (colorMark) colorMark->Visibility(IsColor() ? Visibility::Visible : Visibility::Collapsed);
}

void ColorPicker::Shade_ManipulationStarted(const Sender& sender, ManipulationStartedRoutedEventArgs& e) {
  TranslateEllips(sender, e.Position());
}

void ColorPicker::Shade_ManipulationDelta(const Sender& sender, ManipulationDeltaRoutedEventArgs& e) {
  TranslateEllips(sender, e.Position());
}

void ColorPicker::HueStrip_ManipulationStarted(const Sender& sender, ManipulationStartedRoutedEventArgs& e) {
  TranslateCursor(sender, e.Position().X);
}

void ColorPicker::HueStrip_ManipulationDelta(const Sender& sender, ManipulationDeltaRoutedEventArgs& e) {
  TranslateCursor(sender, e.Position().X);
}

}  // namespace Lumiva::ColorPicker

// Registers the properties and the handlers that are found by name. The string must be kept in
// step with a renamed method. The two stop clicks are absent because Create attaches them in code.
PLATFORM_TYPE(Lumiva::ColorPicker::ColorPicker) {
  using C = Lumiva::ColorPicker::ColorPicker;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::IsColorProperty(), &C::IsColor, &C::IsColor);
  Platform::UI::RegisterProperty(type, C::ColorTextProperty(), &C::ColorText, &C::ColorText);
  Platform::UI::RegisterProperty(type, C::FirstGradientStopProperty(), &C::FirstGradientStop, &C::FirstGradientStop);
  Platform::UI::RegisterProperty(type, C::SecondGradientStopProperty(), &C::SecondGradientStop, &C::SecondGradientStop);
  type.Method("ColorsGrid_onChanged", &C::ColorsGrid_onChanged);
  type.Method("Shade_ManipulationStarted", &C::Shade_ManipulationStarted);
  type.Method("Shade_ManipulationDelta", &C::Shade_ManipulationDelta);
  type.Method("HueStrip_ManipulationStarted", &C::HueStrip_ManipulationStarted);
  type.Method("HueStrip_ManipulationDelta", &C::HueStrip_ManipulationDelta);
}
