#pragma once

#include <string>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/Visibility.h"

namespace AppModel {

// A loading overlay for markup. Every set is announced, also one that changes nothing, so that a
// binding re-reads the value.
class LoadingControl : public Platform::UI::UserControl, public Platform::Runtime::INotifyPropertyChanged {
 public:
  // Loads the markup; markup that names this control creates it through here as well.
  static std::shared_ptr<LoadingControl> Create();
  LoadingControl() = default;

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  bool IsVisible() const noexcept { return isVisible_; }
  void IsVisible(bool value);
  const std::string& Text() const noexcept { return text_; }
  void Text(std::string value);
  double BackgroundOpacity() const noexcept { return backgroundOpacity_; }
  void BackgroundOpacity(double value);
  Platform::UI::Visibility IsTextVisible() const noexcept { return isTextVisible_; }
  void IsTextVisible(Platform::UI::Visibility value);

 private:
  void Raise(const char* name);

  PropertyChangedEvent propertyChanged_;
  bool isVisible_ = false;
  std::string text_;
  double backgroundOpacity_ = 0;
  Platform::UI::Visibility isTextVisible_ = Platform::UI::Visibility::Visible;
  std::shared_ptr<Platform::UI::Grid> layoutRoot_;
  std::shared_ptr<Platform::UI::ProgressBar> progress_;
};

}  // namespace AppModel
