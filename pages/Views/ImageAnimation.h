#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/threading/DispatcherTimer.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/media/Image.h"

namespace LumivaPro::Views {

// A slideshow: two stacked pictures cross-faded every 3 seconds on the dispatcher's clock, the
// hidden one refilled with the next picture of AnimImages after each fade. Idle until
// StartAnimation; it animates while loaded, and again when loaded again. User-interface thread.
class ImageAnimation : public Platform::UI::UserControl {
 public:
  static constexpr std::chrono::milliseconds Interval{3000};

  static std::shared_ptr<ImageAnimation> Create();
  ~ImageAnimation() override;

  // The pictures in display order; the default is an empty list.
  std::vector<std::string> AnimImages() const;
  void AnimImages(std::vector<std::string> value);
  static const Platform::UI::DependencyProperty& AnimImagesProperty();
  // Setting either also loads that picture into its image.
  std::string InitialFrontImage() const;
  void InitialFrontImage(std::string value);
  static const Platform::UI::DependencyProperty& InitialFrontImageProperty();
  std::string InitialBackImage() const;
  void InitialBackImage(std::string value);
  static const Platform::UI::DependencyProperty& InitialBackImageProperty();

  void StartAnimation();
  void StopAnimation();

  const std::shared_ptr<Platform::UI::Image>& FrontImage() const noexcept { return frontImage_; }
  const std::shared_ptr<Platform::UI::Image>& BackImage() const noexcept { return backImage_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void TimerOfPhotos_Tick();
  void AnimationOfBannersSB_Completed();
  static void Load(Platform::UI::Image& image, const std::string& uri);

  std::int32_t currentIndex = 0;
  std::shared_ptr<Platform::Threading::DispatcherTimer> timerOfPhotos;
  std::shared_ptr<Platform::UI::Storyboard> animationOfBannersSB_;
  std::shared_ptr<Platform::UI::DoubleAnimation> animationOfBannersDA_;
  std::shared_ptr<Platform::UI::Image> frontImage_;
  std::shared_ptr<Platform::UI::Image> backImage_;
  // StartAnimation was called and StopAnimation not since: the timer runs while loaded.
  bool running_ = false;
  bool attached_ = false;
  Platform::Runtime::EventToken tickToken_{}, completedToken_{};
};

}  // namespace LumivaPro::Views
