/*
 * Shows a photo through a window outline by keeping the photo on a hidden base layer and drawing
 * it, cut to the outline, with one brush on a companion layer. Set-up parses the outline, derives
 * sizes, makes the window layer, then fills the brush record info_ and draws. Zoom, pan and flips
 * only change that record and put a fresh brush over it, while a new photo or a moved window goes
 * through the full brush set-up again. The outline stays in unit coordinates, so it is multiplied
 * by board, swap chain or photo size as needed.
 */
#include "editor/document/WindowSpriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/document/CanvasValues.h"
#include "editor/document/CellCoverFit.h"
#include "editor/document/CollageFunctions.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/TemplateBrush.h"
#include "engine/brushes/TemplateBrushInfo.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::UI::Point;

float OutlineNumber(std::string_view piece, std::string_view text) {
  double value = 0;
  // Finiteness is checked after narrowing, because text such as 1e39 parses as a double but lies
  // beyond the float range.
  if (!Platform::Globalization::TryParseInvariantDouble(piece, value) || !std::isfinite(static_cast<float>(value)))
    throw Platform::Runtime::FormatException("'" + std::string(piece) + "' in the window outline '" +
                                             std::string(text) + "' is no finite number");
  return static_cast<float>(value);
}

// Points written "x,y" one blank apart; a piece without a comma, a number that is not one, or
// fewer than three points fail.
std::vector<Point> OutlinePoints(const std::string& text) {
  std::vector<Point> points;
  // "0.1,0.8 0.5,0.8 0.5,0.2" gives three points; their order is kept because the sizes are
  // measured along the first two edges.
  for (const auto piece : SettingsValues::Parts(text, NumberSeparator::SingleBlank)) {
    const auto comma = piece.find(',');
    if (comma == std::string_view::npos)
      throw Platform::Runtime::ArgumentOutOfRangeException("TemplateCollagePath",
                                                           "'" + std::string(piece) + "' is no point x,y");
    const auto rest = piece.substr(comma + 1);
    const float x = OutlineNumber(piece.substr(0, comma), text);
    // Anything after a second comma is ignored: "1,2,3" gives x 1 and y 2. Without one, find
    // returns npos and the whole rest is the number.
    const float y = OutlineNumber(rest.substr(0, rest.find(',')), text);
    points.push_back({x, y});
  }
  if (points.size() < 3)
    throw Platform::Runtime::ArgumentOutOfRangeException("TemplateCollagePath",
                                                         "The window outline '" + text + "' has fewer than three points");
  return points;
}

double Distance(Point a, Point b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

CanvasSize Board(const IDrawingServices& service) {
  return CanvasValues::ActualSizeOr(service.SwapChainCurrentSize());
}

}  // namespace

WindowSpriteViewModel::WindowSpriteViewModel(Editor::ToolType toolType,
                                             std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                             std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)) {
  // The qualified call shows that this class's version runs: an override in a derived class is not
  // reached during construction.
  WindowSpriteViewModel::Activate();
}

WindowSpriteViewModel::~WindowSpriteViewModel() = default;

void WindowSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("WindowSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                       SpriteFactory::Drawing drawing) {
    return std::make_shared<WindowSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

void WindowSpriteViewModel::Activate() {
  CanExpandBtn(true);
  CanRotationBtn(true);
  CanSkewBtn(true);
  // Reads back the flag set above, so it must come after CanExpandBtn(true).
  MiddleManipulation(CanExpandBtn());
  Mode(Modes::ObjectMode);
  using Platform::UI::ManipulationModes;
  ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                   ManipulationModes::Scale);
}

// ---- properties ----

void WindowSpriteViewModel::SetPath(std::vector<Point> value) { SetProperty(path_, std::move(value), "Path"); }
void WindowSpriteViewModel::SetRadii(float value) {
  SetProperty(radiusX_, value, "RadiusX");
  SetProperty(radiusY_, value, "RadiusY");
}
// Writes both flags together so that exactly one of them is true once a shape has been set; before
// that both are false.
void WindowSpriteViewModel::SetShape(bool isRect) {
  SetProperty(isPath_, !isRect, "IsPath");
  SetProperty(isRect_, isRect, "IsRect");
}
void WindowSpriteViewModel::SetFramePath(Geometry value) { SetProperty(framePath_, std::move(value), "FramePath"); }

// Adjustments belong to the window layer, since the base layer is hidden once an outline exists.
// Until then there is no record, and InitPathLayer reapplies what was set meanwhile.
std::shared_ptr<Inkora::AdjustInfo> WindowSpriteViewModel::AdjustedRecord() const {
  return pathLayer_ ? pathLayer_->GetAdjustInfo() : nullptr;
}

// ---- set-up ----

WindowSpriteViewModel::Task WindowSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(resource ? resource->LayerItemTitle : std::nullopt);
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  // Named first: a conditional's temporary inside a co_await is destroyed twice by GCC 12.
  const auto file = resource ? resource->ItemVFile : nullptr;
  row->BannerWb(co_await CreateModelIcon(file));
  // The row is handed over only after its icon has arrived, so a failed icon leaves the previous
  // row in place.
  LayerItemModel(row);
}

Platform::Threading::Task<WindowSpriteViewModel::Image> WindowSpriteViewModel::GenerateTexture(Resource resource) {
  if (!resource || !resource->ItemVFile) throw Platform::Runtime::ArgumentNullException({}, "VFile is null");
  if (resource->IsSvg) {
    // The PNG replaces the SVG in the resource itself and the flag is cleared after it, so a
    // second call does not convert again. A failed conversion leaves both as they were.
    resource->ItemVFile = co_await ImageConverter().ConvertSvgToPng(resource->ItemVFile);
    resource->IsSvg = false;
  }
  co_return co_await ImageConverter().CreateUImage(resource->ItemVFile);
}

WindowSpriteViewModel::Task WindowSpriteViewModel::AdjustAndAddDxLayer() {
  // Adds the base layer only; the window layer joins it as a companion when the outline is built.
  DrawingService()->AddLayer(DxLayer());
  co_return;
}

WindowSpriteViewModel::Task WindowSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) throw Platform::Runtime::ArgumentNullException("ResourceInitialSettings", "A window needs its values");
  // Radius and border return to 0 when the template leaves them out, whereas the outline text and
  // the translation keep their previous values.
  radius_ = 0;
  borderThickness_ = 0;
  if (settings->ContainsKey(Contexts::TemplateCollagePath))
    pathString_ = settings->GetStringValue(Contexts::TemplateCollagePath);
  if (settings->ContainsKey(Contexts::TemplateCollageRadius))
    radius_ = settings->GetFloatValue(Contexts::TemplateCollageRadius);
  if (settings->ContainsKey(Contexts::CollageBorderThickness))
    borderThickness_ = settings->GetFloatValue(Contexts::CollageBorderThickness);
  if (settings->ContainsKey(Contexts::Translation)) {
    const auto value = settings->Item(Contexts::Translation);
    // A value of another type is passed over and leaves translation_ unchanged.
    if (const auto* position = value.TryGet<Network::Position>()) translation_ = *position;
  }
  // Its presence alone asks for the outline; the value is not read.
  if (settings->ContainsKey(Contexts::Rotate)) SetAndCalculatePath(pathString_);
  co_return;
}

void WindowSpriteViewModel::SetAndCalculatePath(const std::string& text) {
  const float pw = InitialPixelWidth();
  const float ph = InitialPixelHeight();
  // The text is parsed before anything is changed, so an unreadable outline leaves path, sizes and
  // layers untouched. The next steps depend on each other: sizes need the path, and the final
  // drawing needs both the sizes and the window layer.
  SetPath(OutlinePoints(text));
  CalculatingSizes();
  InitPathLayer(pw, ph);
  AddCompanionLayer(pathLayer_);
  SetAndCalculatePath();
}

// Takes the first edge as the width and the second as the height, so path_ needs at least three
// points in that order. With (0.1,0.8), (0.5,0.8), (0.5,0.2) on a 1000 × 800 swap chain, across is
// 0.4 and down 0.6, giving deltas of 400 and 480. Width and Height use the same fractions of the
// board.
void WindowSpriteViewModel::CalculatingSizes() {
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  const CanvasSize a = Board(*DrawingService());
  const double across = Distance(path_[0], path_[1]);
  const double down = Distance(path_[1], path_[2]);
  deltaWidth_ = across * s.Width;
  deltaHeight_ = down * s.Height;
  Width(static_cast<float>(across * a.Width));
  Height(static_cast<float>(down * a.Height));
}

void WindowSpriteViewModel::InitPathLayer(float pixelWidth, float pixelHeight) {
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  // Otherwise the whole photo would show beside the cut-out.
  DxLayer()->Alpha(0);
  pathLayer_ = std::make_shared<Inkora::Layer>();
  pathLayer_->IsCenterTranslation(false);
  // A new layer needs its own record before the reapplying below, which finds it through
  // AdjustedRecord.
  pathLayer_->SetAdjustInfo(std::make_shared<Inkora::AdjustInfo>());
  pathTexture_.reset();
  GivePathTexture(pixelWidth, pixelHeight);
  DxLayer()->Width(s.Width);
  DxLayer()->Height(s.Height);
  pathLayer_->Width(s.Width);
  pathLayer_->Height(s.Height);
  // Values set before the window layer existed were only kept.
  ReapplyAdjustments();
}

void WindowSpriteViewModel::GivePathTexture(float pixelWidth, float pixelHeight) {
  // The member keeps the wrapper alive: the engine image holds it only weakly and needs it to
  // answer a request to load the picture again.
  pathTexture_ = ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(pixelWidth, pixelHeight));
  pathLayer_->SetTexture(pathTexture_->InnerUImage());
}

void WindowSpriteViewModel::SetAndCalculatePath() {
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  const CanvasSize a = Board(*DrawingService());
  const float k = CanvasValues::SwapChainScaleStatic();
  // The radius is divided by the canvas scale: 20 at a scale of 0.5 becomes 40.
  SetRadii(radius_ / k);
  SetFramePath(CollageFunctions::CreatePathGeometry(path_, a.Width, a.Height, 0, 0, 0));
  const Point corner = FramePosition();
  CanvasLeft(a.Width * corner.X);
  CanvasTop(a.Height * corner.Y);
  // A radius of 0 means a polygon; any other value means a rounded rectangle. IsNeedToRotate below
  // follows the same test.
  SetShape(radius_ != 0);
  const float pw = DxLayer()->TexturePixelWidth();
  const float ph = DxLayer()->TexturePixelHeight();
  // A new record drops the flips, pan and zoom held by the old one, and this also happens whenever
  // CalculatePositions rebuilds the window.
  info_ = std::make_shared<Inkora::TemplateBrushInfo>();
  info_->XuImage(DxLayer()->GetTexture());
  // Dividing the delta by the swap chain leaves the outline's fraction, which is then taken of the
  // photo: 400 / 1000 × 2000 pixels gives 800.
  info_->width(static_cast<float>(deltaWidth_ / s.Width * pw));
  info_->height(static_cast<float>(deltaHeight_ / s.Height * ph));
  info_->radius(radius_ / k + 500);
  info_->IsNeedToRotate(radius_ == 0);
  info_->CenterX(pw * 0.5F);
  info_->CenterY(ph * 0.5F);
  // Scales and translations must be in the record before the brush is set up from it.
  CalculateScale(pw, ph);
  AddBrushToPathLayer(pw, ph);
}

// The full set-up, needed when the outline or photo changes; AddBrush is enough for later changes
// to the record. Outline points become touches in photo pixels, so x 0.25 on a 2000 pixel wide
// photo lands at 500.
void WindowSpriteViewModel::AddBrushToPathLayer(float pixelWidth, float pixelHeight) {
  const auto context = DrawingService()->GetContext();
  info_->CreateBitmaps(context);
  auto brush = std::make_shared<Inkora::TemplateBrush>(info_);
  for (const auto& point : path_) {
    auto touch = std::make_shared<Inkora::Touch>();
    touch->Point({static_cast<float>(point.X * pixelWidth), static_cast<float>(point.Y * pixelHeight)});
    brush->Add(touch);
  }
  brush->SetUpBrush(context);
  AddWindowBrush(brush);
}

Point WindowSpriteViewModel::FramePosition() const {
  // Sorts a copy, because the order of path_ decides which edge counts as width. For a rectangle
  // from (0.1,0.2) to (0.5,0.8) the two leftmost points are (0.1,0.8) and (0.1,0.2), and the
  // second, the top left corner, is returned.
  auto sorted = path_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) { return a.X < b.X; });
  if (sorted.size() < 2) return sorted.empty() ? Point{} : sorted.front();
  return sorted[0].Y < sorted[1].Y ? sorted[0] : sorted[1];
}

// ---- fitting, zoom, pan, flips ----

void WindowSpriteViewModel::CalculateScale(float width, float height) {
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  // Base scale from swap chain to photo pixels: a 2000 pixel wide photo on a width of 1000 gives
  // 2.
  scaleX_ = width / s.Width;
  scaleY_ = height / s.Height;
  const auto box = CellBox::Of(path_);
  const auto fit = box ? CellCoverFit::Of(width, height, s.Width, s.Height, *box) : std::nullopt;
  fakeZoomValue_ = fit ? fit->Percent() : 0;
  Zoom(0);
  // Writes the scales into the record first, since the translation below is computed from them.
  // The brush added here does not yet have the new translation, so callers add another afterwards.
  SetZoom(0);
  if (!info_) return;
  const CellTranslation t =
      fit ? fit->TranslationFor(info_->ScaleX(), info_->ScaleY()) : CellCoverFit::Centred(width, height, box);
  info_->TranslationX(static_cast<float>(t.X));
  info_->TranslationY(static_cast<float>(t.Y));
  const Point corner = FramePosition();
  info_->svgTranslationX(static_cast<float>(corner.X * width));
  info_->svgTranslationY(static_cast<float>(corner.Y * height));
}

void WindowSpriteViewModel::SetZoom(float zoom) {
  if (!info_) return;
  // With a cover fit of 50 percent, zoom 20 gives 70 / 100 + 1 = 1.7, and a base scale of 2
  // becomes 3.4.
  const float f = (static_cast<float>(fakeZoomValue_) + zoom) / 100.0F + 1.0F;
  info_->ScaleX(f * scaleX_);
  info_->ScaleY(f * scaleY_);
  AddBrush();
}

void WindowSpriteViewModel::AddWindowBrush(const std::shared_ptr<Inkora::TemplateBrush>& brush) {
  if (pathLayer_) ShowBrushWhole(*pathLayer_, brush);
}

void WindowSpriteViewModel::AddBrush() {
  if (!info_ || !pathLayer_) return;
  // The frame lives in the record, so a new brush keeps the outline.
  AddWindowBrush(std::make_shared<Inkora::TemplateBrush>(info_));
}

void WindowSpriteViewModel::WindowSpriteTranslation(float dx, float dy) {
  if (!info_ || !pathLayer_) return;
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  const float k = CanvasValues::SwapChainScaleStatic();
  const auto& layer = DxLayer();
  layer->Alpha(0);
  // View units are divided by the canvas scale, then stretched to photo pixels: dx 10 at scale
  // 0.5, with 2000 photo pixels on a width of 1000, moves the record by 40. The layer's own
  // translation is zeroed so that only the record carries the pan.
  info_->TranslationX(info_->TranslationX() + layer->TexturePixelWidth() / s.Width * (dx / k));
  info_->TranslationY(info_->TranslationY() + layer->TexturePixelHeight() / s.Height * (dy / k));
  layer->TranslationX(0);
  layer->TranslationY(0);
  AddBrush();
}

// The flip is kept in the record and appears through the new brush; without a record nothing
// happens.
void WindowSpriteViewModel::HorizontalFlip() {
  if (!info_) return;
  info_->FlipHorizontal();
  AddBrush();
}

void WindowSpriteViewModel::VerticalFlip() {
  if (!info_) return;
  info_->FlipVertical();
  AddBrush();
}

// ---- layout ----

void WindowSpriteViewModel::SetDxSizes(CanvasSize size) {
  const float k = CanvasValues::SwapChainScaleStatic();
  // Both layers get the same size so that the cut-out stays aligned with the photo; the window
  // layer is null until an outline is built.
  for (const auto& layer : {DxLayer(), pathLayer_}) {
    if (!layer) continue;
    layer->Width(size.Width / k);
    layer->Height(size.Height / k);
  }
}

void WindowSpriteViewModel::CalculateSizesAndPositions(double scaleX, double scaleY) {
  if (radius_ == 0 || path_.size() < 3) {
    TransformSpriteBase::CalculateSizesAndPositions(scaleX, scaleY);
    if (path_.size() >= 3) {
      const CanvasSize a = Board(*DrawingService());
      // The geometry is made in board units, so it must be rebuilt when the board changes, even
      // though the unit outline stays the same.
      SetFramePath(CollageFunctions::CreatePathGeometry(path_, a.Width, a.Height, 0, 0, 0));
    }
    return;
  }
  const CanvasSize a = Board(*DrawingService());
  Width(static_cast<float>(Distance(path_[0], path_[1]) * a.Width));
  Height(static_cast<float>(Distance(path_[1], path_[2]) * a.Height));
  // A scale taken against a zero size can be infinite or NaN and would spoil the position for
  // good, so the old position is kept then. Otherwise a left of 40 with scale 1.5 becomes 60.
  if (std::isfinite(scaleX) && std::isfinite(scaleY)) {
    CanvasLeft(scaleX * CanvasLeft());
    CanvasTop(scaleY * CanvasTop());
  }
}

void WindowSpriteViewModel::CalculatePositions(CanvasSize current, CanvasSize oldSwapChain, CanvasSize oldCanvas,
                                               CanvasSize newCanvas, CanvasSize newCanvasPixels) {
  TransformSpriteBase::CalculatePositions(current, oldSwapChain, oldCanvas, newCanvas, newCanvasPixels);
  if (!pathLayer_) return;
  const CanvasSize a = Board(*DrawingService());
  const double left = CanvasLeft() / a.Width;
  const double top = CanvasTop() / a.Height;
  const double right = (CanvasLeft() + Width()) / a.Width;
  const double bottom = (CanvasTop() + Height()) / a.Height;
  // A board without size makes these fractions infinite or NaN; leaving here keeps the old outline
  // and window layer intact.
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return;
  const float pw = DxLayer()->TexturePixelWidth();
  const float ph = DxLayer()->TexturePixelHeight();
  // The new layer takes the old one's place directly above DxLayer, so the window keeps its
  // place among the picture's layers.
  RemoveCompanionLayer(pathLayer_);
  pathLayer_->ClearAllBrushes();
  // The bottom edge comes first so that CalculatingSizes reads width, then height, and
  // FramePosition finds the top left corner. On a board 500 wide, a left of 100 and a width of 200
  // give 0.2 and 0.6.
  SetPath({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
  CalculatingSizes();
  InitPathLayer(pw, ph);
  // With the base layer absent from the engine there is no place above it to take, so the window
  // layer goes on top.
  if (DrawingService()->GetLayerIndexOnEngine(DxLayer()) != -1) {
    AddCompanionLayer(pathLayer_);
  } else {
    DrawingService()->AddLayer(pathLayer_);
  }
  SetAndCalculatePath();
}

void WindowSpriteViewModel::DisposeAdditionalResources() {
  info_.reset();
  if (pathLayer_) {
    RemoveCompanionLayer(pathLayer_);
    DisposeDxLayerAndRemoveFromEngine(pathLayer_);  // one put on top, outside the block
    pathLayer_->ClearAllBrushes();
    pathLayer_.reset();
  }
  // Released after the layer, which was still using this picture.
  pathTexture_.reset();
  if (DxLayer()) DxLayer()->ClearAllBrushes();
}

// ---- the photo ----

WindowSpriteViewModel::Task WindowSpriteViewModel::SetImage(std::shared_ptr<Lumiva::IO::VFile> file) {
  AssertUiThread();
  if (!file) {
    LumivaPro::Managers::LogManager::LogError(
        std::make_exception_ptr(Platform::Runtime::ArgumentNullException("file", "No photo was given to the window")));
    co_return;
  }
  LoadingScope indicator;
  // If photo B is requested while A is still loading, A's ticket is no longer the latest and its
  // result is dropped, whichever finishes first.
  const auto ticket = imageLoads_.Start();
  Image image;
  try {
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    co_return;
  }
  AssertUiThread();
  // The sprite may have been disposed of or given another photo during the wait, so everything is
  // checked again before the first change.
  if (!imageLoads_.IsLatest(ticket) || IsDisposed() || !image || !DxLayer()) co_return;
  const std::int32_t pw = image->PixelWidth();
  const auto ph = static_cast<std::int32_t>(image->PixelHeight());
  currentBitmapImagePixelWidth_ = pw;
  currentBitmapImagePixelHeight_ = ph;
  SetTextureImage(image);
  DxLayer()->SetTexture(image->InnerUImage());
  // Without an outline the base layer already shows the new photo and nothing needs refitting.
  if (info_ && pathLayer_) {
    const CanvasSize s = DrawingService()->SwapChainCurrentSize();
    // The blank picture must match the new photo's size, because the outline's touches are placed
    // in its pixels.
    GivePathTexture(static_cast<float>(pw), static_cast<float>(ph));
    info_->XuImage(image->InnerUImage());
    info_->width(static_cast<float>(deltaWidth_) / s.Width * static_cast<float>(pw));
    info_->height(static_cast<float>(deltaHeight_) / s.Height * static_cast<float>(ph));
    CalculateScale(static_cast<float>(pw), static_cast<float>(ph));
    info_->CenterX(static_cast<float>(pw / 2));
    info_->CenterY(static_cast<float>(ph) * 0.5F);
    AddBrushToPathLayer(static_cast<float>(pw), static_cast<float>(ph));
  }
  if (LayerItemModel()) LayerItemModel()->BannerWb(ImageConverter().CreateIcon(image));
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::WindowSpriteViewModel) {
  using S = LumivaPro::Editor::WindowSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the window's view binds.
  type.Property("IsRect", &S::IsRect);
  type.Property("IsPath", &S::IsPath);
  type.Property("RadiusX", &S::RadiusX);
  type.Property("RadiusY", &S::RadiusY);
  // The member holds a PathGeometry, while the view binds the general Geometry type, so the getter
  // converts it.
  type.ComputedProperty<std::shared_ptr<Platform::UI::Geometry>>(
      "FramePath", [](const Platform::Runtime::Object& sprite) { return static_cast<const S&>(sprite).FramePath(); });
}
