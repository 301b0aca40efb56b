/*
 * Draws a collage cell with two layers: the sprite's own layer holds the photo's texture but is
 * made transparent, and a companion cell layer shows the photo through a brush cut to the outline.
 * The photo's image, scale, centre and translation live in one shared record, info_; zooming,
 * panning and flipping change that record and then put a new brush over it. AdjustAndAddDxLayer
 * builds both, so those three do nothing before it or after disposal. Three units meet here: unit
 * coordinates for the outline, photo pixels for the brush, and view units for FramePath and drags.
 */
#include "editor/document/CollageFrameSpriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/document/CanvasValues.h"
#include "editor/document/CollageFunctions.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/CollageBrushInfo.h"
#include "engine/brushes/CollageEffectBrush.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/NumberText.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

// The finite check follows the narrowing to float, because a text such as 1e300 is a finite double
// but too large for a float. `value` may be overwritten even when the result is false.
bool FiniteNumber(std::string_view token, float& value) {
  double parsed = 0;
  if (token.empty() || !Platform::Globalization::TryParseInvariantDouble(token, parsed)) return false;
  value = static_cast<float>(parsed);
  return std::isfinite(value);
}

// Pieces of a text split at blanks and commas, empty pieces dropped.
std::vector<std::string_view> BlankOrCommaPieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
    // The pieces are views into `text`, which must outlive them. "640, 480" gives "640" and "480".
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

CanvasSize BoardInViewUnits(CanvasSize swapChain) { return CanvasValues::ActualSizeOr(swapChain); }

}  // namespace

// The icon is the unplaced photo cut by the mask: panning, zooming or flipping the photo leaves
// it as it is, and only a new photo or a new shape in the mask makes it again.
struct CollageFrameSpriteViewModel::Icon {
  std::shared_ptr<Inkora::CollageBrushInfo> info;
  // Held weakly, so that a cached icon does not keep the pixels of a replaced photo or mask alive.
  std::weak_ptr<Platform::Graphics::Bitmap> photo, mask;
  // The versions catch a bitmap whose content was changed in place, which comparing pointers alone
  // would miss.
  std::uint64_t photoVersion = 0, maskVersion = 0;
  std::shared_ptr<Platform::Imaging::WriteableBitmap> bitmap;

  static std::uint64_t VersionOf(const std::shared_ptr<Platform::Graphics::Bitmap>& bitmap) {
    return bitmap ? bitmap->ContentVersion() : 0;
  }
  bool IsOf(const std::shared_ptr<Inkora::CollageBrushInfo>& of) const {
    const auto& photoNow = of->PhotoBitmap();
    const auto& maskNow = of->MaskBitmap();
    // Both bitmaps must exist: an expired weak pointer locks to null and would otherwise match a
    // missing bitmap.
    return info == of && photoNow && maskNow && photo.lock() == photoNow && mask.lock() == maskNow &&
           photoVersion == VersionOf(photoNow) && maskVersion == VersionOf(maskNow);
  }
};

CollageFrameSpriteViewModel::CollageFrameSpriteViewModel(
    Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
    std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)),
      bounds_{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::max(), std::numeric_limits<float>::max()} {}

// Stands after Icon's definition, since destroying icon_ needs the complete type.
CollageFrameSpriteViewModel::~CollageFrameSpriteViewModel() = default;

void CollageFrameSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("CollageFrameSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                             SpriteFactory::Drawing drawing) {
    return std::make_shared<CollageFrameSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

// ---- the outline ----

bool CollageFrameSpriteViewModel::HasPointList() const {
  // When a resource carries both forms, the path text wins. The box, the geometry and the brush
  // all branch on this one test, so they describe the same outline.
  const auto& resource = ResourceContext();
  return resource && resource->CollageFramePath && !resource->SvgPath;
}

// A point list is measured afresh on each call, while path text is measured through bounds_, which
// ScaleSvg may already have widened. The result is in unit coordinates either way, and empty when
// the outline holds no points or number pairs.
std::optional<CellBox> CollageFrameSpriteViewModel::OutlineBox() {
  if (HasPointList()) return CellBox::Of(*ResourceContext()->CollageFramePath);
  if (bounds_.maxX >= bounds_.minX && bounds_.maxY >= bounds_.minY)
    return CellBox{bounds_.minX, bounds_.minY, bounds_.maxX, bounds_.maxY};
  // Not widened yet: the bounds come from the outline's own pairs.
  const auto& resource = ResourceContext();
  if (!resource || !resource->SvgPath) return std::nullopt;
  WidenBounds(*resource->SvgPath, 1, 1, nullptr);
  if (bounds_.maxX < bounds_.minX || bounds_.maxY < bounds_.minY) return std::nullopt;
  return CellBox{bounds_.minX, bounds_.minY, bounds_.maxX, bounds_.maxY};
}

// Walks the blank-separated tokens, widening bounds_ by each number pair before it is scaled, so
// the bounds stay in unit coordinates whatever the target size. With `scaled` given it also
// rewrites the path: "M 0.5 0.25 E" at 200 × 100 becomes "M 100 25 Z " and widens the bounds to
// include (0.5, 0.25). With null it only measures.
void CollageFrameSpriteViewModel::WidenBounds(std::string_view path, float width, float height, std::string* scaled) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (true) {
    const auto end = path.find(' ', start);
    tokens.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const auto append = [&](std::string_view item) {
    if (!scaled) return;
    scaled->append(item);
    scaled->push_back(' ');
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto token = tokens[i];
    float x = 0, y = 0;
    if (token == "E") {
      append("Z");
    } else if (token == "C2") {
      append("C");
    } else if (i + 1 < tokens.size() && FiniteNumber(token, x) && FiniteNumber(tokens[i + 1], y)) {
      bounds_.maxX = std::max(bounds_.maxX, x);
      bounds_.minX = std::min(bounds_.minX, x);
      bounds_.maxY = std::max(bounds_.maxY, y);
      bounds_.minY = std::min(bounds_.minY, y);
      if (scaled) {
        // Numbers are written culture-independently, because a decimal comma would change how the
        // path text is read.
        append(Platform::Globalization::InvariantNumberText(x * width) + " " +
               Platform::Globalization::InvariantNumberText(y * height));
      }
      // The pair's second number is consumed here; otherwise it would be taken as the x of the
      // next pair.
      ++i;
    } else {
      // Other commands, empty tokens and a number without a partner pass through unchanged.
      append(token);
    }
  }
}

// Besides returning the scaled text this widens bounds_, which OutlineBox reads afterwards.
std::string CollageFrameSpriteViewModel::ScaleSvg(std::string_view path, float width, float height) {
  std::string scaled;
  WidenBounds(path, width, height, &scaled);
  return scaled;
}

CollageFrameSpriteViewModel::Geometry CollageFrameSpriteViewModel::OutlineGeometry() const {
  const auto& resource = ResourceContext();
  if (!resource) return nullptr;
  // The view's outline is sized to the board in view units, while GiveOutline scales the same
  // outline to photo pixels.
  const CanvasSize a = BoardInViewUnits(DrawingService()->SwapChainCurrentSize());
  if (HasPointList())
    return CollageFunctions::CreatePathGeometry(*resource->CollageFramePath, a.Width, a.Height, 0, a.Width * 0.5,
                                                a.Height * 0.5);
  if (resource->SvgPath)
    return CollageFunctions::CreatePathGeometry(*resource->SvgPath, a.Width, a.Height, 0, a.Width * 0.5,
                                                a.Height * 0.5);
  return CollageFunctions::CreatePathGeometry(std::vector<Platform::UI::Point>{}, a.Width, a.Height, 0,
                                              a.Width * 0.5, a.Height * 0.5);
}

void CollageFrameSpriteViewModel::FramePath(Geometry value) { SetProperty(framePath_, std::move(value), "FramePath"); }

// ---- brushes ----

void CollageFrameSpriteViewModel::GiveCellTexture(float width, float height) {
  // Sizes are compared in whole pixels. InitBrush and the SetScale that follows it ask for the
  // same size, and the second request keeps the existing texture.
  if (cellTexture_ && cellTexture_->PixelWidth() == static_cast<std::int32_t>(width) &&
      cellTexture_->PixelHeight() == static_cast<float>(static_cast<std::int32_t>(height)))
    return;
  cellTexture_ = ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(width, height));
  cellLayer_->SetTexture(cellTexture_->InnerUImage());
}

std::shared_ptr<Inkora::CollageEffectBrush> CollageFrameSpriteViewModel::InitBrush() {
  const auto& layer = DxLayer();
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  const float pw = layer->TexturePixelWidth();
  const float ph = layer->TexturePixelHeight();
  // The photo layer stays as the holder of the texture but must not show, or the uncut photo would
  // appear along with the cell.
  layer->Alpha(0);
  if (cellLayer_) RemoveCompanionLayer(cellLayer_);
  cellLayer_ = std::make_shared<Inkora::Layer>();
  cellLayer_->IsCenterTranslation(true);
  cellLayer_->SetAdjustInfo(std::make_shared<Inkora::AdjustInfo>());
  // The old texture is dropped first, since GiveCellTexture returns early on an equal size and the
  // new layer would then be left without one.
  cellTexture_.reset();
  GiveCellTexture(pw, ph);
  // The base scale is photo pixels per board pixel: 2000 pixels on a board 1000 wide give 2.
  // SetZoom multiplies it.
  scaleX_ = pw / s.Width;
  scaleY_ = ph / s.Height;
  AddCompanionLayer(cellLayer_);
  layer->Width(s.Width);
  layer->Height(s.Height);
  cellLayer_->Width(s.Width);
  cellLayer_->Height(s.Height);
  // Values set before the cell layer existed were only kept.
  ReapplyAdjustments();
  info_ = std::make_shared<Inkora::CollageBrushInfo>();
  info_->XuImage(layer->GetTexture());
  // Until a fit, the photo is drawn at its base scale about its centre.
  info_->ScaleX(scaleX_);
  info_->ScaleY(scaleY_);
  info_->CenterX(pw * 0.5F);
  info_->CenterY(ph * 0.5F);
  auto brush = std::make_shared<Inkora::CollageEffectBrush>(info_);
  info_->CreateBitmaps(DrawingService()->GetContext());
  return brush;
}

// Scales the unit outline to photo pixels: the point (0.5, 0.5) on a 2000 × 1000 photo becomes
// (1000, 500). Points go to the brush one by one, whereas path text travels through info_, so
// info_ must exist and hold the text before CreateSvgPath runs.
void CollageFrameSpriteViewModel::GiveOutline(Inkora::CollageEffectBrush& brush, float pixelWidth, float pixelHeight) {
  const auto context = DrawingService()->GetContext();
  if (HasPointList()) {
    for (const auto& point : *ResourceContext()->CollageFramePath) {
      auto touch = std::make_shared<Inkora::Touch>();
      touch->Point({static_cast<float>(point.X * pixelWidth), static_cast<float>(point.Y * pixelHeight)});
      brush.Add(touch);
    }
    brush.CreateSvgPoints(context);
  } else {
    const auto& text = ResourceContext()->SvgPath;
    info_->SvgPath(ScaleSvg(text ? std::string_view(*text) : std::string_view(), pixelWidth, pixelHeight));
    brush.CreateSvgPath(context);
  }
}

void CollageFrameSpriteViewModel::CreateBrushFromSvgPoints() {
  auto brush = InitBrush();
  const float pw = DxLayer()->TexturePixelWidth();
  const float ph = DxLayer()->TexturePixelHeight();
  GiveOutline(*brush, pw, ph);
  // A template's cell keeps the base scale until a zoom changes it.
  if (ToolToSelect() != ToolType::CollageTemplate) SetScale(pw, ph);
  AddCellBrush(brush);
}

void CollageFrameSpriteViewModel::CreateBrushFromSvgPath() {
  auto brush = InitBrush();
  const float pw = DxLayer()->TexturePixelWidth();
  const float ph = DxLayer()->TexturePixelHeight();
  // Comes before SetScale because scaling the text also widens the bounds from which the fit takes
  // its box.
  GiveOutline(*brush, pw, ph);
  SetScale(pw, ph);
  AddCellBrush(brush);
}

void CollageFrameSpriteViewModel::AddCellBrush(const std::shared_ptr<Inkora::CollageEffectBrush>& brush) {
  if (cellLayer_) ShowBrushWhole(*cellLayer_, brush);
}

// Wraps the current record in a new brush without rebuilding bitmaps or outline, so callers change
// info_ first and then call this to show the result.
void CollageFrameSpriteViewModel::AddBrush() {
  if (!info_ || !cellLayer_) return;
  AddCellBrush(std::make_shared<Inkora::CollageEffectBrush>(info_));
}

// ---- fitting and placing the photo ----

void CollageFrameSpriteViewModel::SetScale(float width, float height) {
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  scaleX_ = width / s.Width;
  scaleY_ = height / s.Height;
  if (info_) {
    info_->ScaleX(scaleX_);
    info_->ScaleY(scaleY_);
  }
  if (cellLayer_) {
    cellLayer_->Width(s.Width);
    cellLayer_->Height(s.Height);
    GiveCellTexture(width, height);
  }
  const auto box = OutlineBox();
  // Take a 2000 × 1000 photo on a 1000 × 1000 board, with a box from 0 to 0.5 both ways. The base
  // scales are 2 and 1, the height decides and the percent is -50. With the record's scales then
  // at 1 and 0.5, the translation is -500 and -250, which puts the photo's centre on the box's
  // centre at (500, 250).
  const auto fit = box ? CellCoverFit::Of(width, height, s.Width, s.Height, *box) : std::nullopt;
  // Has to run before the translation is computed, since TranslationFor works from the scales that
  // the zoom leaves in the record.
  Zoom(fit ? static_cast<float>(fit->Percent()) : 0.0F);
  if (!info_) return;
  const CellTranslation t =
      fit ? fit->TranslationFor(info_->ScaleX(), info_->ScaleY()) : CellCoverFit::Centred(width, height, box);
  info_->TranslationX(static_cast<float>(t.X));
  info_->TranslationY(static_cast<float>(t.Y));
  info_->CenterX(width * 0.5F);
  info_->CenterY(height * 0.5F);
}

// `zoom` is a percentage added to the base scale: 0 keeps it, 50 gives 1.5 times and -50 half.
// Starting from scaleX_ and scaleY_ instead of the record's current scales keeps successive zooms
// from multiplying.
void CollageFrameSpriteViewModel::SetZoom(float zoom) {
  if (!info_) return;
  const float f = zoom / 100.0F + 1.0F;
  info_->ScaleX(f * scaleX_);
  info_->ScaleY(f * scaleY_);
  AddBrush();
}

void CollageFrameSpriteViewModel::SetCollageTranslation(float dx, float dy) {
  if (!info_ || !cellLayer_) return;
  const CanvasSize s = DrawingService()->SwapChainCurrentSize();
  const float k = CanvasValues::SwapChainScaleStatic();
  DxLayer()->Alpha(0);
  // The drag is in view units: dividing by k gives board pixels, and the texture ratio turns those
  // into photo pixels. With k 0.5 and a 2000-pixel texture on a board 1000 wide, a drag of 10
  // moves the photo 40 pixels. It adds to the earlier translation.
  info_->TranslationX(info_->TranslationX() + cellLayer_->TexturePixelWidth() / s.Width * (dx / k));
  info_->TranslationY(info_->TranslationY() + cellLayer_->TexturePixelHeight() / s.Height * (dy / k));
  AddBrush();
}

void CollageFrameSpriteViewModel::HorizontalFlip() {
  if (!info_) return;
  info_->FlipHorizontal();
  AddBrush();
}

void CollageFrameSpriteViewModel::VerticalFlip() {
  if (!info_) return;
  info_->FlipVertical();
  AddBrush();
}

std::shared_ptr<Inkora::AdjustInfo> CollageFrameSpriteViewModel::AdjustedRecord() const {
  // Adjustments go to the cell layer, the one that is seen; the photo layer is transparent once
  // the cell exists.
  return cellLayer_ ? cellLayer_->GetAdjustInfo() : nullptr;
}

// ---- overrides ----

void CollageFrameSpriteViewModel::RenderSprite(Platform::UI::Point point) {
  CollageRenderSprite(point, DxLayer());
  if (cellLayer_ && isPath_) {
    CollageRenderSprite(point, cellLayer_);
    // The flag is spent by one rendering, so the next call renders just the photo layer unless it
    // has been set again.
    isPath_ = false;
  }
}

void CollageFrameSpriteViewModel::CalculateSizesAndPositions(double scaleX, double scaleY) {
  TransformSpriteBase::CalculateSizesAndPositions(scaleX, scaleY);
  // The geometry has the board's size built in, so it is made again after the sizes change.
  FramePath(OutlineGeometry());
}

void CollageFrameSpriteViewModel::DisposeAdditionalResources() {
  if (cellLayer_) {
    RemoveCompanionLayer(cellLayer_);
    cellLayer_->ClearAllBrushes();
    cellLayer_.reset();
  }
  cellTexture_.reset();
  if (DxLayer()) DxLayer()->ClearAllBrushes();
  // The cached icon still shares this record here, so its bitmaps are cleared explicitly and do
  // not wait for the last owner to let go.
  if (info_) info_->ClearBitmaps();
  info_.reset();
  icon_.reset();
  FramePath(nullptr);
}

CollageFrameSpriteViewModel::Task CollageFrameSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(resource ? resource->LayerItemTitle : std::nullopt);
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  // Once the record exists the row shows the photo cut to the cell; before that it falls back to
  // an icon of the file.
  if (info_) {
    row->BannerWb(CreateIcon());
  } else {
    // Named first: a conditional's temporary inside a co_await is destroyed twice by GCC 12.
    const auto file = resource ? resource->ItemVFile : nullptr;
    row->BannerWb(co_await CreateModelIcon(file));
  }
  LayerItemModel(row);
}

Platform::Threading::Task<CollageFrameSpriteViewModel::Image> CollageFrameSpriteViewModel::GenerateTexture(
    Resource resource) {
  if (!resource || !resource->ItemVFile) throw Platform::Runtime::ArgumentNullException({}, "VFile is null");
  file_ = resource->ItemVFile;
  // The outline methods read the sprite's own resource, so an outline arriving with another
  // resource is copied over. Both forms are copied, even when null, so that a leftover path text
  // cannot override a new point list.
  if (const auto& own = ResourceContext(); own && own != resource) {
    own->CollageFramePath = resource->CollageFramePath;
    own->SvgPath = resource->SvgPath;
  }
  co_return co_await ImageConverter().CreateUImage(file_);
}

CollageFrameSpriteViewModel::Task CollageFrameSpriteViewModel::AdjustAndAddDxLayer() {
  // The photo layer joins the drawing before the brush is built, because InitBrush attaches the
  // cell layer as its companion.
  DrawingService()->AddLayer(DxLayer());
  if (HasPointList()) {
    CreateBrushFromSvgPoints();
  } else {
    CreateBrushFromSvgPath();
  }
  FramePath(OutlineGeometry());
  co_return;
}

CollageFrameSpriteViewModel::Task CollageFrameSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  // An absent key leaves the present value alone. Position comes last and adds to the translation
  // already in the record, so it shifts the photo from where it lies and does not place it
  // absolutely.
  if (settings->ContainsKey(Contexts::Stretch))
    SetSize(DrawingService()->SwapChainCurrentSize(), settings->GetStringValue(Contexts::Stretch), 1.0F);
  if (settings->ContainsKey(Contexts::Blur)) Blur(settings->GetFloatValue(Contexts::Blur));
  if (settings->ContainsKey(Contexts::Size)) ApplySize(settings->GetStringValue(Contexts::Size));
  if (settings->ContainsKey(Contexts::Zoom)) Zoom(settings->GetFloatValue(Contexts::Zoom));
  if (settings->ContainsKey(Contexts::Center)) ApplyCenter(settings->GetStringValue(Contexts::Center), resource);
  if (settings->ContainsKey(Contexts::Position)) ApplyPosition(settings->GetStringValue(Contexts::Position));
}

void CollageFrameSpriteViewModel::ApplySize(const std::string& text) {
  std::vector<float> numbers;
  for (const auto piece : BlankOrCommaPieces(text)) {
    float value = 0;
    // Pieces that are not whole numbers are dropped, not rounded: "640 480.5" leaves just 640.
    if (FiniteNumber(piece, value) && value == std::trunc(value)) numbers.push_back(value);
  }
  if (numbers.empty()) {
    SettingsValues::LogSkipped(Contexts::Size, "'" + text + "' has no whole number");
    return;
  }
  // The first number sets the width and the last the height, so a lone "640" sets both. A zero or
  // negative number leaves its side as it was.
  if (numbers.front() > 0) DxLayer()->Width(numbers.front());
  if (numbers.back() > 0) DxLayer()->Height(numbers.back());
}

void CollageFrameSpriteViewModel::ApplyCenter(const std::string& text, const Resource& resource) {
  const auto pieces = BlankOrCommaPieces(text);
  float cx = 0, cy = 0;
  if (pieces.size() < 2 || !FiniteNumber(pieces[0], cx) || !FiniteNumber(pieces[1], cy)) {
    SettingsValues::LogSkipped(Contexts::Center, "'" + text + "' has fewer than two numbers");
    return;
  }
  // One zero is enough to replace both coordinates with the centre of the points' box: a box from
  // 0.5 to 1 gives 0.75. Missing points fail the set-up even when there is no record to write to.
  if (cx == 0 || cy == 0) {
    if (!resource->CollageFramePath)
      throw Platform::Runtime::ArgumentNullException("CollageFramePath", "A zero centre needs the cell's points");
    const auto box = CellBox::Of(*resource->CollageFramePath);
    if (!box) throw Platform::Runtime::ArgumentNullException("CollageFramePath", "The cell has no points");
    cx = static_cast<float>(box->MinX + box->Width() * 0.5);
    cy = static_cast<float>(box->MinY + box->Height() * 0.5);
  }
  if (!info_) return;
  const CanvasSize a = BoardInViewUnits(DrawingService()->SwapChainCurrentSize());
  const float k = CanvasValues::SwapChainScaleStatic();
  // The unit centre is multiplied by the board in view units and divided by the scale: 0.5 on a
  // board of 500 units at scale 0.5 gives 500.
  info_->CenterX(cx * a.Width / k);
  info_->CenterY(cy * a.Height / k);
  AddBrush();
}

void CollageFrameSpriteViewModel::ApplyPosition(const std::string& text) {
  const auto pair = SettingsValues::TwoNumbers(text, NumberSeparator::SingleBlank);
  if (!pair) {
    SettingsValues::LogSkipped(Contexts::Position, "'" + text + "' has fewer than two numbers");
    return;
  }
  // The numbers are kept as given, in view units; SetCollageTranslation converts them to photo
  // pixels.
  translationX_ = pair->first;
  translationY_ = pair->second;
  SetCollageTranslation(translationX_, translationY_);
}

CollageFrameSpriteViewModel::Task CollageFrameSpriteViewModel::SetImage(std::shared_ptr<Lumiva::IO::VFile> file) {
  AssertUiThread();
  if (!file) {
    LumivaPro::Managers::LogManager::LogError(
        std::make_exception_ptr(Platform::Runtime::ArgumentNullException("file", "No photo was given to the cell")));
    co_return;
  }
  LoadingScope indicator;
  // Taken before the load starts, so that when two loads overlap, the one requested last wins even
  // if it finishes first.
  const auto ticket = imageLoads_.Start();
  Image image;
  try {
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    // Nothing has been changed yet, so a failed load keeps the current photo.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    co_return;
  }
  AssertUiThread();
  // The sprite may have been disposed, or another photo requested, while the load was suspended,
  // so this check precedes all changes to its state.
  if (!imageLoads_.IsLatest(ticket) || IsDisposed() || !image || !DxLayer()) co_return;
  file_ = file;
  uImage_ = image;
  SetTextureImage(image);
  DxLayer()->SetTexture(image->InnerUImage());
  // Without a cell the new texture on the photo layer is enough; InitBrush later takes the photo
  // from there.
  if (!info_ || !cellLayer_) co_return;
  const auto pw = static_cast<float>(image->PixelWidth());
  const auto ph = image->PixelHeight();
  info_->XuImage(image->InnerUImage());
  // Fits the new photo from scratch, for templates too, replacing the zoom and translation chosen
  // for the old one.
  SetScale(pw, ph);
  auto brush = std::make_shared<Inkora::CollageEffectBrush>(info_);
  info_->CreateBitmaps(DrawingService()->GetContext());
  // The outline is stored in photo pixels, so it has to be scaled again for the new photo's size.
  GiveOutline(*brush, pw, ph);
  AddCellBrush(brush);
}

std::shared_ptr<Platform::Imaging::WriteableBitmap> CollageFrameSpriteViewModel::CreateIcon() {
  if (!info_) return TransformSpriteBase::CreateIcon();
  if (icon_ && icon_->IsOf(info_)) return icon_->bitmap;
  auto image = Inkor::UImage::CreateUImage();
  info_->CreateIcon(image->InnerUImage(), DrawingService()->GetContext());
  auto bitmap = ImageConverter().CreateIcon(image);
  // The bitmaps are read after the icon is drawn, so the versions kept with it include changes the
  // drawing itself may make.
  const auto& photo = info_->PhotoBitmap();
  const auto& mask = info_->MaskBitmap();
  icon_ = std::make_unique<Icon>(Icon{info_, photo, mask, Icon::VersionOf(photo), Icon::VersionOf(mask), bitmap});
  return bitmap;
}

}  // namespace LumivaPro::Editor

// The property name has to match the one that the FramePath setter passes to SetProperty, or bound
// views would miss a new outline.
PLATFORM_TYPE(LumivaPro::Editor::CollageFrameSpriteViewModel) {
  using S = LumivaPro::Editor::CollageFrameSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the cell's view binds.
  type.ComputedProperty<std::shared_ptr<Platform::UI::Geometry>>(
      "FramePath", [](const Platform::Runtime::Object& sprite) { return static_cast<const S&>(sprite).FramePath(); });
}
