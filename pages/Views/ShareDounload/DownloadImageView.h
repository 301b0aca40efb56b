#pragma once

#include <memory>

#include "editor/document/CanvasSize.h"
#include "pages/Views/ShareDounload/QualityArgs.h"
#include "platform/runtime/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/text/TextBlock.h"

namespace LumivaPro::Views::ShareDounload {

// The save-as panel: a quality slider picks the share of the canvas's area to save, the panel
// shows the resulting pixel size and hands it to the page when the download button is pressed.
class DownloadImageView : public Platform::UI::UserControl {
 public:
  using DownloadImageEvent =
      Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const QualityArgs&>;

  static std::shared_ptr<DownloadImageView> Create();

  // Sets the source size and the slider's start position: the share that holds 2048 × 2048
  // pixels for a larger canvas, else 100.
  void Init(Editor::CanvasSize size);

  float PxWidth() const noexcept { return pxWidth_; }
  void PxWidth(float value) noexcept { pxWidth_ = value; }
  float PxHeight() const noexcept { return pxHeight_; }
  void PxHeight(float value) noexcept { pxHeight_ = value; }

  DownloadImageEvent DownloadImage;

  const std::shared_ptr<Platform::UI::Slider>& ImageQuality() const noexcept { return imageQuality_; }
  const std::shared_ptr<Platform::UI::TextBlock>& ImageSize() const noexcept { return imageSize_; }
  const std::shared_ptr<Platform::UI::Button>& ImageDownload() const noexcept { return imageDownload_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void DownloadImageView_Loaded();
  void DownloadImageView_Unloaded();
  void ImageQuality_ValueChanged(const Platform::UI::RangeBaseValueChangedEventArgs& args);
  void CalculateSize(float value);
  void Download();

  // A 1 × 1 placeholder until Init.
  Editor::CanvasSize _canvasSize{1, 1};
  float pxWidth_ = 0;
  float pxHeight_ = 0;
  std::shared_ptr<Platform::UI::Slider> imageQuality_;
  std::shared_ptr<Platform::UI::TextBlock> imageSize_;
  std::shared_ptr<Platform::UI::Button> imageDownload_;
  Platform::Runtime::EventToken valueChanged_{}, click_{};
  bool attached_ = false;
};

}  // namespace LumivaPro::Views::ShareDounload
