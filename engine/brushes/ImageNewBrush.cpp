/*
 * Lays textured stamps along the touch curve into a stroke bitmap, then paints that stroke on the
 * target or cuts it out of the parent layer's picture. The stroke bitmap and the distance already
 * stamped last from draw to draw, so each draw adds just the stamps the curve has gained.
 * Settings, jitter and undo history live in the shared record; undo and redo only move its
 * position and raise a flag, and the next Draw shows the chosen state. When a picture is still
 * pending, Draw returns without completing and a later draw carries on.
 */
#include "engine/brushes/ImageNewBrush.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "engine/core/detail/ColorOf.h"
#include "platform/graphics/Angles.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/Matrix4x4.h"
#include "platform/graphics/OpacityEffect.h"
#include "platform/graphics/StampCompositor.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/Transform3DEffect.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

constexpr double kPi = 3.141592653589793;

// Direction of the segment between two midpoints in degrees, by the brush's three cases; none
// when the midpoints coincide (the formula would divide by zero).
std::optional<float> DirectionOf(PointF previous, PointF midpoint) {
  const double dx = double{midpoint.x} - previous.x, dy = double{midpoint.y} - previous.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return std::nullopt;
  double degrees;
  // The cases cover the circle from −90 to 270 degrees: (3, 4) gives about 53, (−3, 4) about 127,
  // (−3, −4) about 233 and (3, −4) about −53. asin alone could not tell left from right, hence the
  // split on dx.
  if (dx > 0) {
    degrees = std::asin(dy / length) * 180 / kPi;
  } else if (dy > 0) {
    degrees = std::acos(dx / length) * 180 / kPi;
  } else {
    degrees = std::asin(std::abs(dy) / length) * 180 / kPi + 180;
  }
  return static_cast<float>(degrees);
}

Matrix3x2 ScaleBy(double x, double y) {
  Matrix3x2 m;
  m.m11 = static_cast<float>(x);
  m.m22 = static_cast<float>(y);
  return m;
}

// Vectors are rows here, so the translation moves from the third row of the 3 × 2 matrix to the
// fourth row of the 4 × 4 one.
Matrix4x4 Lift(const Matrix3x2& m) {
  Matrix4x4 r;
  r.m[0] = {m.m11, m.m12, 0, 0};
  r.m[1] = {m.m21, m.m22, 0, 0};
  r.m[3] = {m.m31, m.m32, 0, 1};
  return r;
}

}  // namespace

ImageNewBrush::ImageNewBrush(std::shared_ptr<ImageBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
  // The record outlives the brush, so each new brush starts the jitter table from its beginning.
  info_->ResetPositions();
  const Color c = info_->BrushColor();
  // The colour's own alpha byte is not used: the record's opacity is the stamp's alpha.
  baseColor_ = {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, info_->Opacity() / 100};
  stampColor_ = baseColor_;
  // StampAlongCurve changes Angle as it goes; KeepAngle holds the value it returns to.
  info_->KeepAngle(info_->Angle());
}

// Saves a copy of the target as the newest history state; the first parameter is not used.
// TextureCount does not move here: CheckStateBitmalList does that after the append.
void ImageNewBrush::SetLastState(const std::shared_ptr<XUImage>&, const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!info_ || !drawingContext) return;
  const auto target = drawingContext->GetTargetBitmap();
  if (!target) return;
  SizeU size = target->PixelSize();
  float dpiX = target->DpiX(), dpiY = target->DpiY();
  const auto layer = info_->ParentLayer();
  // A loaded parent texture sets the state's size and DPI in place of the target's. The two sizes
  // can differ, which is why the copy below is the clipped one.
  if (const auto texture = layer ? layer->GetTexture() : nullptr; texture && texture->IsLoaded()) {
    const auto bitmap = texture->GetBitmap();
    size = bitmap->PixelSize();
    dpiX = bitmap->DpiX();
    dpiY = bitmap->DpiY();
  }
  auto state = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, dpiX, dpiY, BitmapOptions::Target});
  state->CopyFromBitmapClipped({0, 0}, *target);
  info_->AppendState(std::move(state));
}

// The position can go down to −1, one before the first state, where Draw shows an empty layer.
// From state 1, two undos reach −1 and a third does nothing.
void ImageNewBrush::UndoState() {
  ThrowIfDisposed();
  if (!info_ || info_->TextureCount() == -1) return;
  info_->TextureCount(info_->TextureCount() - 1);
  info_->IsUndoOrRedo(true);
}

void ImageNewBrush::RedoState() {
  ThrowIfDisposed();
  if (!info_) return;
  // The size is cast to signed before the subtraction: an empty history gives −1 as the last
  // position, where an unsigned size would wrap to a huge one.
  if (info_->TextureCount() >= static_cast<std::int32_t>(info_->History().size()) - 1) return;
  info_->TextureCount(info_->TextureCount() + 1);
  info_->IsUndoOrRedo(true);
}

void ImageNewBrush::SetTexture(std::shared_ptr<XUImage> texture) {
  ThrowIfDisposed();
  texture_ = std::move(texture);
}

void ImageNewBrush::SetSize(float size) {
  ThrowIfDisposed();
  if (info_) info_->Size(size);
}

void ImageNewBrush::SetSpacing(float spacing) {
  ThrowIfDisposed();
  if (info_) info_->Spacing(spacing);
}

void ImageNewBrush::SetAngle(float angle) {
  ThrowIfDisposed();
  if (info_) info_->Angle(angle);
}

void ImageNewBrush::AddTexture(std::shared_ptr<XUImage> texture) {
  ThrowIfDisposed();
  // Refused here because stamping hands each entry on without a null check.
  if (!texture) throw Platform::Runtime::ArgumentNullException("texture");
  textures_.push_back(std::move(texture));
}

void ImageNewBrush::MarkParent() const {
  if (auto layer = Parent()) layer->IsDrawNeeded(true);
}

void ImageNewBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (!info_) {
    completion();
    return;
  }
  ImageBrushInfo& info = *info_;
  auto& device = context->Device();
  // A pending undo or redo comes before any stamping. The flag is lowered once the state is shown,
  // so the next draw is an ordinary one again.
  if (info.IsUndoOrRedo()) {
    const auto& history = info.History();
    const std::int32_t shown = info.TextureCount();
    device.BeginDraw();
    device.Clear();
    // A position outside the history shows nothing rather than reading past it.
    if (shown >= 0 && shown < static_cast<std::int32_t>(history.size())) device.DrawBitmap(*history[shown]);
    device.EndDraw();
    info.IsUndoOrRedo(false);
    completion();
    return;
  }
  const std::int32_t mode = info.BrushMode();
  const auto layer = info.ParentLayer();
  const auto texture = layer ? layer->GetTexture() : nullptr;
  if (Touches().empty() || (mode != 0 && mode != 2 && mode != 3) || !texture) {
    completion();
    return;
  }
  // The callback holds the layer weakly, so a picture still being waited for does not keep the
  // layer alive.
  const auto parent = parentPicture_.Get(texture, context, [weak = std::weak_ptr<Layer>(Parent())] {
    if (auto l = weak.lock()) l->IsDrawNeeded(true);
  });
  if (!parent) return;
  // Made once at the parent picture's size and DPI, then kept, so stamps from earlier draws stay
  // in the stroke.
  if (!strokeBitmap_) {
    strokeBitmap_ = Bitmap::Create(parent->PixelSize(), {PixelFormat::Bgra8Premultiplied, parent->DpiX(),
                                                         parent->DpiY(), BitmapOptions::Target});
  }
  if (StampAlongCurve(context) == Stamped::Waiting) return;
  Compose(*context, parent);
  // Must follow Compose: SetLastState copies the target, which holds the finished stroke only now.
  if (info.IsReleased()) SetLastState(nullptr, context);
  completion();
}

ImageNewBrush::Stamped ImageNewBrush::StampAlongCurve(const std::shared_ptr<DrawingContext>& context) {
  ImageBrushInfo& info = *info_;
  // A previous midpoint with a zero coordinate is skipped, and coinciding midpoints give no
  // direction; in both cases directionAngle_ keeps its last value.
  curve_.Update(Touches(), [this, &info](PointF previous, PointF midpoint) {
    if (!info.AutoOrient() || previous.x == 0 || previous.y == 0) return;
    if (const auto degrees = DirectionOf(previous, midpoint)) directionAngle_ = *degrees;
  });
  const double length = curve_.Length();
  const double spacing = info.Spacing();
  // Written as a negation so that NaN is turned away along with negative spacing.
  if (!(spacing >= 0)) return Stamped::All;
  // Spacing 0 lays one stamp per draw, at the stamped distance.
  const bool once = spacing == 0;
  // stamped_ carries over between draws. With spacing 10, stamped_ at 0 and a curve 35 long,
  // stamps fall at 10, 20 and 30; the 5 left over wait until the curve reaches 40.
  for (bool first = true; once ? first : stamped_ + spacing <= length; first = false) {
    if (textures_.empty()) return Stamped::All;
    if (texturePosition_ >= textures_.size()) texturePosition_ = 0;
    const auto bitmap = stampPicture_.Get(textures_[texturePosition_], context, [this] { MarkParent(); });
    // Leaves before any jitter value is read or stamped_ moves, so the next draw resumes at this
    // same stamp.
    if (!bitmap) return Stamped::Waiting;
    const PointF at = curve_.PointAt(stamped_ + spacing);

    // The absolute value keeps the hue from going negative: a jitter of 90 and a table value of
    // −1.5 give hue 135. The alpha is set afterwards from the record's opacity.
    if (info.HueJitter() != 0) {
      stampColor_ = HueToRgb(std::abs(info.HueJitter() * info.NextValue(ImageBrushInfo::Jitter::Hue)));
      stampColor_.a = info.Opacity() / 100;
    } else {
      stampColor_ = baseColor_;
    }
    // With angle jitter on, the Rotateangle steps at the end of the loop add up from stamp to
    // stamp. Without it, Angle goes back to KeepAngle before each stamp.
    if (info.JitterSliderValueAngle() != 0) {
      info.AngleJitter(info.JitterSliderValueAngle() * info.NextValue(ImageBrushInfo::Jitter::Angle));
    } else {
      info.Angle(info.KeepAngle());
      info.AngleJitter(0);
    }
    if (info.SizeJitter() != 0) {
      const float r = std::abs(info.NextValue(ImageBrushInfo::Jitter::Size));
      // One table value serves both sides, so the proportions hold. Jitter 50 with r = 1.5 gives
      // 0.375, and a height of 40 becomes 25.
      const float shrink = info.SizeJitter() / 100 * r * 0.5f;
      info.Height(info.KeepSizeHeight() - info.KeepSizeHeight() * shrink);
      info.Width(info.KeepSizeWidth() - info.KeepSizeWidth() * shrink);
    } else {
      info.Width(info.KeepSizeWidth());
      info.Height(info.KeepSizeHeight());
      info.SizeJitter(0);
    }
    info.WrapPositions();
    ++texturePosition_;
    const float scatter = std::trunc(info.Scatter());
    // Converting a float outside the integer's range is undefined, hence the clamp and the 0 for
    // NaN or infinity. The call is made for 0 too, which resets the offsets left by an earlier
    // stamp.
    info.ScatterValue(std::isfinite(scatter) ? static_cast<std::int32_t>(std::clamp(scatter, -1e9f, 1e9f)) : 0);

    Lay(bitmap, StampTransform(bitmap->Size(), at), context);

    stamped_ += spacing;
    info.Angle(info.Angle() + info.Rotateangle());
    // Starts again at 0 without keeping the remainder: 350 + 15 gives 0.
    if (info.Angle() >= 360) info.Angle(0);
  }
  return Stamped::All;
}

// Steps apply from left to right: centre on the origin, squish, rotate, scale to Width × Height,
// move to the curve point plus scatter. The squish comes before the rotation and so follows the
// texture's own x axis; the scale comes after it and follows the layer's axes. Squish 50 halves
// the texture's width, and 0 means no squish.
Matrix3x2 ImageNewBrush::StampTransform(SizeF texture, PointF at) const {
  const ImageBrushInfo& info = *info_;
  Matrix3x2 m = Matrix3x2::Translation(-texture.width / 2, -texture.height / 2);
  if (info.Squish() != 0) m = m * ScaleBy(info.Squish() / 100.0, 1);
  const float radians = (info.Angle() + directionAngle_ + info.AngleJitter()) * static_cast<float>(RadiansPerDegree);
  Matrix3x2 rotation;
  rotation.m11 = std::cos(radians);
  rotation.m12 = std::sin(radians);
  rotation.m21 = -rotation.m12;
  rotation.m22 = rotation.m11;
  m = m * rotation;
  m = m * ScaleBy(double{info.Width()} / texture.width, double{info.Height()} / texture.height);
  return m * Matrix3x2::Translation(static_cast<float>(at.x + info.ScatterX()),
                                    static_cast<float>(at.y + info.ScatterY()));
}

void ImageNewBrush::Lay(const std::shared_ptr<Bitmap>& bitmap, const Matrix3x2& transform, const std::shared_ptr<DrawingContext>& context) {
  const ImageBrushInfo& info = *info_;
  const Bitmap& texture = *bitmap;
  // Replaces the colour StampAlongCurve chose, opacity included, so this must run before the
  // opacity is read below. The hue moves one degree per stamp and repeats after 360 stamps.
  if (info.NeedToBeColored() && info.IsGradient()) {
    if (rainbowHue_ >= 360) rainbowHue_ = 0;
    stampColor_ = HueToRgb(rainbowHue_);
    stampColor_.a = 1;
    rainbowHue_ += 1;
  }
  const float opacity = stampColor_.a;
  if (throughEffects_) {
    // Created with the first stamp that needs it and kept, since its target, the stroke bitmap,
    // stays the same for later stamps.
    if (!strokeDevice_) strokeDevice_ = context->CreateDeviceContext(strokeBitmap_);
    std::shared_ptr<Image> input = bitmap;
    if (info.NeedToBeColored()) {
      auto tint = TintEffect::Create();
      tint->Color(stampColor_);
      tint->SetInput(0, input);
      input = tint;
    }
    auto placed = Transform3DEffect::Create();
    placed->TransformMatrix(Lift(transform));
    placed->SetInput(0, input);
    auto faded = OpacityEffect::Create();
    faded->Opacity(opacity);
    faded->SetInput(0, placed);
    strokeDevice_->BeginDraw();
    strokeDevice_->DrawImage(*faded);
    strokeDevice_->EndDraw();
    return;
  }
  // The tint multiplies every straight channel, alpha included, and the opacity the result:
  // on premultiplied pixels both are one factor per channel.
  ColorF factor{opacity, opacity, opacity, opacity};
  if (info.NeedToBeColored()) {
    // The stamp colour's alpha counts twice for a tinted stamp, once in the tint and once as
    // opacity: 0.5 gives a factor of 0.25, where an untinted stamp gets 0.5.
    const float a = std::clamp(stampColor_.a, 0.0f, 1.0f) * std::clamp(opacity, 0.0f, 1.0f);
    factor = {std::clamp(stampColor_.r, 0.0f, 1.0f) * a, std::clamp(stampColor_.g, 0.0f, 1.0f) * a,
              std::clamp(stampColor_.b, 0.0f, 1.0f) * a, a};
  } else {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    factor = {a, a, a, a};
  }
  // The transform maps DIPs; the kernel works in pixels of both bitmaps.
  const Matrix3x2 pixels = ScaleBy(96.0 / texture.DpiX(), 96.0 / texture.DpiY()) * transform *
                           ScaleBy(strokeBitmap_->DpiX() / 96.0, strokeBitmap_->DpiY() / 96.0);
  StampCompositor::Draw(texture, pixels, factor, *strokeBitmap_);
}

void ImageNewBrush::Compose(DrawingContext& context, const std::shared_ptr<Bitmap>& parent) {
  auto& device = context.Device();
  device.BeginDraw();
  if (info_->IsDraw()) {
    device.DrawBitmap(*strokeBitmap_);
  } else {
    auto cut = CompositeEffect::Create();
    // Keeps the parent where the stroke is transparent: a stroke alpha of 0.25 leaves three
    // quarters of the parent's pixel. Input 0 is the picture being cut and input 1 the cutter, so
    // their order matters.
    cut->Mode(CompositeMode::DestinationOut);
    cut->SetInput(0, parent);
    cut->SetInput(1, strokeBitmap_);
    device.Clear();
    device.DrawImage(*cut);
  }
  device.EndDraw();
}

// Drops this brush's hold on the record; other brushes sharing it keep its table and history.
void ImageNewBrush::ReleaseAll() {
  strokeDevice_.reset();
  strokeBitmap_.reset();
  texture_.reset();
  textures_.clear();
  info_.reset();
}

// Releases the resources without running Teardown. With info_ gone, the setters that write to the
// record do nothing and Draw completes at once, which is what their null checks are for.
void ImageNewBrush::DXDispose() {
  ThrowIfDisposed();
  ReleaseAll();
}

void ImageNewBrush::Teardown() {
  ReleaseAll();
  Brush::Teardown();
}

}  // namespace Inkora
