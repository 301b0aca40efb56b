/*
 * Paints cloned pixels through a blurred stroke mask and keeps the intermediate bitmaps between
 * renders. Draw settles which picture supplies the pixels, Prepare makes or reuses the device
 * objects, Update brings mask_ and then result_ up to date, and Draw puts result_ on the layer.
 * kept_ records what those two bitmaps were made from, so it has to be reset whenever either of
 * them is replaced. The margin helpers decide how far around the touches a change can show, and
 * both the partial redo and the final blit rely on them.
 */
#include "engine/brushes/CloneBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawingContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

CloneBrush::CloneBrush(std::shared_ptr<CloneBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

// Drops the device context and the bitmaps but leaves the stroke style and the effects; Prepare
// makes the missing ones at the next draw. kept_ goes too, since it would otherwise describe
// bitmaps that are no longer there.
void CloneBrush::DXDispose() {
  ThrowIfDisposed();
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.reset();
  result_.reset();
  kept_.reset();
}

namespace {

// The rectangle grown to whole pixels of `scale`, so that clips have no soft edges.
RectF Outward(const RectF& r, float scale) {
  // At scale 1.5 a left edge of 10.3 is pixel 15.45, floored to 15, which is 10 again in touch
  // units; a right edge of 20.1 is pixel 30.15, raised to 31, which is about 20.67.
  return {std::floor(r.left * scale) / scale, std::floor(r.top * scale) / scale, std::ceil(r.right * scale) / scale,
          std::ceil(r.bottom * scale) / scale};
}

RectF Grown(const RectF& r, float by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Bounds of the touches from index `first` to the end. `first` must be a valid index, because its
// point seeds the box; a single touch gives a box of no size, which the callers then grow.
RectF BoundsOf(const std::vector<std::shared_ptr<Touch>>& touches, std::size_t first) {
  const PointF start = touches[first]->Point();
  RectF box{start.x, start.y, start.x, start.y};
  for (std::size_t i = first; i < touches.size(); ++i) {
    const PointF p = touches[i]->Point();
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return box;
}

// Runs `draw` on `device`'s target inside `area` only, over a transparent clear of it.
template <class Draw>
void Redo(DeviceContext& device, const std::optional<RectF>& area, Draw&& draw) {
  device.BeginDraw();
  std::shared_ptr<RectangleGeometry> clip;
  // Without an area nothing is clipped and the clear wipes the whole target; with one, the pixels
  // outside it stay as earlier updates left them.
  if (area) {
    clip = RectangleGeometry::Create(*area);
    device.PushLayer(clip.get());
  }
  device.Clear(ColorF{0, 0, 0, 0});
  draw();
  if (area) device.PopLayer();
  device.EndDraw();
}

}  // namespace

// Half the width lies on each side of the line, plus 2 spare: a width of 10 gives 7. The absolute
// value keeps the margin positive for a negative width.
float CloneBrush::StrokeMargin() const { return std::abs(info_->BrushWidth()) / 2 + 2; }

// The kernel's reach is computed in pixels, so the blur's σ is multiplied by the scale on the way
// in and the reach divided by it on the way out, with 1 to spare.
float CloneBrush::BlurMargin(float scale) const {
  return static_cast<float>(Platform::Graphics::detail::GaussianReach(info_->BrushHardness() * scale)) / scale + 1;
}

RectF CloneBrush::Reach(float dpi) const {
  // Only the stroke's neighbourhood can show: the rest of the mask is transparent.
  const float scale = dpi / 96;
  return Outward(Grown(BoundsOf(Touches(), 0), StrokeMargin() + BlurMargin(scale)), scale);
}

void CloneBrush::Prepare(const DrawingContext& context, const Bitmap& texture) {
  if (!style_) {
    StrokeStyleProperties properties;
    properties.startCap = properties.endCap = properties.dashCap = CapStyle::Round;
    properties.lineJoin = LineJoin::Round;
    properties.miterLimit = 10;
    style_ = StrokeStyle::Create(properties);
  }
  if (!device_) device_ = context.CreateDeviceContext();
  // Both size and DPI must match, since the mask, the result and the texture are drawn over one
  // another without any scaling.
  const auto fits = [&](const std::shared_ptr<Bitmap>& b) {
    return b && b->PixelSize() == texture.PixelSize() && b->DpiX() == texture.DpiX() && b->DpiY() == texture.DpiY();
  };
  if (!fits(mask_) || !fits(result_)) {
    const BitmapProperties properties{PixelFormat::Bgra8Premultiplied, texture.DpiX(), texture.DpiY(),
                                      BitmapOptions::Target};
    mask_ = Bitmap::Create(texture.PixelSize(), properties);
    result_ = Bitmap::Create(texture.PixelSize(), properties);
    // The new bitmaps hold nothing of the stroke yet, so the next Update must not take the partial
    // path.
    kept_.reset();
  }
  if (!blur_) {
    blur_ = GaussianBlurEffect::Create();
    move_ = Transform3DEffect::Create();
    composite_ = CompositeEffect::Create(2);
    // The blurred mask is input 0 and the picture input 1: the picture's pixels survive in
    // proportion to the mask's alpha, which is also how the brush opacity reaches the result.
    composite_->Mode(CompositeMode::SourceIn);
    composite_->SetInput(0, blur_);
    composite_->SetInput(1, move_);
  }
}

void CloneBrush::Update(const std::shared_ptr<Bitmap>& picture) {
  // What the kept mask and result were made from; anything else changed means a full redo.
  const Kept now{info_->Version(), picture, picture->ContentVersion(), Touches().size()};
  // Fewer touches than were kept also forces a full redo, because a partial one can add segments
  // but cannot take away the old ones.
  const bool full = !kept_ || kept_->infoVersion != now.infoVersion || kept_->picture.lock() != picture ||
                    kept_->pictureVersion != now.pictureVersion || kept_->touches > now.touches;
  if (!full && kept_->touches == now.touches) return;

  const float scale = mask_->DpiX() / 96;
  std::optional<RectF> maskArea, resultArea;
  // With 5 touches kept and 7 now, the box covers indices 4 to 6: the last kept touch is where the
  // first new segment starts, and its round cap turns into a join. Draw's check for empty touches
  // keeps the count at 1 or more, so the subtraction cannot wrap.
  if (!full) {
    // New touches change the mask only around the segments from the last kept touch on.
    maskArea = Outward(Grown(BoundsOf(Touches(), kept_->touches - 1), StrokeMargin()), scale);
    // A changed mask pixel spreads through the blur, so the result changes in a wider area than
    // the mask does.
    resultArea = Outward(Grown(*maskArea, BlurMargin(scale)), scale);
  }
  const auto& touches = Touches();
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(touches.front()->Point(), FigureBegin::Filled);
  // The first line runs from the first touch to itself, so that a single touch still has a segment
  // for the round caps to show on.
  for (const auto& touch : touches) sink->AddLine(touch->Point());
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  const auto paint = SolidColorBrush::Create({0, 0, 0, info_->BrushOpacity()});
  device_->Target(mask_);
  // The whole path is stroked again inside the clip instead of adding the new segments on top;
  // with a translucent paint, separate strokes would darken where they overlap.
  Redo(*device_, maskArea, [&] { device_->DrawGeometry(*path, *paint, info_->BrushWidth(), style_.get()); });

  blur_->SetInput(0, mask_);
  blur_->StandardDeviation(info_->BrushHardness());
  move_->SetInput(0, picture);
  move_->TransformMatrix(info_->IsDraw() ? Matrix4x4::Translation(info_->TranslateX(), info_->TranslateY(), 0)
                                         : Matrix4x4::Identity());
  // The target moves off mask_ before the composite reads that bitmap through blur_.
  device_->Target(result_);
  const RectF area = resultArea ? *resultArea : Reach(mask_->DpiX());
  Redo(*device_, resultArea, [&] { device_->DrawImage(*composite_, {0, 0}, area); });
  // Recorded last: if a call above throws, the old record stands and the next update does the same
  // work again.
  kept_ = now;
}

void CloneBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  const auto parent = info_->ParentLayer();
  if (!parent || parent->IsDisposed() || !parent->GetTexture()) return;
  // Needed even when SourceImage supplies the pixels, because Prepare takes the size and DPI of
  // the mask from it.
  const auto texture = texture_.Get(parent->GetTexture(), context, *this);
  if (!texture) return;
  std::shared_ptr<Bitmap> picture = texture;
  if (!info_->IsDraw()) {
    const auto sourceImage = info_->SourceImage();
    if (!sourceImage) return;
    picture = source_.Get(sourceImage, context, *this);
    if (!picture) return;
  }
  auto& device = context->Device();
  // Drawing into the very bitmap it reads would read pixels it has already changed.
  if (picture == device.Target()) picture = context->CreateBitmapCopy(*picture);

  // The mask, its blur and the result are kept between renders; new touches redo only the
  // part of them they change.
  Prepare(*context, *texture);
  Update(picture);
  device.BeginDraw();
  device.DrawImage(*result_, {0, 0}, Reach(result_->DpiX()));
  device.EndDraw();
  completion();
}

void CloneBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.reset();
  result_.reset();
  blur_.reset();
  move_.reset();
  composite_.reset();
  style_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
