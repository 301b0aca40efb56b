/*
 * Turns a percentage of the canvas's area into an output size and passes it on through the
 * DownloadImage event. Init stores the canvas size and picks the start share; from then on slider
 * changes set the size. Both go through CalculateSize, which fills pxWidth_ and pxHeight_, and
 * Download sends those two fields. The slider and button are listened to only while the view is
 * loaded.
 */
#include "pages/Views/ShareDounload/DownloadImageView.h"

#include <cmath>
#include <string>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ShareDounload {

using namespace Platform::UI;

namespace {
// The pixel count a start size holds: 2048 × 2048.
constexpr float kDownloadStartArea = 4194304.0f;
}  // namespace

std::shared_ptr<DownloadImageView> DownloadImageView::Create() {
  auto view = std::make_shared<DownloadImageView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ShareDounload/DownloadImageView.xaml");
  view->imageQuality_ = XamlReader::GetPart<Slider>(*view, "ImageQuality");
  view->imageSize_ = XamlReader::GetPart<TextBlock>(*view, "ImageSize");
  view->imageDownload_ = XamlReader::GetPart<Button>(*view, "ImageDownload");
  return view;
}

void DownloadImageView::Init(Editor::CanvasSize size) {
  _canvasSize = size;
  const float area = size.Width * size.Height;
  if (area > kDownloadStartArea) {
    // A 3000 × 3000 canvas has 9,000,000 pixels, so start is about 46.6: the slider gets 46, while
    // the exact share gives sides of about 2048.
    const float start = kDownloadStartArea * 100.0f / area;
    // Setting the slider reports the truncated value first; the exact start share comes last.
    if (imageQuality_) imageQuality_->Value(std::trunc(start));
    CalculateSize(start);
  } else {
    if (imageQuality_) imageQuality_->Value(100);
    CalculateSize(100);
  }
}

void DownloadImageView::CalculateSize(float value) {
  // The percentage is of the area, so each side scales by its square root: 25 halves both, and
  // 4000 × 3000 becomes 2000 × 1500.
  pxHeight_ = std::sqrt(value / 100.0f) * _canvasSize.Height;
  // The width follows from the height to keep the canvas's proportions. The division needs a
  // height other than 0.
  pxWidth_ = _canvasSize.Width / _canvasSize.Height * pxHeight_;
  // The label cuts off the fraction, while the fields keep it for Download.
  if (imageSize_)
    imageSize_->Text(std::to_string(static_cast<long long>(pxWidth_)) + " x " +
                     std::to_string(static_cast<long long>(pxHeight_)));
}

void DownloadImageView::Download() {
  if (!DownloadImage.HasHandlers()) return;
  const float percent = imageQuality_ ? static_cast<float>(imageQuality_->Value()) : 0.0f;
  DownloadImage(shared_from_this(), QualityArgs(_canvasSize, Editor::CanvasSize(pxWidth_, pxHeight_), percent));
}

void DownloadImageView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // The two methods below use the slider and the button without checking them, so a view lacking
  // either part never attaches.
  if (!imageQuality_ || !imageDownload_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    DownloadImageView_Loaded();
  else
    DownloadImageView_Unloaded();
}

void DownloadImageView::DownloadImageView_Loaded() {
  std::weak_ptr<DownloadImageView> weak = std::static_pointer_cast<DownloadImageView>(shared_from_this());
  valueChanged_ = imageQuality_->ValueChanged.add([weak](const auto&, const RangeBaseValueChangedEventArgs& args) {
    if (auto self = weak.lock()) self->ImageQuality_ValueChanged(args);
  });
  click_ = imageDownload_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Download();
  });
}

void DownloadImageView::DownloadImageView_Unloaded() {
  imageQuality_->ValueChanged.remove(valueChanged_);
  imageDownload_->Click.remove(click_);
}

void DownloadImageView::ImageQuality_ValueChanged(const RangeBaseValueChangedEventArgs& args) {
  CalculateSize(static_cast<float>(args.NewValue()));
}

}  // namespace LumivaPro::Views::ShareDounload

// Instances made through the type registration also come from Create, so they have their parts
// looked up.
PLATFORM_TYPE(LumivaPro::Views::ShareDounload::DownloadImageView) {
  using V = LumivaPro::Views::ShareDounload::DownloadImageView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
}
