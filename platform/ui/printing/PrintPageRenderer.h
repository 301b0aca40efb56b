#pragma once

#include <memory>

#include "platform/threading/Task.h"
#include "platform/ui/printing/PrintTask.h"

namespace Platform::Graphics {
class Bitmap;
}

namespace Platform::UI {

class UIElement;

// How print services turn a page element into pixels, so that every service prints a page alike.
class PrintPageRenderer {
 public:
  static constexpr double MaximumDpi = 300;

  // Lays `page` out over the printable area of `description` (view units), waits until every
  // picture it shows has finished loading or failed, and draws it at the description's resolution
  // (the coarser axis, at most MaximumDpi): a bitmap that covers the printable area. On the user-interface thread; the
  // page must not be part of a window's tree.
  static Threading::Task<std::shared_ptr<Graphics::Bitmap>> RenderAsync(std::shared_ptr<UIElement> page,
                                                                        PrintPageDescription description);
};

}  // namespace Platform::UI
