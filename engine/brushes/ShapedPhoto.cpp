#include "engine/brushes/ShapedPhoto.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/CompositeEffect.h"

namespace Inkora {

using namespace Platform::Graphics;

bool PhotoArrival::Ready(const std::shared_ptr<XUImage>& image, const std::shared_ptr<DrawingContext>& context,
                         Adopt adopt, std::function<void()> arrived) {
  if (arrived) *arrived_ = std::move(arrived);
  auto photo = pending_.Get(image, context, [image, adopt, told = arrived_] {
    if (image->IsDisposed() || !image->IsLoaded()) return;
    adopt(image->GetBitmap());
    if (*told) (*told)();
  });
  if (!photo) return false;
  adopt(std::move(photo));
  return true;
}

std::shared_ptr<Bitmap> BitmapLike(const Bitmap& photo) {
  return Bitmap::Create(photo.PixelSize(),
                        {PixelFormat::Bgra8Premultiplied, photo.DpiX(), photo.DpiY(), BitmapOptions::Target});
}

void DrawShapedPhoto(const DrawingContext& context, DeviceContext& target, const SvgDocument& shape,
                     const std::shared_ptr<Bitmap>& mask, const std::shared_ptr<Bitmap>& photo,
                     const Matrix3x2& placement) {
  auto painter = context.CreateDeviceContext(mask);
  painter->SetDpi(mask->DpiX(), mask->DpiY());
  painter->BeginDraw();
  painter->Clear();
  shape.Draw(*painter);
  painter->EndDraw();

  auto placed = AffineTransform2DEffect::Create();
  placed->SetInput(0, photo);
  placed->TransformMatrix(placement);
  auto cut = CompositeEffect::Create();
  cut->Mode(CompositeMode::SourceIn);
  cut->SetInput(0, mask);
  cut->SetInput(1, placed);
  target.BeginDraw();
  target.Clear();
  target.DrawImage(*cut);
  target.EndDraw();
}

}  // namespace Inkora
