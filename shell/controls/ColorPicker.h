#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/media/TranslateTransform.h"
#include "platform/ui/core/UserControl.h"
#include "shell/controls/ColorsGrid.h"

namespace Lumiva::ColorPicker {

// Chooses a solid colour, or the two stops of a gradient, for a tool setting: a hue strip, a
// square that mixes the hue with white and black, a button per stop and the saved palette. The
// picked colour goes into the selected stop as a new brush.
class ColorPicker : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static std::shared_ptr<ColorPicker> Create();
  ColorPicker() = default;

  // True: one stop (a solid colour); false: two.
  bool IsColor() const;
  void IsColor(bool value);
  // Always "#" and six lower-case digits once set; a text shorter than six characters is ignored.
  std::string ColorText() const;
  void ColorText(const std::string& value);
  // Also writes the brush's colour into ColorText.
  std::shared_ptr<Platform::UI::SolidColorBrush> FirstGradientStop() const;
  void FirstGradientStop(std::shared_ptr<Platform::UI::SolidColorBrush> value);
  // Writes the brush's colour into ColorText only in gradient mode.
  std::shared_ptr<Platform::UI::SolidColorBrush> SecondGradientStop() const;
  void SecondGradientStop(std::shared_ptr<Platform::UI::SolidColorBrush> value);

  static const Platform::UI::DependencyProperty& IsColorProperty();
  static const Platform::UI::DependencyProperty& ColorTextProperty();
  static const Platform::UI::DependencyProperty& FirstGradientStopProperty();
  static const Platform::UI::DependencyProperty& SecondGradientStopProperty();

  // The hue at `x` on the strip `sender`; the cursor follows.
  void TranslateCursor(const Sender& sender, double x);
  // The selection at `point` in the square `sender`, clamped to it.
  void TranslateEllips(const Sender& sender, Platform::UI::Point point);

  void FirstStop_Click(const Sender& sender, Platform::UI::RoutedEventArgs& e);
  void SecondStop_Click(const Sender& sender, Platform::UI::RoutedEventArgs& e);
  void ColorsGrid_onChanged(const Sender& sender, ColorsGrid::ColorChangedArgs& e);
  // Writes ColorText into the selected stop when it is a colour text.
  void SearchTextBox_SearchRequested(const Sender& sender, const Platform::Runtime::EventArgs& e);

  void Shade_ManipulationStarted(const Sender& sender, Platform::UI::ManipulationStartedRoutedEventArgs& e);
  void Shade_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void HueStrip_ManipulationStarted(const Sender& sender, Platform::UI::ManipulationStartedRoutedEventArgs& e);
  void HueStrip_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

  Platform::UI::Color PickedColor() const { return _currentcolor; }
  Platform::UI::Color Hue() const { return _color; }
  const std::shared_ptr<ColorsGrid>& Palette() const { return colorGrid; }
  const std::shared_ptr<Platform::UI::ToggleButton>& FirstStopButton() const { return FirstStop; }
  const std::shared_ptr<Platform::UI::ToggleButton>& SecondStopButton() const { return SecondStop; }
  const std::shared_ptr<Platform::UI::Border>& FirstStopBorder() const { return FirstBorder; }
  const std::shared_ptr<Platform::UI::Border>& SecondStopBorder() const { return SecondBorder; }
  const std::shared_ptr<Platform::UI::TranslateTransform>& HueCursorTransform() const { return ElipseTransform; }
  const std::shared_ptr<Platform::UI::TranslateTransform>& SelectionTransform() const { return ElipseColorTransform; }

 private:
  struct PointF {
    float X = 0;
    float Y = 0;
  };

  void SetColor();
  void ColorValueUpdate(Platform::UI::Color color);
  void InitFirstStop();
  void InitSecondStop();
  void ShowColorMark();
  // The stop a new colour goes to; `requireGradient` makes an undetermined second stop count only
  // in gradient mode.
  void WriteToSelectedStop(Platform::UI::Color color, bool requireGradient);

  PointF _position;
  Platform::UI::Color _color = Platform::UI::Color::FromArgb(255, 255, 0, 0);
  Platform::UI::Color _currentcolor{};
  std::shared_ptr<Platform::UI::Grid> Shade;
  std::shared_ptr<ColorsGrid> colorGrid;
  std::shared_ptr<Platform::UI::Border> FirstBorder, SecondBorder;
  std::shared_ptr<Platform::UI::ToggleButton> SecondStop, FirstStop;
  std::shared_ptr<Platform::UI::Ellipse> verticalHueEllipse;
  std::shared_ptr<Platform::UI::TranslateTransform> ElipseTransform;
  std::shared_ptr<Platform::UI::Rectangle> rect;
  std::shared_ptr<Platform::UI::Ellipse> ColorEllipse;
  std::shared_ptr<Platform::UI::TranslateTransform> ElipseColorTransform;
  std::shared_ptr<Platform::UI::Path> colorMark;
};

}  // namespace Lumiva::ColorPicker
