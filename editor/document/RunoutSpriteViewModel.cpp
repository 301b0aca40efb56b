/*
 * Turns a stretch kind and its panel values into the numbers a run-out brush draws with.
 * AdjustAndAddDxLayer has to come first, as it stores the untouched source and its pixel size,
 * from which the cut line, length and radius are worked out. CreateRunout then picks the kind and
 * its starting values, and the panel setters change single values afterwards; both paths end in
 * QueueBrush, which hands the brush the full set. When a draw completes, a handler marks the layer
 * as changed, and GetDrawableImage then takes a fresh copy from it.
 */
#include "editor/document/RunoutSpriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/brushes/RunOutBrush.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

using Platform::Graphics::PointF;
using Platform::Runtime::CheckedTruncate;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The two icon keys join "Position", a direction word and "Icon".
std::string IconKey(const char* direction) { return std::string("Position") + direction + "Icon"; }

}  // namespace

// sourceImage_ is still null here, so the QueueBrush call behind each setter returns early. That
// matters: further on it calls shared_from_this(), which throws while no shared_ptr owns the
// object. With width_ and height_ at 0, the line, length and radius come out as 0; the angles
// already get usable values, -90 and 90.
RunoutSpriteViewModel::RunoutSpriteViewModel(Editor::ToolType toolType,
                                             std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                             std::shared_ptr<IDrawingServices> drawingService)
    : StaticSpriteViewModel(toolType, std::move(commonServices), std::move(drawingService)) {
  // Without a picture these set the engine values only; nothing is drawn yet.
  StretchPosition(50);
  StretchLength(50);
  StretchStartAngle(90);
  StretchEndAngle(270);
  StretchRadius(100);
}

void RunoutSpriteViewModel::RegisterKind() { SpriteFactory::Register<RunoutSpriteViewModel>("RunoutSpriteViewModel"); }

// ---- set-up ----

Platform::Threading::Task<RunoutSpriteViewModel::Image> RunoutSpriteViewModel::GenerateTexture(Resource resource) {
  file_ = resource ? resource->ItemVFile : nullptr;
  co_return co_await ImageConverter().CreateUImage(file_);
}

RunoutSpriteViewModel::Task RunoutSpriteViewModel::AdjustAndAddDxLayer() {
  // The first load is the layer's own picture, into which every result is baked; the brush reads
  // a copy that nothing draws on. One decode serves both.
  copyImage_ = TextureImage();
  // Without a picture no layer is added and sourceImage_ stays unset, which turns later QueueBrush
  // calls into no-ops.
  if (copyImage_) {
    // The names run crosswise: copyImage_ is the loaded picture that goes into the layer,
    // sourceImage_ the duplicate for the brush. It is taken before the layer gets the picture, so
    // no draw can be in it.
    sourceImage_ = copyImage_->CreateCopy(DrawingService()->GetContext());
    width_ = static_cast<float>(copyImage_->PixelWidth());
    height_ = copyImage_->PixelHeight();
    DxLayer()->SetTexture(copyImage_->InnerUImage());
    DrawingService()->AddLayer(DxLayer());
  }
  co_return;
}

void RunoutSpriteViewModel::SetInitialSize(float pixelWidth, float pixelHeight) {
  Width(pixelWidth * S());
  Height(pixelHeight * S());
}

RunoutSpriteViewModel::Task RunoutSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  CreateRunout(resource);
  MakeLayerRow();
  co_return;
}

// The item is already read by CreateLayerItemModelAsync, through CreateRunout.
RunoutSpriteViewModel::Task RunoutSpriteViewModel::ApplyInitialSettings(Resource) { co_return; }

RunoutSpriteViewModel::Task RunoutSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  CreateRunout(resource);
  // Refreshes the row at once; the draw just queued refreshes it again when it completes.
  UpdateBanner();
  co_return;
}

void RunoutSpriteViewModel::DisposeAdditionalResources() {
  if (drawableImage_ && drawableImage_->IsLoaded()) drawableImage_->Unload();
}

// ---- the kind ----

void RunoutSpriteViewModel::CreateRunout(const Resource& resource) {
  // A null resource or a missing text becomes an empty string, which matches no kind.
  const std::string text = resource && resource->Text ? *resource->Text : std::string();
  std::optional<Kind> kind;
  if (text == "Horizontal") kind = Kind::Horizontal;
  else if (text == "Vertical") kind = Kind::Vertical;
  else if (text == "Split Horizontal") kind = Kind::SplitHorizontal;
  else if (text == "Split Vertical") kind = Kind::SplitVertical;
  else if (text == "Radial") kind = Kind::Radial;
  if (!kind) {
    // Another item of the catalogue that is no stretch: the user keeps what they had.
    AddBrush();
    return;
  }
  if (resource && ResourceContext()) ResourceContext()->ResourceItemType = resource->ResourceItemType;
  IsSplitStretch(false);
  ConfigEllipse();
  IsAdvanced(false);

  // Both sizes come from AdjustAndAddDxLayer. The halves are whole pixels: a width of 401 gives
  // 200, just as SetPosition(50) cuts 200.5 to 200.
  const float iw = width_, ih = height_;
  const std::int32_t halfWidth = CheckedTruncate<std::int32_t>(iw, 0) / 2;
  const std::int32_t halfHeight = CheckedTruncate<std::int32_t>(ih, 0) / 2;
  // The cut line's largest turn: the angle of the picture's diagonal from the line.
  const double acrossVertical = Degrees(std::atan((iw * 0.5) / (ih * 0.5)));
  const double acrossHorizontal = Degrees(std::atan((ih * 0.5) / (iw * 0.5)));
  switch (*kind) {
    case Kind::Horizontal:
    case Kind::SplitHorizontal:
      left_ = PointF{static_cast<float>(halfWidth), 0};
      right_ = PointF{static_cast<float>(halfWidth), ih};
      deltaPosition_ = halfWidth;
      maxAngle_ = acrossVertical;
      if (*kind == Kind::Horizontal) {
        // Starts with the direction the up/left button gives, 3 here and 2 for Vertical.
        direction_ = 3;
        DownRightResourceName(IconKey("Right"));
        UpLeftResourceName(IconKey("Left"));
        IsAdvanced(true);
      } else {
        direction_ = 5;
        // Matches SetLength(50): 0.8 * 0.5 + 0.1 = 0.5 of the side.
        length_ = iw * 0.5F;
        IsSplitStretch(true);
      }
      break;
    case Kind::Vertical:
    case Kind::SplitVertical:
      left_ = PointF{0, static_cast<float>(halfHeight)};
      right_ = PointF{iw, static_cast<float>(halfHeight)};
      deltaPosition_ = halfHeight;
      maxAngle_ = acrossHorizontal;
      if (*kind == Kind::Vertical) {
        direction_ = 2;
        DownRightResourceName(IconKey("Down"));
        UpLeftResourceName(IconKey("Up"));
        IsAdvanced(true);
      } else {
        direction_ = 4;
        length_ = ih * 0.5F;
        IsSplitStretch(true);
      }
      break;
    case Kind::Radial:
      // Equal to the panel values 90 and 270 less 180, and the radius below to SetRadius(100). The
      // line, direction and length keep what the former kind left in them.
      startAngle_ = -90;
      endAngle_ = 90;
      depth_ = 1.0F;
      center_ = PointF{static_cast<float>(halfWidth), static_cast<float>(halfHeight)};
      radius_ = std::sqrt(iw * iw + ih * ih);
      PricelVisibility(true);
      break;
  }
  // Must be set before the draw below, since QueueBrush passes it on as the brush type; PlaceLine
  // and SetPosition also choose their axis by it.
  runoutType_ = static_cast<std::int32_t>(*kind);
  deltaRotate_ = 0;
  AddBrush();
}

// Hides the centre handle and clears its offset for a newly chosen kind. It does not touch
// center_; the Radial case sets that and shows the handle again.
void RunoutSpriteViewModel::ConfigEllipse() {
  PricelVisibility(false);
  EllipseTranslationX(0);
  EllipseTranslationY(0);
}

void RunoutSpriteViewModel::Activate() {
  if (runoutType_ == static_cast<std::int32_t>(Kind::Radial)) PricelVisibility(true);
}

void RunoutSpriteViewModel::Deactivate() { PricelVisibility(false); }

// ---- drawing ----

void RunoutSpriteViewModel::QueueBrush(BrushSize size) {
  if (!DxLayer() || !sourceImage_) return;
  const auto& waiting = DxLayer()->Brushes();
  // Looks for our last brush among those the layer has yet to draw. While it waits, further
  // changes overwrite its values, so a quick slider drag does not pile up one brush per step.
  const bool pending = runOutBrush_ && std::find(waiting.begin(), waiting.end(), runOutBrush_) != waiting.end();
  if (!pending) runOutBrush_ = std::make_shared<Inkora::RunOutBrush>();
  auto& brush = *runOutBrush_;
  brush.SetType(static_cast<Inkora::RunoutType>(runoutType_));
  // The latest caller decides the output size, even for a waiting brush: a settings change that
  // reaches the first, undrawn brush replaces its source-pixel size with the view size.
  const auto output = size == BrushSize::SourcePixels ? std::make_shared<Inkora::BitmapInfo>(width_, height_)
                                                      : std::make_shared<Inkora::BitmapInfo>(Width(), Height());
  brush.SetTexture(sourceImage_->InnerUImage(), output);
  // Both value sets go in for every kind, the radial one first and then the cut line; the type set
  // above tells them apart.
  brush.SetValues(center_, radius_, startAngle_, endAngle_, depth_);
  brush.SetValues(left_, right_, direction_, length_);
  // A waiting brush already has its completion handler and its End() call from when it was queued,
  // so it needs just a redraw request.
  if (pending) {
    DxLayer()->DrawNeeded();
    return;
  }
  DxLayer()->AddBrush(runOutBrush_);
  // Only a drawn result may replace the erasers' copy and the row's banner.
  std::weak_ptr<RunoutSpriteViewModel> weak = std::static_pointer_cast<RunoutSpriteViewModel>(shared_from_this());
  brush.drawCompleted([weak] {
    auto self = weak.lock();
    if (!self || self->IsDisposed()) return;
    self->updated_ = true;
    self->UpdateBanner();
  });
  brush.End();
}

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> RunoutSpriteViewModel::GetDrawableImage() {
  // Before any draw there is no copy yet: the picture as it stands is the one to erase.
  if (updated_ || !drawableImage_) {
    // Needs a layer with a texture. The flag is raised by the completion handler, so a setting
    // that is queued but not yet drawn still returns the earlier copy.
    drawableImage_ = DxLayer()->GetTexture()->GetCopy(DrawingService()->GetContext());
    updated_ = false;
  }
  co_return drawableImage_;
}

// ---- settings ----

void RunoutSpriteViewModel::StretchPosition(float value) {
  SetProperty(stretchPosition_, value, "StretchPosition");
  SetPosition(value);
}

void RunoutSpriteViewModel::StretchRotate(float value) {
  SetProperty(stretchRotate_, value, "StretchRotate");
  SetStretchRotate(value);
}

void RunoutSpriteViewModel::StretchLength(float value) {
  SetProperty(stretchLength_, value, "StretchLength");
  SetLength(value);
}

void RunoutSpriteViewModel::StretchDepth(float value) {
  SetProperty(stretchDepth_, value, "StretchDepth");
  SetDepth(value);
}

void RunoutSpriteViewModel::StretchRadius(float value) {
  SetProperty(stretchRadius_, value, "StretchRadius");
  SetRadius(value);
}

void RunoutSpriteViewModel::StretchStartAngle(float value) {
  SetProperty(stretchStartAngle_, value, "StretchStartAngle");
  // Panel angles lie 180 above the engine's: 90 becomes -90 and 270 becomes 90.
  startAngle_ = value - 180;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::StretchEndAngle(float value) {
  SetProperty(stretchEndAngle_, value, "StretchEndAngle");
  endAngle_ = value - 180;
  AddBrushForSettings();
}

namespace {

// 1 and 3 are Vertical and SplitVertical, whose cut line runs from the left edge to the right one.
// The other kinds, Radial included, count as a line from top to bottom.
bool LineAcross(std::int32_t runoutType) { return runoutType == 1 || runoutType == 3; }

}  // namespace

// Shifts the two ends by deltaRotate_ in opposite directions, so the line turns about its midpoint
// and the position holds. With position 200 and turn 82 in a 400 by 400 picture, a top-to-bottom
// line goes from (282, 0) to (118, 400).
void RunoutSpriteViewModel::PlaceLine() {
  const float position = static_cast<float>(deltaPosition_);
  const float rotate = static_cast<float>(deltaRotate_);
  if (LineAcross(runoutType_)) {
    left_ = PointF{0, position - rotate};
    right_ = PointF{width_, position + rotate};
  } else {
    left_ = PointF{position + rotate, 0};
    right_ = PointF{position - rotate, height_};
  }
}

void RunoutSpriteViewModel::SetPosition(float position) {
  // The line moves along the side it cuts: position 25 in a picture 800 high puts a left-to-right
  // line at 200.
  const float extent = LineAcross(runoutType_) ? height_ : width_;
  // A value that is no number leaves the line where it is.
  deltaPosition_ = CheckedTruncate<std::int32_t>(extent * position / 100.0F, deltaPosition_);
  PlaceLine();
  AddBrushForSettings();
}

void RunoutSpriteViewModel::SetStretchRotate(float angle) {
  // The panel value is a share of maxAngle_ in 180ths, turned into radians for tan. In a 400 by
  // 400 picture maxAngle_ is 45, so 90 means 22.5 degrees, t is about 0.414 and the ends shift by
  // 82 pixels.
  const double t = std::tan(angle * maxAngle_ / 180.0 * std::numbers::pi / 180.0);
  const double extent = LineAcross(runoutType_) ? height_ : width_;
  // Near a right angle t overflows any integer: such a turn leaves the line unturned.
  deltaRotate_ = CheckedTruncate<std::int32_t>(0.5 * extent * t, 0);
  PlaceLine();
  AddBrushForSettings();
}

void RunoutSpriteViewModel::SetLength(float length) {
  const float side = direction_ == 5 ? width_ : height_;
  // Maps 0 to 100 onto 10 to 90 percent of the side: with a side of 1000, 0 gives 100, 50 gives
  // 500 and 100 gives 900.
  length_ = side * 8.0F / 10.0F * length / 100.0F + side / 10.0F;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::SetDepth(float depth) {
  // Negative values give a reciprocal and positive ones a doubling: -2 becomes 0.5, 2 becomes 4.
  // Zero has its own case, which also keeps it out of the division.
  if (depth < 0) depth_ = -1.0F / depth;
  else if (depth > 0) depth_ = 2.0F * depth;
  else depth_ = 1.0F;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::SetRadius(float radius) {
  // A percentage of the picture's diagonal: 50 in a 300 by 400 picture gives 250.
  radius_ = std::sqrt(width_ * width_ + height_ * height_) * radius / 100.0F;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::OnRunoutDownRightArrowButton() {
  // The icon key tells which axis the kind uses: "PositionDownIcon" gives 0, while
  // "PositionRightIcon", or a key not yet set, gives 1.
  direction_ = downRightResourceName_.find("Down") != std::string::npos ? 0 : 1;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::OnRunoutUpLeftArrowButton() {
  direction_ = upLeftResourceName_.find("Up") != std::string::npos ? 2 : 3;
  AddBrushForSettings();
}

void RunoutSpriteViewModel::EllipseManipulation(float x, float y) {
  // Divides by the factor SetInitialSize multiplies by, which brings view units back to source
  // pixels. The point replaces the old centre and is not added to it.
  center_ = PointF{x / S(), y / S()};
  AddBrushForSettings();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::RunoutSpriteViewModel) {
  using S = LumivaPro::Editor::RunoutSpriteViewModel;
  // The names registered here have to equal those the setters pass to SetProperty, or a binding
  // would miss the change.
  type.Base<LumivaPro::Editor::StaticSpriteViewModel>();
  // What the settings panel's templates bind two-way.
  type.Property("StretchPosition", &S::StretchPosition, &S::StretchPosition);
  type.Property("StretchRotate", &S::StretchRotate, &S::StretchRotate);
  type.Property("StretchLength", &S::StretchLength, &S::StretchLength);
  type.Property("StretchDepth", &S::StretchDepth, &S::StretchDepth);
  type.Property("StretchRadius", &S::StretchRadius, &S::StretchRadius);
  type.Property("StretchStartAngle", &S::StretchStartAngle, &S::StretchStartAngle);
  type.Property("StretchEndAngle", &S::StretchEndAngle, &S::StretchEndAngle);
  type.Property("IsSplitStretch", &S::IsSplitStretch, &S::IsSplitStretch);
  type.Property("IsAdvanced", &S::IsAdvanced, &S::IsAdvanced);
  type.Property("UpLeftResourceName", &S::UpLeftResourceName, &S::UpLeftResourceName);
  type.Property("DownRightResourceName", &S::DownRightResourceName, &S::DownRightResourceName);
}
