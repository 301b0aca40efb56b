/*
 * Lays copies of a prepared stamp along a curve and shows the result in the layer. Draw sets up a
 * private context over the stamp bitmap, lets Stamp add what the stroke has gained, then rebuilds
 * the layer from the stamp bitmap, in erase mode together with the snapshot. stamped_ carries the
 * distance reached from one draw to the next, so a growing stroke adds new stamps to the old ones.
 */
#include "engine/brushes/BitmapBrush.h"

#include <functional>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "engine/core/detail/ColorOf.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

std::int32_t BitmapBrush::BrushDrawMode() const {
  ThrowIfDisposed();
  return drawMode_;
}

void BitmapBrush::BrushDrawMode(std::int32_t value) {
  ThrowIfDisposed();
  drawMode_ = value;
}

void BitmapBrush::SetProperties(std::shared_ptr<XUImage> texture, float size, float spacing, Color color) {
  SetTexture(std::move(texture));
  SetSize(size);
  SetSpacing(spacing);
  SetColor(color);
}

void BitmapBrush::SetTexture(std::shared_ptr<XUImage> texture) {
  ThrowIfDisposed();
  texture_ = std::move(texture);
}

void BitmapBrush::SetSize(float size) {
  ThrowIfDisposed();
  size_ = size;
}

void BitmapBrush::SetSpacing(float spacing) {
  ThrowIfDisposed();
  spacing_ = spacing;
}

void BitmapBrush::SetAngle(float angle) {
  ThrowIfDisposed();
  angle_ = angle;
}

void BitmapBrush::SetColor(Color color) {
  ThrowIfDisposed();
  color_ = detail::ColorOf(color);
}

void BitmapBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  if (!own_ || !own_->HasDevices()) {
    // A first draw, or the first after DXDispose: the remembered distance is kept.
    const auto target = context->GetTargetBitmap();
    if (!target) return;  // nothing to stamp over
    const SizeF size = target->Size();
    stampBitmap_ = context->CreateBitmapOfSize(size.width, size.height);
    // Copied before the layer is drawn over below; a later copy would already hold the cuts.
    snapshot_ = context->CreateBitmapCopy(*target);
    own_ = DrawingContext::CloneContext(*context, stampBitmap_);
    prepared_.reset();
  }
  auto& own = own_->Device();
  // One or two touches count as a stroke's start and wipe earlier stamps; from the third on,
  // stamps add up across draws.
  if (Touches().size() < 3) {
    own.BeginDraw();
    own.Clear();
    own.EndDraw();
  }
  if (!Stamp(context)) return;
  auto& device = context->Device();
  if (drawMode_ == 0) {
    device.BeginDraw();
    device.Clear();
    device.DrawBitmap(*stampBitmap_);
    device.EndDraw();
  } else if (drawMode_ == 1) {
    // Leaves the snapshot times one minus the stamp's alpha: an alpha of 0.25 keeps 75 per cent.
    // Starting from the snapshot each time stops old stamps from cutting twice.
    auto cut = CompositeEffect::Create();
    cut->Mode(CompositeMode::DestinationOut);
    cut->SetInput(0, snapshot_);
    cut->SetInput(1, stampBitmap_);
    // The layer's context keeps source-over: the cleared target takes the effect as it is.
    device.BeginDraw();
    device.Clear();
    device.DrawImage(*cut);
    device.EndDraw();
  }
  completion();
}

bool BitmapBrush::Stamp(const std::shared_ptr<DrawingContext>& context) {
  curve_.Update(Touches());
  const double length = curve_.Length();
  const double spacing = spacing_;
  // Written this way round so that NaN is caught as well as a negative spacing; the draw then goes
  // on without new stamps.
  if (!(spacing >= 0)) return true;
  // Spacing 0 lays one stamp per draw, at the stamped distance.
  const bool once = spacing == 0;
  auto& own = own_->Device();
  // With spacing 10, stamped_ 20 and length 45, stamps fall at 30 and 40; the remaining 5 count
  // towards the next draw.
  for (bool first = true; once ? first : stamped_ + spacing <= length; first = false) {
    const double at = stamped_ + spacing;
    const PointF point = curve_.PointAt(at);
    if (!texture_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
    const auto bitmap = picture_.Get(texture_, context, [weak = std::weak_ptr<Layer>(Parent())] {
      if (auto layer = weak.lock()) layer->IsDrawNeeded(true);
    });
    // stamped_ has not moved for this stamp, so the next draw resumes at the same place.
    if (!bitmap) return false;
    if (!prepared_) Prepare(bitmap);
    const float half = size_ / 2;
    own.BeginDraw();
    own.DrawBitmap(*prepared_, RectF{point.x - half, point.y - half, point.x + half, point.y + half});
    own.EndDraw();
    stamped_ = at;
  }
  return true;
}

// Tint and rotation are done once here, so a stamp is just a scaled bitmap. The bitmap keeps the
// texture's size, and corners turned past its edge are cut off.
void BitmapBrush::Prepare(const std::shared_ptr<Bitmap>& texture) {
  const auto silhouette = own_->CreateColorSilhouette(texture, color_);
  const SizeF size = texture->Size();
  prepared_ = own_->CreateBitmapOfSize(size.width, size.height);
  auto painter = own_->CreateDeviceContext(prepared_);
  painter->BeginDraw();
  painter->Clear();
  painter->Transform(Matrix3x2::Rotation(angle_, {size.width / 2, size.height / 2}));
  painter->DrawImage(*silhouette);
  painter->Transform(Matrix3x2::Identity());
  painter->EndDraw();
}

// own_ stays, without devices, which makes the next Draw set everything up again; Teardown drops
// it too.
void BitmapBrush::Release() {
  if (own_) own_->DXDispose();
  stampBitmap_.reset();
  snapshot_.reset();
  prepared_.reset();
}

void BitmapBrush::DXDispose() {
  ThrowIfDisposed();
  Release();
}

void BitmapBrush::Teardown() {
  Release();
  own_.reset();
  texture_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
