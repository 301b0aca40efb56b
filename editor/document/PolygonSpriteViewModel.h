#pragma once

#include <cstdint>
#include <memory>

#include "editor/document/TransformSpriteBase.h"

namespace Inkora {
class EffectBrushInfo;
class PolygonTest;
}  // namespace Inkora

namespace LumivaPro::Editor {

// The photo as a low-poly picture: the engine's low-poly brush runs the packaged graph
// "GraphPolygon.json" over the photo with one kernel parameter, the vertex density, and fills
// and outlines the triangles it answers. One brush per sprite, over one record that every
// setting writes; a change queues the brush only when it is not already waiting, and the waiting
// brush draws the record as it is then.
class PolygonSpriteViewModel : public StaticSpriteViewModel {
 public:
  static constexpr const char* GraphFile = "GraphPolygon.json";
  // Photos above this many pixels are halved before the graph runs.
  static constexpr double LargestWholePhoto = 4194304.0;

  PolygonSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                         std::shared_ptr<IDrawingServices> drawingService);

  static void RegisterKind();

  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  // Fails when the graph cannot be read or a large photo cannot be reduced.
  Task AdjustAndAddDxLayer() override;
  // The fill colour, its own alpha included.
  void SetColor(const Brush& brush) override;
  // The sprite's view has loaded: the first drawing.
  void OnLoaded() override { AddBrush(); }

  // Queues the low-poly brush on the layer unless it is waiting there already.
  void AddBrush();

  // The settings take effect once the record exists (from AdjustAndAddDxLayer on).
  float Density() const { return polygonDensity_; }
  void Density(float value);
  float Thickness() const { return thickness_; }
  void Thickness(float value);
  // Percentages; values outside 0…100 count as the nearer end.
  float StrokeOpacity() const { return strokeOpacity_; }
  void StrokeOpacity(float value);
  float FillOpacity() const { return fillOpacity_; }
  void FillOpacity(float value);
  const Brush& StrokeColor() const { return strokeColor_; }
  void StrokeColor(Brush value);

  // The graph's kernel value: 30 − Density.
  std::int32_t KernelDensity() const { return density_; }
  const std::shared_ptr<Inkora::EffectBrushInfo>& BrushInfo() const { return polygonBrushInfo_; }

 private:
  void CreateArray();
  void SetDefault();
  void SetDensity(float density);

  std::shared_ptr<Inkora::PolygonTest> polygonBrush_;
  std::shared_ptr<Inkora::EffectBrushInfo> polygonBrushInfo_;
  Image sourceImage_;
  // What the record reads, kept alive while it does.
  Image workImage_;
  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::int32_t density_ = 0;
  float polygonDensity_ = 0, thickness_ = 0, strokeOpacity_ = 0, fillOpacity_ = 0;
  Brush strokeColor_;
};

}  // namespace LumivaPro::Editor
