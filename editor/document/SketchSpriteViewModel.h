#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/document/SketchType.h"
#include "editor/document/TransformSpriteBase.h"

namespace Inkora {
class SketchBrush;
class SketchBrushInfo;
}  // namespace Inkora
namespace Platform::Storage {
class Stream;
}

namespace LumivaPro::Editor {

// A photo as a pencil drawing: an SVG sketch recoloured and laid over an empty layer by the
// engine's sketch brush, in one of six styles; the sixth has a background picture on a layer of
// its own directly above the bottom layer. Every repaint draws the record's current values on a
// fresh transparent picture, one waiting brush at a time. User-interface thread.
class SketchSpriteViewModel : public TransformSpriteBase {
 public:
  // The sixth style's background, under the content-delivery address.
  static constexpr const char* BackgroundPath = "/01710909153289978397.jpg?r1024x1024";

  SketchSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                        std::shared_ptr<IDrawingServices> drawingService);
  ~SketchSpriteViewModel() override;

  // Makes the factory create this kind for the three sketch resources.
  static void RegisterKind();

  Task ApplySettingsOnSprite(Resource) override { co_return; }
  void RenderSprite(Platform::UI::Point point) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  // An empty picture of "Size", or of the swap chain's source size without one.
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  // Adds the layer and draws the style the resource's additional information names exactly.
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  void Deactivate() override;
  // A copy of the last sketch drawn; an invalid-operation error before the first.
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;
  void SetBlendMode(const std::optional<std::string>& name) override;

  const std::shared_ptr<Inkora::SketchBrushInfo>& SketchBrushInfo() const { return sketchBrushInfo_; }
  const std::shared_ptr<Inkora::Layer>& PatternLayer() const { return patternLayer_; }

  bool IsColor() const { return isColor_; }
  void IsColor(bool value) { SetProperty(isColor_, value, "IsColor"); }
  float Horizontal() const { return horizontal_; }
  void Horizontal(float value);
  float Vertical() const { return vertical_; }
  void Vertical(float value);
  float Fade() const { return fade_; }
  void Fade(float value);
  float Line() const { return line_; }
  void Line(float value);
  float Dissolve() const { return dissolve_; }
  void Dissolve(float value);
  const Brush& LineColorBrush() const { return lineColorBrush_; }
  void LineColorBrush(Brush value);
  const Brush& BackgroundColorBrush() const { return backgroundColorBrush_; }
  void BackgroundColorBrush(Brush value);
  const std::optional<std::string>& PatternUrl() const { return patternUrl_; }
  void PatternUrl(std::optional<std::string> value);

  // Both layers' alpha from a 0…100 fade; nothing is drawn again.
  void SetFade(float fade);
  // Runs after each change of the record; a brush still waiting draws the new values instead.
  void AddBrush();
  // The pattern picture of `url` on the background layer, when there is one. The latest call wins.
  Task SetPattern(std::optional<std::string> url);

 private:
  Task CreateSketch(SketchType style);
  Task CreateSketchAsync(SketchType style);
  Task PrepareSketch();
  void Sketch2();
  void Sketch3();
  void Sketch4();
  void Sketch5();
  Task Sketch6();
  Task CreateRecentSketch();
  void SetSketchColor(const Brush& line, const Brush& background);
  void RemovePatternLayer();
  void OnSketchDrawn();

  std::shared_ptr<Lumiva::IO::VFile> sketchFile_;
  std::shared_ptr<Inkora::SketchBrushInfo> sketchBrushInfo_;
  // The record reads the SVG from it at every repaint, so it lives as long as the record.
  std::shared_ptr<Platform::Storage::Stream> sketchStream_;
  std::shared_ptr<Inkora::SketchBrush> waitingBrush_;
  std::shared_ptr<Inkora::Layer> patternLayer_;
  Image patternImage_;
  bool isColor_ = false;
  float horizontal_ = 0, vertical_ = 0, fade_ = 0, line_ = 0, dissolve_ = 0;
  Brush lineColorBrush_, backgroundColorBrush_;
  std::optional<std::string> patternUrl_;
  std::uint64_t patternRequest_ = 0;
  // The recents entry waits for the first finished drawing; one per sprite.
  bool recentWanted_ = false;
  bool recentMade_ = false;
};

}  // namespace LumivaPro::Editor
