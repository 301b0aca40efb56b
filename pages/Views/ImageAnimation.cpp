/*
 * Cycles through a list of images by fading between a front and a back image. A timer tick
 * advances the index and starts the storyboard; when that completes, the animation's direction is
 * reversed and the next picture is loaded into one of the two images. StartAnimation and
 * StopAnimation record whether it should run, and the timer starts only while the control is
 * loaded as well. Ticks and completions must alternate for the index, the direction and the
 * refilled image to keep step.
 */
#include "pages/Views/ImageAnimation.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/BitmapImage.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ImageAnimation, std::vector<std::string>, AnimImages,
                                  PropertyMetadata(std::vector<std::string>()))
PLATFORM_UI_PROPERTY_REGISTRATION(ImageAnimation, std::string, InitialFrontImage,
                                  PropertyMetadata(std::string(), [](DependencyObject& d, const auto& args) {
                                    auto& self = static_cast<ImageAnimation&>(d);
                                    // A value set before the part is fetched is stored in the
                                    // property but not loaded into the image.
                                    if (self.frontImage_) Load(*self.frontImage_, args.NewValue().template As<std::string>());
                                  }))
PLATFORM_UI_PROPERTY_REGISTRATION(ImageAnimation, std::string, InitialBackImage,
                                  PropertyMetadata(std::string(), [](DependencyObject& d, const auto& args) {
                                    auto& self = static_cast<ImageAnimation&>(d);
                                    if (self.backImage_) Load(*self.backImage_, args.NewValue().template As<std::string>());
                                  }))

std::shared_ptr<ImageAnimation> ImageAnimation::Create() {
  auto control = std::make_shared<ImageAnimation>();
  XamlReader::LoadComponent(*control, "ms-appx:///Views/ImageAnimation.xaml");
  auto& c = *control;
  c.frontImage_ = XamlReader::GetPart<Image>(c, "FrontImage");
  c.backImage_ = XamlReader::GetPart<Image>(c, "BackImage");
  c.animationOfBannersSB_ = XamlReader::GetPart<Storyboard>(c, "AnimationOfBannersSB");
  c.animationOfBannersDA_ = XamlReader::GetPart<DoubleAnimation>(c, "AnimationOfBannersDA");
  c.timerOfPhotos = std::make_shared<Platform::Threading::DispatcherTimer>();
  // The timer is only prepared here; it starts through StartAnimation or on loading.
  c.timerOfPhotos->Interval(Interval);
  return control;
}

ImageAnimation::~ImageAnimation() {
  // The timer is a shared object and could outlive the control, so it is stopped here. The pointer
  // is null if Create did not get as far as making it.
  if (timerOfPhotos) timerOfPhotos->Stop();
}

std::vector<std::string> ImageAnimation::AnimImages() const { return GetValue<std::vector<std::string>>(AnimImagesProperty()); }
void ImageAnimation::AnimImages(std::vector<std::string> value) { SetValue(AnimImagesProperty(), std::move(value)); }
std::string ImageAnimation::InitialFrontImage() const { return GetValue<std::string>(InitialFrontImageProperty()); }
void ImageAnimation::InitialFrontImage(std::string value) { SetValue(InitialFrontImageProperty(), std::move(value)); }
std::string ImageAnimation::InitialBackImage() const { return GetValue<std::string>(InitialBackImageProperty()); }
void ImageAnimation::InitialBackImage(std::string value) { SetValue(InitialBackImageProperty(), std::move(value)); }

void ImageAnimation::StartAnimation() {
  running_ = true;
  // Before loading only the wish is noted, and OnLoadedStateChanged starts the timer later.
  if (IsLoaded()) timerOfPhotos->Start();
}

void ImageAnimation::StopAnimation() {
  running_ = false;
  timerOfPhotos->Stop();
}

void ImageAnimation::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // The timer is made last in Create, so a state change during the loading of the markup is
  // ignored.
  if (!timerOfPhotos) return;
  if (loaded && !attached_) {
    // The timer and storyboard handlers hold the control weakly, as the control itself owns both
    // objects and strong captures would form a cycle.
    std::weak_ptr<ImageAnimation> weak = std::static_pointer_cast<ImageAnimation>(shared_from_this());
    tickToken_ = timerOfPhotos->Tick.add([weak] {
      if (auto self = weak.lock()) self->TimerOfPhotos_Tick();
    });
    completedToken_ = animationOfBannersSB_->Completed.add([weak](const auto&, const auto&) {
      if (auto self = weak.lock()) self->AnimationOfBannersSB_Completed();
    });
    attached_ = true;
    // Resumes an animation that was requested before loading or was running when the control was
    // unloaded.
    if (running_) timerOfPhotos->Start();
  } else if (!loaded && attached_) {
    // running_ is left as it is, so the next load can tell a pause by unloading from a call to
    // StopAnimation.
    timerOfPhotos->Stop();
    timerOfPhotos->Tick.remove(tickToken_);
    animationOfBannersSB_->Completed.remove(completedToken_);
    attached_ = false;
  }
}

void ImageAnimation::TimerOfPhotos_Tick() {
  auto images = AnimImages();
  if (images.empty()) return;
  // Wraps at the end: with three images the index goes 0, 1, 2, 0. With one image it stays 0. An
  // index beyond a shortened list also returns to 0.
  currentIndex = currentIndex >= static_cast<std::int32_t>(images.size()) - 1 ? 0 : currentIndex + 1;
  // The picture for the new index is not loaded yet; that happens when this run completes, so it
  // is ready for the following fade.
  animationOfBannersSB_->Begin();
}

void ImageAnimation::AnimationOfBannersSB_Completed() {
  Image* refill = nullptr;
  // After a run up to 1 the next one goes from 1 to 0 and the back image is refilled; after a run
  // down to 0 it is the reverse. The exact comparison works because the values set here are
  // exactly 0.0 and 1.0.
  if (animationOfBannersDA_->To() == 1.0) {
    animationOfBannersDA_->To(0.0);
    animationOfBannersDA_->From(1.0);
    refill = backImage_.get();
  } else {
    animationOfBannersDA_->To(1.0);
    animationOfBannersDA_->From(0.0);
    refill = frontImage_.get();
  }
  auto images = AnimImages();
  // Checked after the reversal, so the direction stays right with an empty list, and before the
  // modulo, which must not divide by zero. With index 4 and three images left, 4 % 3 picks image
  // 1.
  if (images.empty()) return;
  // The list may have been shortened since the index was advanced.
  Load(*refill, images[static_cast<std::size_t>(currentIndex) % images.size()]);
}

// Makes a new bitmap for each picture, so the source of the other image is never touched.
void ImageAnimation::Load(Image& image, const std::string& uri) {
  auto bitmap = std::make_shared<BitmapImage>();
  bitmap->UriSource(uri);
  image.Source(bitmap);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ImageAnimation) {
  using C = LumivaPro::Views::ImageAnimation;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::AnimImagesProperty(), &C::AnimImages, &C::AnimImages);
  Platform::UI::RegisterProperty(type, C::InitialFrontImageProperty(), &C::InitialFrontImage, &C::InitialFrontImage);
  Platform::UI::RegisterProperty(type, C::InitialBackImageProperty(), &C::InitialBackImage, &C::InitialBackImage);
}
