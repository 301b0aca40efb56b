/*
 * Draws one page element into a bitmap of its printable area. The page is laid out first, then its
 * unfinished pictures are awaited and the layout repeated until none is pending, and only then are
 * the pixels drawn.
 */
#include "platform/ui/printing/PrintPageRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace Platform::UI {

namespace {
// The loads still running among the pictures that `page` shows.
std::vector<Threading::Task<void>> PendingLoads(const std::shared_ptr<UIElement>& page) {
  // The page is added to its descendants because it may itself be a picture.
  auto elements = VisualTreeHelper::GetDescendants(*page);
  elements.push_back(page);
  std::vector<Threading::Task<void>> pending;
  for (const auto& element : elements) {
    auto image = std::dynamic_pointer_cast<Image>(element);
    auto bitmap = image ? std::dynamic_pointer_cast<BitmapImage>(image->Source()) : nullptr;
    if (bitmap && !bitmap->LoadTask().IsCompleted()) pending.push_back(bitmap->LoadTask());
  }
  return pending;
}

void LayOut(UIElement& page, Size area) {
  page.Measure(area);
  page.Arrange(Rect(0, 0, area.Width, area.Height));
}

// At 150 dpi a width of 793.7 units gives 793.7 * 150 / 96 = 1240 pixels. The lower bound of 1
// keeps a sliver that rounds to 0 from asking for a bitmap without width or height.
std::uint32_t Pixels(double viewUnits, double dpi) {
  return static_cast<std::uint32_t>(std::max(1.0, std::round(viewUnits * dpi / 96.0)));
}

void DrawPage(UIElement& page, const std::shared_ptr<Graphics::Bitmap>& target, double scale) {
  ElementRenderer renderer;
  renderer.Draw(page, target, scale);
}
}  // namespace

Threading::Task<std::shared_ptr<Graphics::Bitmap>> PrintPageRenderer::RenderAsync(std::shared_ptr<UIElement> page,
                                                                                   PrintPageDescription description) {
  if (!page) throw Runtime::ArgumentNullException("page");
  const Size area{description.ImageableRect.Width, description.ImageableRect.Height};
  // Written as a negation so that NaN, which fails each comparison, is refused too.
  if (!(area.Width > 0 && area.Height > 0 && description.DpiX > 0 && description.DpiY > 0))
    throw Runtime::ArgumentException("A printed page needs a printable area and a resolution.", "description");
  LayOut(*page, area);
  // A picture that is still decoding would print as an empty page.
  for (auto pending = PendingLoads(page); !pending.empty(); pending = PendingLoads(page)) {
    co_await Threading::TaskFactory::WhenAll(std::move(pending));
    // A loaded picture can change the sizes around it, and the new layout may bring up further
    // loads, which the loop then looks for.
    LayOut(*page, area);
  }
  // The renderer scales both axes alike: the finer axis gives way.
  const double dpi = std::min({description.DpiX, description.DpiY, MaximumDpi});
  Graphics::BitmapProperties properties;
  properties.dpiX = properties.dpiY = static_cast<float>(dpi);
  auto bitmap = Graphics::Bitmap::Create({Pixels(area.Width, dpi), Pixels(area.Height, dpi)}, properties);
  // The scale is pixels per view unit: 300 dpi gives 3.125.
  DrawPage(*page, bitmap, dpi / 96.0);
  co_return bitmap;
}

}  // namespace Platform::UI
