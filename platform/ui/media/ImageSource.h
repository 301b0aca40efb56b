#pragma once

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// Pixels an image element or an image brush shows.
class ImageSource : public DependencyObject {
 protected:
  ImageSource() = default;
};

}  // namespace Platform::UI
