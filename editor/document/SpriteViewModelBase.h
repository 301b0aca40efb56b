#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/CanvasSize.h"
#include "editor/document/LayerBlocks.h"
#include "editor/document/LayerItemModel.h"
#include "editor/document/Modes.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SettingsGroup.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Point.h"
#include "shell/ToolType.h"
#include "shell/ViewModelBase.h"

namespace Inkora {
class AdjustInfo;
class Brush;
class Layer;
class XUImage;
}  // namespace Inkora
namespace Inkor {
class UImage;
}
namespace Platform::UI {
class SolidColorBrush;
}

namespace LumivaPro::Editor {

class IDrawingServices;
class IImageConverter;

// One picture layer as the editor sees it: geometry in view units and adjustment values, kept in
// step with its engine layer. Lengths divide by the canvas scale S (CanvasValues) on their way to
// the layer. Every member runs on the user-interface thread.
class SpriteViewModelBase : public Lumiva::ViewModelBase {
 public:
  using Resource = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;
  using Task = Platform::Threading::Task<>;
  using Image = std::shared_ptr<Inkor::UImage>;
  using Brush = std::shared_ptr<Platform::UI::SolidColorBrush>;
  using PointList = std::shared_ptr<Platform::Runtime::ObservableCollection<Platform::UI::Point>>;

  SpriteViewModelBase(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                      std::shared_ptr<IDrawingServices> drawingService);
  ~SpriteViewModelBase() override;

  // ---- set-up and tear-down ----
  // Makes the layer, its first picture and its row, applies the resource's values. A failure at
  // any step leaves nothing behind: the layer leaves the engine, its texture is unloaded and the
  // kind's extra resources are released before the error reaches the caller.
  Task SetupSprite(Resource resource);
  Task InitDrawingContext(Resource resource);
  // Takes the sprite's layers, companions included, out of the engine and releases the kind's
  // resources. IsDisposed then tells a load or an eraser that ends later to change nothing.
  void Dispose();
  bool IsDisposed() const { return isDisposed_; }
  // Raised once by Dispose, after the layers have left: work that waits on the sprite's layer
  // stops waiting.
  Platform::Runtime::Event<>& Disposed() { return disposed_; }
  void DisposeDxLayerAndRemoveFromEngine(const std::shared_ptr<Inkora::Layer>& layer);

  // ---- the sprite's engine layers ----
  // Layers shown directly above DxLayer that move with it as one block, bottom first; by default
  // those AddCompanionLayer put there.
  virtual std::vector<std::shared_ptr<Inkora::Layer>> CompanionLayers() const { return companionLayers_; }
  // DxLayer, then its companions: what the document counts, moves and removes as one.
  LayerBlocks::Block LayerBlock() const;

  // ---- overridable operations, in slot order ----
  virtual bool IsDeletable() const { return true; }
  virtual float MinSpriteSize() const { return minSpriteSize_; }
  virtual void MinSpriteSize(float value) { SetProperty(minSpriteSize_, value, "MinSpriteSize"); }
  virtual float PixelWidth() const { return pixelWidth_; }
  virtual float PixelHeight() const { return pixelHeight_; }
  virtual bool IsWidthLarge() const { return pixelWidth_ > initialPixelWidth_; }
  virtual bool IsHeightLarge() const { return pixelHeight_ > initialPixelHeight_; }
  virtual bool HasChanges() const { return hasChanges_; }
  virtual void HasChanges(bool value) { SetProperty(hasChanges_, value, "HasChanges"); }
  virtual void SetPxWidthFromSpriteDimension(float pixels);
  virtual void SetPxHeightFromSpriteDimension(float pixels);
  virtual Task ApplySettingsOnSprite(Resource resource);
  virtual void CalculatePositions(CanvasSize current, CanvasSize oldSwapChain, CanvasSize oldCanvas,
                                  CanvasSize newCanvas, CanvasSize newCanvasPixels);
  virtual void RenderSprite(Platform::UI::Point point);
  virtual void CalculateSizesAndPositions(double scaleX, double scaleY);
  virtual void SetDxPosition() {}
  virtual void SetInitialSize(float pixelWidth, float pixelHeight);
  virtual void DisposeAdditionalResources() {}
  virtual bool HandleSizeCalculatedResult() { return true; }
  virtual void SetUwpSizes(CanvasSize size);
  virtual void SetDxSizes(CanvasSize size);
  virtual CanvasSize CalculateUwpSizes(CanvasSize oldSize, CanvasSize newPixelSize);
  virtual Task CreateLayerItemModelAsync(Resource resource) = 0;
  virtual Task ApplyInitialSettings(Resource resource) = 0;
  virtual Platform::Threading::Task<Image> GenerateTexture(Resource resource) = 0;
  virtual Task AdjustAndAddDxLayer() = 0;
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual std::shared_ptr<Inkora::Layer> GetEraseableLayer() { return dxLayer_; }
  virtual Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage();
  virtual bool PersonInvertMode() const { return personInvertMode_; }
  // The file's picture becomes the texture and the row's banner; no file or a failed load
  // changes neither. Read and decoded on the thread pool, applied here.
  virtual Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file);
  virtual void SetOpacity(float value);
  virtual void SetHue(float value);
  // Fails with an argument error for a name that is no blend mode; the layer keeps its mode.
  virtual void SetBlendMode(const std::optional<std::string>& name);
  virtual void SetHighlights(float value);
  virtual void SetBlur(float value);
  virtual void SetContrast(float value);
  virtual void SetSaturation(float value);
  virtual void SetColorize(float value);
  virtual void SetShadow(float value);
  virtual void SetBrightness(float value);
  virtual void SetTemperature(float value);
  virtual void SetZoom(float zoom);
  virtual void SetTint(float value);
  virtual void SetSharpen(float value);
  virtual void SetBw(bool value);
  // A brush of the platform's transparent colour (#00FFFFFF) changes nothing.
  virtual void SetColor(const Brush& brush);
  virtual std::shared_ptr<Platform::Imaging::WriteableBitmap> CreateIcon();

  // ---- geometry (view units) ----
  float Width() const { return width_; }
  void Width(float value);
  float Height() const { return height_; }
  void Height(float value);
  double CanvasLeft() const { return canvasLeft_; }
  // An offset from the board's centre until the sprite's frame view has loaded, absolute after.
  void CanvasLeft(double value) { SetProperty(canvasLeft_, value, "CanvasLeft"); }
  double CanvasTop() const { return canvasTop_; }
  void CanvasTop(double value) { SetProperty(canvasTop_, value, "CanvasTop"); }
  float Rotation() const { return rotation_; }
  void Rotation(float value) { SetProperty(rotation_, value, "Rotation"); }
  float ScaleX() const { return scaleX_; }
  void ScaleX(float value) { SetProperty(scaleX_, value, "ScaleX"); }
  float ScaleY() const { return scaleY_; }
  void ScaleY(float value) { SetProperty(scaleY_, value, "ScaleY"); }
  float SkewX() const { return skewX_; }
  float SkewY() const { return skewY_; }
  void PixelWidth(float value);
  void PixelHeight(float value);
  float InitialPixelWidth() const { return initialPixelWidth_; }
  float InitialPixelHeight() const { return initialPixelHeight_; }
  float MaxSpriteSize() const { return maxSpriteSize_; }
  void MaxSpriteSize(float value) { SetProperty(maxSpriteSize_, value, "MaxSpriteSize"); }
  float WidthSetting() const { return widthSetting_; }
  void WidthSetting(float value) { widthSetting_ = value; }
  float HeightSetting() const { return heightSetting_; }
  void HeightSetting(float value) { heightSetting_ = value; }
  bool IsSpriteDimensionLocked() const { return isSpriteDimensionLocked_; }
  void IsSpriteDimensionLocked(bool value) { SetProperty(isSpriteDimensionLocked_, value, "IsSpriteDimensionLocked"); }
  // The extremes of the four corners turned by Rotation about the centre.
  double MostLeft() const;
  double MostRight() const;
  double MostTop() const;
  double MostBottom() const;
  // Stretches to `size` (engine pixels): "Uniform", "UniformToFill" and "Fill" exactly; any other
  // name keeps the layer's size and ignores the scale.
  void SetSize(CanvasSize size, const std::string& stretch, float scale);
  void CalculateSizes(CanvasSize oldCanvasActual, CanvasSize newCanvasPixels);
  void RenderSprite(Platform::UI::Point point, const std::shared_ptr<Inkora::Layer>& layer);
  // Only the translation, into the given layer; a null layer is skipped.
  void CollageRenderSprite(Platform::UI::Point point, const std::shared_ptr<Inkora::Layer>& layer);
  void CollageRenderSprite(Platform::UI::Point point) { CollageRenderSprite(point, dxLayer_); }
  void SetRotate(float value) { Rotate(value); }
  // The sprite's place in the picture from the bottom, counted in blocks (LayerBlocks); −1 when
  // its layer is not in the engine.
  std::int32_t GetDxLayerIndexOnEngine() const;
  // Moves the sprite's block to place `index` from the bottom (from the top for the reverse form).
  // The index is checked against the places without the sprite first: a refused move leaves it
  // where it was.
  void ReorderDxLayers(std::int32_t index);
  void ReorderDxLayersReverse(std::int32_t index);
  void FlipHorizontal();
  void FlipVertical();
  // The layer's texture pixel under the point, fractions dropped.
  bool IsTransparent(Platform::UI::Point point) const;
  // Where the sprite's frame sits in the swap chain's grid; the frame writes it every displayed
  // frame, and re-rendering the layer there puts it under the frame.
  Platform::UI::Point RelativePositionToSwapChain() const { return relativePositionToSwapChain_; }
  void RelativePositionToSwapChain(Platform::UI::Point value) {
    SetProperty(relativePositionToSwapChain_, value, "RelativePositionToSwapChain");
  }
  // Corner handles and the centre in the group frame's unturned coordinates, kept by the frames
  // and the group's updates; plain stores.
  Platform::UI::Point TopLeftPoint() const { return topLeftPoint_; }
  void TopLeftPoint(Platform::UI::Point value) { topLeftPoint_ = value; }
  Platform::UI::Point TopRightPoint() const { return topRightPoint_; }
  void TopRightPoint(Platform::UI::Point value) { topRightPoint_ = value; }
  Platform::UI::Point LeftBottomPoint() const { return leftBottomPoint_; }
  void LeftBottomPoint(Platform::UI::Point value) { leftBottomPoint_ = value; }
  Platform::UI::Point RightBottomPoint() const { return rightBottomPoint_; }
  void RightBottomPoint(Platform::UI::Point value) { rightBottomPoint_ = value; }
  Platform::UI::Point MiddlePoint() const { return middlePoint_; }
  void MiddlePoint(Platform::UI::Point value) { middlePoint_ = value; }

  // ---- state ----
  bool IsEnabled() const { return isEnabled_; }
  void IsEnabled(bool value) { SetProperty(isEnabled_, value, "IsEnabled"); }
  bool IsNotCanvas() const { return isNotCanvas_; }
  void IsNotCanvas(bool value) { SetProperty(isNotCanvas_, value, "IsNotCanvas"); }
  Editor::ToolType SpriteType() const { return spriteType_; }
  // SpriteType while no tool was chosen for it.
  Editor::ToolType ToolToSelect() const { return toolToSelect_.value_or(spriteType_); }
  void ToolToSelect(std::optional<Editor::ToolType> value) { toolToSelect_ = value; }
  Modes Mode() const { return mode_; }
  void Mode(Modes value) { SetProperty(mode_, value, "Mode"); }
  const Resource& ResourceContext() const { return resourceContext_; }
  void ResourceContext(Resource value) { SetProperty(resourceContext_, std::move(value), "ResourceContext"); }
  Platform::Security::Guid GroupId() const;
  const std::shared_ptr<Inkora::Layer>& DxLayer() const { return dxLayer_; }
  const std::shared_ptr<Editor::LayerItemModel>& LayerItemModel() const { return layerItemModel_; }
  void LayerItemModel(std::shared_ptr<Editor::LayerItemModel> value) {
    SetProperty(layerItemModel_, std::move(value), "LayerItemModel");
  }
  // The row's banner for a file: the drawing service's icon of it, or a 1 × 1 bitmap when there is
  // no file or the icon cannot be made. Never fails.
  Platform::Threading::Task<std::shared_ptr<Platform::Imaging::WriteableBitmap>> CreateModelIcon(
      std::shared_ptr<Lumiva::IO::VFile> file);
  const std::shared_ptr<IDrawingServices>& DrawingService() const { return drawingService_; }
  IImageConverter& ImageConverter() const;
  const std::shared_ptr<SettingsGroup>& CurrentSettingsGroup() const { return currentSettingsGroup_; }
  void CurrentSettingsGroup(std::shared_ptr<SettingsGroup> value) {
    SetProperty(currentSettingsGroup_, std::move(value), "CurrentSettingsGroup");
  }
  const std::shared_ptr<Platform::Runtime::Object>& SettingsModel() const { return settingsModel_; }
  void SettingsModel(std::shared_ptr<Platform::Runtime::Object> value) { settingsModel_ = std::move(value); }
  // The picture the layer shows; kept alive while the layer uses it, since the engine holds it
  // only weakly and could not load it again otherwise.
  const Image& TextureImage() const { return textureImage_; }
  void UpdateBanner();
  // A resource whose file replaces the sprite's picture (SetImage, started here, not awaited).
  const Resource& ResourceContextImage() const { return resourceContextImage_; }
  void ResourceContextImage(Resource value);

  // ---- pointer, crop and editing state ----
  bool IsPointerOnSprite() const { return isPointerOnSprite_; }
  void IsPointerOnSprite(bool value) { isPointerOnSprite_ = value; }
  // The pointer in the sprite's view coordinates, kept by the sprite's view; tools read it.
  Platform::UI::Point MouseCurrentPointOnThis() const { return mouseCurrentPointOnThis_; }
  void MouseCurrentPointOnThis(Platform::UI::Point value) {
    SetProperty(mouseCurrentPointOnThis_, value, "MouseCurrentPointOnThis");
  }
  bool IsAdvancedContent() const { return isAdvancedContent_; }
  void IsAdvancedContent(bool value) { SetProperty(isAdvancedContent_, value, "IsAdvancedContent"); }
  bool IsCropeMode() const { return isCropeMode_; }
  void IsCropeMode(bool value) { SetProperty(isCropeMode_, value, "IsCropeMode"); }
  bool IsFirstTimeCropMode() const { return isFirstTimeCropMode_; }
  void IsFirstTimeCropMode(bool value) { isFirstTimeCropMode_ = value; }
  // Set once the sprite's frame has turned CanvasLeft and CanvasTop from an offset from the
  // board's centre into absolute values; a frame loaded again leaves them.
  bool IsPlaced() const { return isPlaced_; }
  void IsPlaced(bool value) { isPlaced_ = value; }
  // The settings groups a settings-based sprite shows are those tagged with this name.
  const std::string& SelectedResourceName() const { return selectedResourceName_; }
  void SelectedResourceName(std::string value) { selectedResourceName_ = std::move(value); }
  bool IsSettingsBasedResource() const { return isSettingsBasedResource_; }
  void IsSettingsBasedResource(bool value) { isSettingsBasedResource_ = value; }
  // The erasable layer's picture from before the first eraser: apply drops it, cancel restores it.
  const std::shared_ptr<Inkora::XUImage>& TempImage() const { return tempImage_; }
  void TempImage(std::shared_ptr<Inkora::XUImage> value) { tempImage_ = std::move(value); }
  // Gives the erasable layer `texture` (a picture kept from before an erase) and keeps its wrapper
  // alive while the sprite lives, since the engine holds it only weakly.
  void RestoreEraseableTexture(std::shared_ptr<Inkora::XUImage> texture);
  bool EraseOccured() const { return eraseOccured_; }
  void EraseOccured(bool value) { eraseOccured_ = value; }

  // ---- shape erase (view units) ----
  // The outline drawn so far; none until a tool gives one.
  const PointList& Points() const { return points_; }
  void Points(PointList value) { SetProperty(points_, std::move(value), "Points"); }
  float ShapeWidth() const { return shapeWidth_; }
  void ShapeWidth(float value) { SetProperty(shapeWidth_, value, "ShapeWidth"); }
  float ShapeHeight() const { return shapeHeight_; }
  void ShapeHeight(float value) { SetProperty(shapeHeight_, value, "ShapeHeight"); }
  float ShapeStartPointX() const { return shapeStartPointX_; }
  void ShapeStartPointX(float value) { SetProperty(shapeStartPointX_, value, "ShapeStartPointX"); }
  float ShapeStartPointY() const { return shapeStartPointY_; }
  void ShapeStartPointY(float value) { SetProperty(shapeStartPointY_, value, "ShapeStartPointY"); }
  const std::string& ShapeUrl() const { return shapeUrl_; }
  void ShapeUrl(std::string value) { SetProperty(shapeUrl_, std::move(value), "ShapeUrl"); }
  // The "d" text of the chosen shape, which the overlay previews.
  const std::string& PathData() const { return pathData_; }
  void PathData(std::string value) { SetProperty(pathData_, std::move(value), "PathData"); }
  bool IsShapeErase() const { return isShapeErase_; }
  void IsShapeErase(bool value) { SetProperty(isShapeErase_, value, "IsShapeErase"); }

  // ---- settings values ----
  float Opacity() const { return opacity_; }
  void Opacity(float value);
  float Hue() const { return hue_; }
  void Hue(float value);
  float Contrast() const { return contrast_; }
  void Contrast(float value);
  float Brightness() const { return brightness_; }
  void Brightness(float value);
  float Saturation() const { return saturation_; }
  void Saturation(float value);
  float Shadow() const { return shadow_; }
  void Shadow(float value);
  float Highlights() const { return highlights_; }
  void Highlights(float value);
  float Temperature() const { return temperature_; }
  void Temperature(float value);
  float Tint() const { return tint_; }
  void Tint(float value);
  float Sharpen() const { return sharpen_; }
  void Sharpen(float value);
  float Blur() const { return blur_; }
  void Blur(float value);
  float Colorize() const { return colorize_; }
  void Colorize(float value);
  float Vignette() const { return vignette_; }
  // Writes the engine record only; the property keeps its value.
  void SetVignette(float value);
  void Vignette(float value);
  bool Bw() const { return bw_; }
  void Bw(bool value);
  float Zoom() const { return zoom_; }
  void Zoom(float value);
  float Rotate() const { return rotate_; }
  void Rotate(float value);
  const std::optional<std::string>& BlendMode() const { return blendMode_; }
  void BlendMode(std::optional<std::string> value);
  const Brush& ColorBrush() const { return colorBrush_; }
  void ColorBrush(Brush value);
  float ShadowBlur() const { return shadowBlur_; }
  void ShadowBlur(float value);
  float CoordinateX() const { return coordinateX_; }
  void CoordinateX(float value);
  float CoordinateY() const { return coordinateY_; }
  void CoordinateY(float value);

 protected:
  void SetTextureImage(Image image);
  // The record the colour adjustments (hue to black and white) write: DxLayer's. A kind that shows
  // its picture on a companion layer gives that layer's, or none while it has none: the values
  // are then only kept.
  virtual std::shared_ptr<Inkora::AdjustInfo> AdjustedRecord() const;
  // Writes the twelve kept colour adjustments to AdjustedRecord() again, for a record made after
  // they were set.
  void ReapplyAdjustments();
  // A new layer-list row of this sprite's tool type that shows the layer's picture (BannerWB),
  // made the sprite's LayerItemModel.
  void MakeLayerRow(std::optional<std::string> titleKey = std::nullopt);
  // Puts `layer` into the engine directly above the sprite's block and lists it among the
  // companions. The sprite's layer must be in the engine.
  void AddCompanionLayer(const std::shared_ptr<Inkora::Layer>& layer);
  // Puts `brush` alone on `layer`, drawn whole at once (a brush left in progress would be drawn
  // again every frame); the banner follows each of its draws.
  void ShowBrushWhole(Inkora::Layer& layer, const std::shared_ptr<Inkora::Brush>& brush);
  // Takes a listed companion out of the list and of the engine, unloading its texture.
  void RemoveCompanionLayer(const std::shared_ptr<Inkora::Layer>& layer);
  void InitialPixelSize(float width, float height) {
    initialPixelWidth_ = width;
    initialPixelHeight_ = height;
  }

 private:
  Inkora::Layer& Layer() const;
  void RemoveLayerBlock();
  struct Corners;
  Corners CornerPoints() const;

  std::shared_ptr<IDrawingServices> drawingService_;
  std::shared_ptr<Inkora::Layer> dxLayer_;
  std::vector<std::shared_ptr<Inkora::Layer>> companionLayers_;
  Image textureImage_;
  Resource resourceContextImage_;
  Resource resourceContext_;
  std::shared_ptr<Editor::LayerItemModel> layerItemModel_;
  std::shared_ptr<SettingsGroup> currentSettingsGroup_;
  std::shared_ptr<Platform::Runtime::Object> settingsModel_;
  Editor::ToolType spriteType_;
  std::optional<Editor::ToolType> toolToSelect_;
  Modes mode_ = Modes::None;
  float width_ = 0, height_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
  float initialPixelWidth_ = 0, initialPixelHeight_ = 0;
  float scaleX_ = 1, scaleY_ = 1, skewX_ = 1, skewY_ = 1, rotation_ = 0;
  double canvasLeft_ = 0, canvasTop_ = 0;
  Platform::UI::Point relativePositionToSwapChain_, topLeftPoint_, topRightPoint_, leftBottomPoint_,
      rightBottomPoint_, middlePoint_;
  float minSpriteSize_ = 10.0F, maxSpriteSize_ = 2147483648.0F;
  float widthSetting_ = 0, heightSetting_ = 0;
  bool isEnabled_ = false, isNotCanvas_ = true, isSpriteDimensionLocked_ = true, hasChanges_ = false;
  bool personInvertMode_ = false;
  float opacity_ = 0, hue_ = 0, contrast_ = 0, brightness_ = 0, saturation_ = 0, shadow_ = 0, highlights_ = 0;
  float temperature_ = 0, tint_ = 0, sharpen_ = 0, blur_ = 0, colorize_ = 0, vignette_ = 0, zoom_ = 0, rotate_ = 0;
  bool bw_ = false;
  std::optional<std::string> blendMode_;
  Brush colorBrush_;
  float shadowBlur_ = 0, coordinateX_ = 0, coordinateY_ = 0;
  Platform::UI::Point mouseCurrentPointOnThis_;
  bool isPointerOnSprite_ = false, isAdvancedContent_ = false, isCropeMode_ = false, isFirstTimeCropMode_ = false;
  bool isPlaced_ = false, isSettingsBasedResource_ = false, eraseOccured_ = false, isDisposed_ = false;
  std::string selectedResourceName_;
  std::shared_ptr<Inkora::XUImage> tempImage_;
  Image restoredTexture_;
  PointList points_;
  float shapeWidth_ = 0, shapeHeight_ = 0, shapeStartPointX_ = 0, shapeStartPointY_ = 0;
  std::string shapeUrl_, pathData_;
  bool isShapeErase_ = false;
  Platform::Runtime::Event<> disposed_;
};

}  // namespace LumivaPro::Editor
