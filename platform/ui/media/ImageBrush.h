#pragma once

#include <memory>

#include "platform/ui/media/Brush.h"

namespace Platform::UI {

class ImageSource;

// Paints a picture stretched over the area.
class ImageBrush : public Brush {
 public:
  std::shared_ptr<UI::ImageSource> ImageSource() const;
  void ImageSource(std::shared_ptr<UI::ImageSource> value);
  static const DependencyProperty& ImageSourceProperty();
};

}  // namespace Platform::UI
