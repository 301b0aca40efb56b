#pragma once

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// How an element's drawing may be kept between frames. Accepted and kept; the renderer draws
// every element the same way whatever is set.
class CacheMode : public DependencyObject {
 protected:
  CacheMode() = default;
};

class BitmapCache : public CacheMode {};

}  // namespace Platform::UI
