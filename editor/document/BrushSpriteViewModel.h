#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/TransformSpriteBase.h"
#include "engine/core/EngineTypes.h"
#include "platform/graphics/Color.h"

namespace Inkora {
class ImageBrushInfo;
class ImageNewBrush;
class Touch;
}  // namespace Inkora
namespace LumivaPro::Network {
class Stamp;
}

namespace LumivaPro::Editor {

// The free-hand painting layer: pointer samples become stamps of the chosen pen, painted by the
// engine's image brush into a stroke layer of the sprite's own directly above its base layer. The
// stroke history lives in the brush record; the sprite only steps it. User-interface thread.
class BrushSpriteViewModel : public StaticSpriteViewModel {
 public:
  BrushSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                       std::shared_ptr<IDrawingServices> drawingService);
  ~BrushSpriteViewModel() override;

  // Makes the factory create this kind for brush resources.
  static void RegisterKind();

  // ---- stroke input (the pointer position in the sprite's view units) ----
  void DrawBrushesPress(Platform::UI::Point point);
  // Pointer moved; `isInContact` tells whether it touches. Leaving the sprite discards the stroke.
  void ProcessDrawing(bool isInContact);
  void DrawBrushesMove(Platform::UI::Point point);
  // Over the sprite the stroke is committed once the engine has drawn it; elsewhere discarded.
  void DrawBrushesRelease();
  void StartDrawing();
  void EndDrawing();
  void ReCreateBrush();
  // Takes the stroke in progress out of the stroke layer.
  void ClearDrawing();

  // ---- history ----
  void Undo();
  void Redo();
  void Reset();

  // ---- pens and settings ----
  Task ApplySettingsOnSprite(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  void SetBrushHueJitter(float value);
  void SetBrushScatter(float value);
  void SetBrushSquish(float value);
  void SetBrushAngleJitter(float value);
  void SetBrushSizeJitter(float value);
  void SetBrushAngle(float value);
  void SetBrushAutoOrient(bool value);
  void SetBrushSpacing(float value);
  // The record's stamp size from a 0…100 slider: a quarter of the board's shorter side at 100.
  void SetBrushSize(float size);
  void SetOpacity(float value) override;
  void SetBlendMode(const std::optional<std::string>& name) override;
  void SetColor(const Brush& brush) override;
  // 2 on swap chains above 2048 × 2048 pixels, whose strokes are held at half resolution.
  std::int32_t ResizingScale() const;

  // ---- base overrides ----
  void SetDxPosition() override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  bool HandleSizeCalculatedResult() override { return drawLayer_ != nullptr; }
  void SetDxSizes(CanvasSize size) override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  // The stamp set-up of a press; the file is not read.
  Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file) override;
  // None while there is no stroke layer.
  std::shared_ptr<Platform::Imaging::WriteableBitmap> CreateIcon() override;

  // ---- properties ----
  const std::shared_ptr<Inkora::ImageBrushInfo>& ImageBrushInfo() const { return imageBrushInfo_; }
  const std::shared_ptr<Inkora::Layer>& DrawLayer() const { return drawLayer_; }
  // The textures of the current pen, in load order.
  const std::vector<Image>& Textures() const { return uImageList_; }
  bool IsDrawing() const { return imageBrush_ != nullptr; }
  std::int32_t BrushMode() const { return brushMode_; }
  float SpacingCalculation() const { return spacingCalculation_; }
  void SpacingCalculation(float value) { SetProperty(spacingCalculation_, value, "SpacingCalculation"); }
  const std::shared_ptr<Lumiva::IO::VFile>& SelectedBrushVFile() const { return selectedBrushVFile_; }
  void SelectedBrushVFile(std::shared_ptr<Lumiva::IO::VFile> value) {
    SetProperty(selectedBrushVFile_, std::move(value), "SelectedBrushVFile");
  }
  // The pen colour last applied.
  Platform::Graphics::Color PenColor() const { return penColor_; }
  bool AutoOrient() const { return autoOrient_; }
  void AutoOrient(bool value);
  float BrushSize() const { return brushSize_; }
  void BrushSize(float value);
  float BrushAngle() const { return brushAngle_; }
  void BrushAngle(float value);
  float SizeJitter() const { return sizeJitter_; }
  void SizeJitter(float value);
  float AngleJitter() const { return angleJitter_; }
  void AngleJitter(float value);
  float HueJitter() const { return hueJitter_; }
  void HueJitter(float value);
  float Squish() const { return squish_; }
  void Squish(float value);
  float Scatter() const { return scatter_; }
  void Scatter(float value);
  float Spacing() const { return spacingBrush_; }
  void Spacing(float value);

 private:
  using Stamp = std::shared_ptr<LumivaPro::Network::Stamp>;

  std::shared_ptr<Inkora::Touch> SampleAt(Platform::UI::Point point, float width, float height) const;
  void DrawLayers();
  void StampSetUp();
  void ClearPen();
  void SpriteSettingsUpdate(const LumivaPro::Network::Stamp& stamp);
  Task DrawingPen(Stamp stamp, std::uint64_t request);
  Task DottedPen(Stamp stamp, std::uint64_t request);
  Task ArtisticPen(Stamp stamp, std::uint64_t request);
  Task ArtisticTextures(Stamp stamp, std::uint64_t request);
  Task NamedPen(Stamp stamp, std::uint64_t request);
  // A packaged brush texture by file name; none for a name that leaves the brush folder.
  Platform::Threading::Task<Image> PackagedTexture(std::string name);
  // Whether a pen load begun as `request` may still change the sprite.
  bool IsCurrent(std::uint64_t request) const { return request == penRequest_ && !IsDisposed(); }
  void StepHistory(bool undo);

  std::shared_ptr<Inkora::Layer> drawLayer_;
  Image drawLayerImage_;
  std::shared_ptr<Inkora::ImageNewBrush> imageBrush_;
  std::vector<Image> uImageList_;
  std::optional<Inkora::BlendModes> layerBlendMode_;
  std::int32_t brushMode_ = 0;
  float spacingCalculation_ = 0.05F;
  std::int32_t touchCount_ = 0;
  std::map<std::string, std::vector<Image>> artisticItems_;
  std::shared_ptr<Inkora::ImageBrushInfo> imageBrushInfo_;
  std::shared_ptr<Lumiva::IO::VFile> selectedBrushVFile_;
  bool autoOrient_ = false;
  float brushSize_ = 0, brushAngle_ = 0, sizeJitter_ = 0, angleJitter_ = 0, hueJitter_ = 0, squish_ = 0;
  float scatter_ = 0, spacingBrush_ = 0;
  Platform::Graphics::Color penColor_;
  // Each pen choice; a load that finds a later one has begun drops what it loaded.
  std::uint64_t penRequest_ = 0;
};

}  // namespace LumivaPro::Editor
