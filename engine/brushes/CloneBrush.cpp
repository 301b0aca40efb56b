#include "engine/brushes/CloneBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawingContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

CloneBrush::CloneBrush(std::shared_ptr<CloneBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void CloneBrush::DXDispose() {
  ThrowIfDisposed();
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.reset();
  blur_.reset();
  move_.reset();
  composite_.reset();
}

std::shared_ptr<Bitmap> CloneBrush::Mask(const DrawingContext& context, const Bitmap& texture) {
  if (!style_) {
    StrokeStyleProperties properties;
    properties.startCap = properties.endCap = properties.dashCap = CapStyle::Round;
    properties.lineJoin = LineJoin::Round;
    properties.miterLimit = 10;
    style_ = StrokeStyle::Create(properties);
  }
  if (!device_) device_ = context.CreateDeviceContext();
  if (!mask_ || mask_->PixelSize() != texture.PixelSize() || mask_->DpiX() != texture.DpiX() ||
      mask_->DpiY() != texture.DpiY()) {
    mask_ = Bitmap::Create(texture.PixelSize(), {PixelFormat::Bgra8Premultiplied, texture.DpiX(), texture.DpiY(),
                                                 BitmapOptions::Target});
  }
  const auto& touches = Touches();
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(touches.front()->Point(), FigureBegin::Filled);
  for (const auto& touch : touches) sink->AddLine(touch->Point());
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  const auto paint = SolidColorBrush::Create({0, 0, 0, info_->BrushOpacity()});
  device_->Target(mask_);
  device_->BeginDraw();
  device_->Clear(ColorF{0, 0, 0, 0});
  device_->DrawGeometry(*path, *paint, info_->BrushWidth(), style_.get());
  device_->EndDraw();
  return mask_;
}

RectF CloneBrush::Reach(float dpi) const {
  // Only the stroke's neighbourhood can show: the rest of the mask is transparent, so the effects
  // are evaluated there alone. The margin is the stroke's half width and the blur's reach.
  const float scale = dpi / 96;
  const float margin = std::abs(info_->BrushWidth()) / 2 +
                       static_cast<float>(Platform::Graphics::detail::GaussianReach(info_->BrushHardness() * scale)) / scale + 2;
  RectF box{Touches().front()->Point().x, Touches().front()->Point().y, Touches().front()->Point().x,
            Touches().front()->Point().y};
  for (const auto& touch : Touches()) {
    const PointF p = touch->Point();
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

void CloneBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  const auto parent = info_->ParentLayer();
  if (!parent || parent->IsDisposed() || !parent->GetTexture()) return;
  const auto texture = texture_.Bitmap(parent->GetTexture(), context, *this);
  if (!texture) return;
  std::shared_ptr<Bitmap> picture = texture;
  if (!info_->IsDraw()) {
    const auto sourceImage = info_->SourceImage();
    if (!sourceImage) return;
    picture = source_.Bitmap(sourceImage, context, *this);
    if (!picture) return;
  }
  auto& device = context->Device();
  // Drawing into the very bitmap it reads would read pixels it has already changed.
  if (picture == device.Target()) picture = context->CreateBitmapCopy(*picture);

  const auto mask = Mask(*context, *texture);
  if (!blur_) {
    blur_ = GaussianBlurEffect::Create();
    move_ = Transform3DEffect::Create();
    composite_ = CompositeEffect::Create(2);
    composite_->Mode(CompositeMode::SourceIn);
    composite_->SetInput(0, blur_);
    composite_->SetInput(1, move_);
  }
  blur_->SetInput(0, mask);
  blur_->StandardDeviation(info_->BrushHardness());
  move_->SetInput(0, picture);
  move_->TransformMatrix(info_->IsDraw() ? Matrix4x4::Translation(info_->TranslateX(), info_->TranslateY(), 0)
                                         : Matrix4x4::Identity());

  device.BeginDraw();
  device.DrawImage(*composite_, {0, 0}, Reach(device.DpiX()));
  device.EndDraw();
  completion();
}

void CloneBrush::Teardown() {
  DXDispose();
  style_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
