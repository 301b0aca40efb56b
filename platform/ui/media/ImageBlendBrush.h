#pragma once

#include <memory>

#include "platform/graphics/BlendEffect.h"
#include "platform/ui/media/Brush.h"

namespace Platform::UI {

class ImageSource;

// A picture blended under one of the graphics layer's blend modes over what lies below.
class ImageBlendBrush : public Brush {
 public:
  std::shared_ptr<ImageSource> Source() const;
  void Source(std::shared_ptr<ImageSource> value);
  Graphics::BlendMode Mode() const;
  void Mode(Graphics::BlendMode value);
  static const DependencyProperty& SourceProperty();
  static const DependencyProperty& ModeProperty();
};

}  // namespace Platform::UI
