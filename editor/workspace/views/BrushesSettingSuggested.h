#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UserControl.h"

namespace Inkor {
class UImage;
}
namespace Inkora {
class BitmapInfo;
class DrawEngine;
class DrawingContext;
class ImageBrushInfo;
class ImageNewBrush;
class Layer;
class SwapChainPanel;
class SwapChainPresenter;
class Touch;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
}
namespace Platform::UI {
class SolidColorBrush;
class SwapChainPanel;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// A sample stroke of the image-stamp brush drawn with the current brush settings on an engine of
// its own (context, engine, one layer, presenter), never the editor's. The pipeline is built on
// each load once the board has a size and released on unload.
class BrushesSettingSuggested : public Platform::UI::UserControl {
 public:
  static constexpr const char* Address = "ms-appx:///Views/BrushesSettingSuggested.xaml";
  // A board with more pixels than this draws its sample at half size each way.
  static constexpr float LargeBoardPixels = 4194304.0f;
  static constexpr float PresenterSide = 1024.0f;

  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Brush = std::shared_ptr<Platform::UI::SolidColorBrush>;
  using Touches = Platform::Runtime::ObservableCollection<std::shared_ptr<Inkora::Touch>>;

  static std::shared_ptr<BrushesSettingSuggested> Create();
  BrushesSettingSuggested();
  ~BrushesSettingSuggested() override;

  float BrushSize() const;
  void BrushSize(float value);
  float Opacity() const;
  void Opacity(float value);
  float Spacing() const;
  void Spacing(float value);
  float BrushAngle() const;
  void BrushAngle(float value);
  float SizeJitter() const;
  void SizeJitter(float value);
  float AngleJitter() const;
  void AngleJitter(float value);
  float Squish() const;
  void Squish(float value);
  float Scatter() const;
  void Scatter(float value);
  float HueJitter() const;
  void HueJitter(float value);
  Brush ColorBrush() const;
  void ColorBrush(Brush value);
  bool IsNeedHueJitterSlider() const;
  void IsNeedHueJitterSlider(bool value);
  File SelectedPen() const;
  void SelectedPen(File value);
  float SpacingCalculation() const;
  void SpacingCalculation(float value);

  static const Platform::UI::DependencyProperty& BrushSizeProperty();
  static const Platform::UI::DependencyProperty& OpacityProperty();
  static const Platform::UI::DependencyProperty& SpacingProperty();
  static const Platform::UI::DependencyProperty& BrushAngleProperty();
  static const Platform::UI::DependencyProperty& SizeJitterProperty();
  static const Platform::UI::DependencyProperty& AngleJitterProperty();
  static const Platform::UI::DependencyProperty& SquishProperty();
  static const Platform::UI::DependencyProperty& ScatterProperty();
  static const Platform::UI::DependencyProperty& HueJitterProperty();
  static const Platform::UI::DependencyProperty& ColorBrushProperty();
  static const Platform::UI::DependencyProperty& IsNeedHueJitterSliderProperty();
  static const Platform::UI::DependencyProperty& SelectedPenProperty();
  static const Platform::UI::DependencyProperty& SpacingCalculationProperty();

  // The board in view units, and the sample's divisor: 2 on a large board, else 1.
  static float MainSwapChainWidth();
  static float MainSwapChainHeight();
  static float Scale();

  // Raised at every redraw; the control's own handler loads a changed pen.
  Platform::Runtime::Event<> PenChanged;

  const std::shared_ptr<Inkora::ImageBrushInfo>& BrushInfo() const { return brushInfo_; }
  const std::shared_ptr<Touches>& TouchPoints() const { return touchPoints_; }
  const std::shared_ptr<Platform::UI::SwapChainPanel>& SwapChain() const { return swapChain_; }
  // The surface the sample is presented on.
  const std::shared_ptr<Inkora::SwapChainPanel>& FrameSurface() const { return frameSurface_; }
  const std::shared_ptr<Inkora::DrawEngine>& Engine() const { return suggestedEngine_; }
  const std::shared_ptr<Inkora::Layer>& SampleLayer() const { return suggestedLayer_; }
  const std::shared_ptr<Inkor::UImage>& PreviewImage() const { return previewUImage_; }
  bool IsDisposed() const { return isDisposed_; }
  // The latest pen load (on load or after a pen change); completes however it ends.
  const Platform::Threading::Task<void>& PenLoading() const { return penLoading_; }

  // Draws one sample with the loaded pen; nothing once unloaded.
  void DrawPreview();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnBrushSizeChanged();
  void OnSpacingChanged();
  void OnColorChanged();
  void Load();
  void InitPoints(float width, float height);
  void AddTexture();
  void Unload();
  void ReleasePipeline();
  static Platform::Threading::Task<void> Init(std::shared_ptr<BrushesSettingSuggested> self, std::uint64_t visit);
  static Platform::Threading::Task<void> LoadChangedPen(std::shared_ptr<BrushesSettingSuggested> self,
                                                        std::uint64_t visit);
  // The selected pen, loaded for `visit`; none, logged, when it fails or the visit ended first.
  static Platform::Threading::Task<std::shared_ptr<Inkor::UImage>> LoadPen(
      std::shared_ptr<BrushesSettingSuggested> self, std::uint64_t visit);

  std::shared_ptr<Inkor::UImage> previewUImage_;
  std::shared_ptr<Inkora::ImageBrushInfo> brushInfo_;
  std::shared_ptr<Inkor::UImage> emptyUImage_;
  std::shared_ptr<Inkora::SwapChainPresenter> swpPresenter_;
  std::shared_ptr<Inkora::BitmapInfo> imgInfo_;
  std::shared_ptr<Inkora::ImageNewBrush> suggestedBrush_;
  std::shared_ptr<Inkora::DrawingContext> suggestedDrawingContext_;
  std::shared_ptr<Inkora::DrawEngine> suggestedEngine_;
  std::shared_ptr<Inkora::Layer> suggestedLayer_;
  bool isDisposed_ = false;
  std::shared_ptr<Touches> touchPoints_;
  std::shared_ptr<Platform::UI::SwapChainPanel> swapChain_;
  std::shared_ptr<Inkora::SwapChainPanel> frameSurface_;

  // Each load starts a visit; work of an earlier visit that finishes late changes nothing.
  std::uint64_t visit_ = 0;
  bool attached_ = false;
  bool penLoadRunning_ = false;
  Platform::Runtime::EventToken penChanged_{};
  Platform::Threading::Task<void> penLoading_ = Platform::Threading::TaskFactory::CompletedTask();
};

}  // namespace LumivaPro::Views
