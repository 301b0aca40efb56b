#pragma once

#include <memory>

#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/RotateTransform.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/core/UserControl.h"

namespace AppModel {

// The circular loading indicator over the whole window; its spinner turns from construction on.
class RoundLoadCtrl : public Platform::UI::UserControl {
 public:
  // Loads the markup and starts the spinner.
  static std::shared_ptr<RoundLoadCtrl> Create();
  RoundLoadCtrl() = default;

  // The row (LoadingState: top, centre, bottom) the spinner sits in.
  int LoadingState() const;
  void LoadingState(int value);
  static const Platform::UI::DependencyProperty& LoadingStateProperty();

  const std::shared_ptr<Platform::UI::Storyboard>& ButtomSpinnerStoryboard() const noexcept { return storyboard_; }
  const std::shared_ptr<Platform::UI::Grid>& LoadingGrid() const noexcept { return loadingGrid_; }

 private:
  std::shared_ptr<Platform::UI::Grid> loadingGrid_;
  std::shared_ptr<Platform::UI::RotateTransform> rotation_;
  std::shared_ptr<Platform::UI::DoubleAnimation> dd_;
  std::shared_ptr<Platform::UI::Storyboard> storyboard_;
};

}  // namespace AppModel
