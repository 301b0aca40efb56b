#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/SVGBean.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"

namespace Inkora {

class SVGDraw;

// Paints a vector picture over its layer, scaled about the origin to a size: by
// width ÷ (bean width + 1) and height ÷ (bean height + 1). Touches change nothing.
//
// The painted picture is kept apart from the target and laid over it at every draw; it is
// painted again only when the bean, the size, the context's transform or the target's size
// change, so redrawing an unchanged picture costs one composition.
class SVGBrush final : public Brush {
 public:
  // The size starts as the bean's. Fails with ArgumentNull for no bean.
  explicit SVGBrush(std::shared_ptr<SVGBean> bean);
  ~SVGBrush() override;

  // With true, the target is cleared before the bean is painted.
  void ClearBrush(bool clear);
  void SetSize(float width, float height);

  // Paints and completes. A size or bean size that gives no finite scale (a bean of size −1)
  // paints no shape; the clear still applies. The context's transform is put back as it was.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  struct Painted {
    std::uint64_t bean = 0;
    Platform::Graphics::Matrix3x2 transform;
    Platform::Graphics::SizeU size;
    float dpiX = 0, dpiY = 0;
    friend bool operator==(const Painted&, const Painted&) = default;
  };
  void Paint(const Painted& key, const Platform::Graphics::Matrix3x2& scaled);

  std::shared_ptr<SVGBean> bean_;
  // Keeps the shapes' geometries and brushes between paints of an unchanged bean.
  std::unique_ptr<SVGDraw> renderer_;
  float width_ = 0;
  float height_ = 0;
  bool clear_ = false;
  // The bean alone over transparency, in target pixels, and where it was painted.
  std::shared_ptr<Platform::Graphics::DeviceContext> device_;
  std::shared_ptr<Platform::Graphics::Bitmap> picture_;
  Platform::Graphics::RectI pictureRect_;
  Painted painted_;
};

}  // namespace Inkora
