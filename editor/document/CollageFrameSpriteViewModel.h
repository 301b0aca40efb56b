#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/CellCoverFit.h"
#include "editor/document/LatestRequest.h"
#include "editor/document/TransformSpriteBase.h"

namespace Inkora {
class CollageBrushInfo;
class CollageEffectBrush;
}  // namespace Inkora
namespace Platform::UI {
class PathGeometry;
}

namespace LumivaPro::Editor {

// One cell of a collage: a photo shown through the cell's outline (a point list or a text in the
// collage path language), covering the outline's box, panned, zoomed, flipped and adjusted inside
// it. DxLayer holds the photo unseen (Alpha 0); the cell layer, its companion, holds a blank
// picture of the photo's size and one brush that draws the photo cut to the outline. Lengths: S
// is the swap chain's pixel size (Sw × Sh), A the fitted board in view units, k the canvas scale.
class CollageFrameSpriteViewModel : public TransformSpriteBase {
 public:
  using Geometry = std::shared_ptr<Platform::UI::PathGeometry>;

  CollageFrameSpriteViewModel(Editor::ToolType toolType,
                              std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                              std::shared_ptr<IDrawingServices> drawingService);
  ~CollageFrameSpriteViewModel() override;

  // Makes the factory create this kind for collage cells.
  static void RegisterKind();

  // ---- overrides, in slot order ----
  bool IsDeletable() const override { return false; }
  using TransformSpriteBase::RenderSprite;
  // Only the translation: into DxLayer, and into the cell layer on the first render alone.
  void RenderSprite(Platform::UI::Point point) override;
  void CalculateSizesAndPositions(double scaleX, double scaleY) override;
  void SetInitialSize(float, float) override {}
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  // "Stretch", "Blur", "Size", "Zoom", "Center" and "Position", in that order, each when present.
  // A placement text with too few numbers is skipped and logged.
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  // A new photo, read and decoded off this thread, refitted to the cell; no file or a failed load
  // changes nothing and is logged; of overlapping calls the latest wins. Shows the loading
  // indicator until it ends.
  Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file) override;
  // The record's scales become (1 + zoom ÷ 100) × the base scales, and the cell is drawn again.
  void SetZoom(float zoom) override;
  // The photo cut by the outline, unplaced; the same picture is given again while neither changed.
  std::shared_ptr<Platform::Imaging::WriteableBitmap> CreateIcon() override;

  // ---- the cell ----
  // The outline text scaled to the photo in the engine's path syntax: split at single blanks,
  // "E" → "Z", "C2" → "C", a finite number followed by one a point scaled by (width, height) and
  // widening the outline's bounds; every item followed by one blank, numbers in their shortest
  // invariant form.
  std::string ScaleSvg(std::string_view path, float width, float height);
  // Fits a photo of width × height pixels to cover the outline's box.
  void SetScale(float width, float height);
  // Replaces the cell layer's brushes by one new brush over the record, ended at once.
  void AddBrush();
  // Pans the photo by (dx, dy) view units; nothing before the cell has its record.
  void SetCollageTranslation(float dx, float dy);
  void HorizontalFlip();
  void VerticalFlip();

  // The outline in view units, the board's centre as the origin.
  const Geometry& FramePath() const { return framePath_; }
  void FramePath(Geometry value);

  // ---- what the cell holds, for the views and tests ----
  const std::shared_ptr<Inkora::CollageBrushInfo>& CollageBrushInfo() const { return info_; }
  const std::shared_ptr<Inkora::Layer>& CellLayer() const { return cellLayer_; }
  float BaseScaleX() const { return scaleX_; }
  float BaseScaleY() const { return scaleY_; }

 protected:
  std::shared_ptr<Inkora::AdjustInfo> AdjustedRecord() const override;

 private:
  struct Bounds {
    float maxX, maxY, minX, minY;
  };

  std::shared_ptr<Inkora::CollageEffectBrush> InitBrush();
  void CreateBrushFromSvgPoints();
  void CreateBrushFromSvgPath();
  // The outline given to a new brush over the record, as touches or as scaled path data.
  void GiveOutline(Inkora::CollageEffectBrush& brush, float pixelWidth, float pixelHeight);
  void AddCellBrush(const std::shared_ptr<Inkora::CollageEffectBrush>& brush);
  // The cell layer's blank picture of width × height pixels, kept while it has that size.
  void GiveCellTexture(float width, float height);
  void WidenBounds(std::string_view path, float width, float height, std::string* scaled);
  // The outline's box in unit coordinates: the points', or the text's pairs (widened by ScaleSvg,
  // or scanned here before it first ran).
  std::optional<CellBox> OutlineBox();
  Geometry OutlineGeometry() const;
  bool HasPointList() const;
  void ApplySize(const std::string& text);
  void ApplyCenter(const std::string& text, const Resource& resource);
  void ApplyPosition(const std::string& text);

  std::shared_ptr<Inkora::CollageBrushInfo> info_;
  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::shared_ptr<Inkora::Layer> cellLayer_;
  Image cellTexture_;
  bool isPath_ = true;
  Geometry framePath_;
  float translationX_ = 0, translationY_ = 0;
  float scaleX_ = 1.0F, scaleY_ = 1.0F;
  Image uImage_;
  Bounds bounds_;
  LatestRequest imageLoads_;
  // The last icon and what it was made from.
  struct Icon;
  std::unique_ptr<Icon> icon_;
};

}  // namespace LumivaPro::Editor
