#pragma once

#include <memory>

#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class BackdropBlurBrush;
class Ellipse;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// A live preview of the eraser's tip: its size, its opacity (0 to 100) and its hardness (0 to
// 100, a soft tip blurred more).
class EraseSettingControl : public Platform::UI::UserControl {
 public:
  static constexpr const char* Address = "ms-appx:///Views/EraseSettingControl.xaml";

  static std::shared_ptr<EraseSettingControl> Create();
  EraseSettingControl();

  float SizeValue() const;
  void SizeValue(float value);
  float OpacityValue() const;
  void OpacityValue(float value);
  float HardnessValue() const;
  void HardnessValue(float value);

  static const Platform::UI::DependencyProperty& SizeValueProperty();
  static const Platform::UI::DependencyProperty& OpacityValueProperty();
  static const Platform::UI::DependencyProperty& HardnessValueProperty();

  // The blur of a tip of `hardness`: none at 100, 20 pixels at 0 and also at exactly 0.
  static double BlurAmountOf(float hardness);

  const std::shared_ptr<Platform::UI::Ellipse>& Ellipse() const { return ellipse_; }
  const std::shared_ptr<Platform::UI::BackdropBlurBrush>& BlurBrush() const { return blurBrush_; }

  // Show the stored value in the preview; called after each set.
  void ApplySize();
  void ApplyOpacity();
  void ApplyHardness();

 private:
  std::shared_ptr<Platform::UI::Ellipse> ellipse_;
  std::shared_ptr<Platform::UI::BackdropBlurBrush> blurBrush_;
};

}  // namespace LumivaPro::Views
