/*
 * Declares a control with two buttons that step a number held in a dependency property. Instances
 * should come from Create, which loads the markup and stores the buttons. The properties exist for
 * markup and bindings to set, while the click handlers touch Value alone.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/Orientation.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/markup/Style.h"

namespace Platform::UI {
// Forward declarations are enough here, because the header uses both types only through pointers
// and references.
class Button;
class RoutedEventArgs;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// Two buttons that move a bound value by 10 either way. The bounds are there for the binding's
// sake only: the buttons step past them (the shadow offsets are unbounded).
class UpDownButtonControl : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  static constexpr const char* Address = "ms-appx:///Views/UpDownButtonControl.xaml";
  // Both directions use the same step, so one click up and one down bring 20 back to 20 by way of
  // 30.
  static constexpr double Step = 10;

  static std::shared_ptr<UpDownButtonControl> Create();
  // On its own this leaves both button pointers null and the control without content.
  UpDownButtonControl();

  Platform::UI::Orientation ButtonsOrientation() const;
  void ButtonsOrientation(Platform::UI::Orientation value);
  std::shared_ptr<Platform::UI::Style> UpButtonStyle() const;
  void UpButtonStyle(std::shared_ptr<Platform::UI::Style> value);
  std::shared_ptr<Platform::UI::Style> DownButtonStyle() const;
  void DownButtonStyle(std::shared_ptr<Platform::UI::Style> value);
  double Value() const;
  void Value(double value);
  double MinValue() const;
  void MinValue(double value);
  double MaxValue() const;
  void MaxValue(double value);
  std::string IconX() const;
  void IconX(std::string value);
  std::string IconY() const;
  void IconY(std::string value);

  static const Platform::UI::DependencyProperty& ButtonsOrientationProperty();
  static const Platform::UI::DependencyProperty& UpButtonStyleProperty();
  static const Platform::UI::DependencyProperty& DownButtonStyleProperty();
  static const Platform::UI::DependencyProperty& ValueProperty();
  static const Platform::UI::DependencyProperty& MinValueProperty();
  static const Platform::UI::DependencyProperty& MaxValueProperty();
  static const Platform::UI::DependencyProperty& IconXProperty();
  static const Platform::UI::DependencyProperty& IconYProperty();

  // Neither handler looks at its arguments; the effect depends only on the current Value.
  void UpButton_Click(const Sender& sender, Platform::UI::RoutedEventArgs& e);
  void DownButton_Click(const Sender& sender, Platform::UI::RoutedEventArgs& e);

  const std::shared_ptr<Platform::UI::Button>& UpButton() const { return upButton_; }
  const std::shared_ptr<Platform::UI::Button>& DownButton() const { return downButton_; }

 private:
  // Filled once by Create and not reassigned afterwards.
  std::shared_ptr<Platform::UI::Button> upButton_;
  std::shared_ptr<Platform::UI::Button> downButton_;
};

}  // namespace LumivaPro::Views
