/*
 * Prepares containers as the base control does, then loads a further copy of a container's own
 * template and keeps it in nestedControls_.
 */
#include "editor/workspace/views/SpritesItemsControl.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/markup/DataTemplate.h"

namespace LumivaPro::Views {

void SpritesItemsControl::PrepareContainerForItemOverride(const std::shared_ptr<Platform::UI::DependencyObject>& element,
                                                          const Platform::Runtime::Value& item) {
  ItemsControl::PrepareContainerForItemOverride(element, item);
  const auto presenter = std::dynamic_pointer_cast<Platform::UI::ContentPresenter>(element);
  // An element that is not a ContentPresenter, or has no ContentTemplate of its own, adds nothing.
  if (!presenter) return;
  const auto itemTemplate = presenter->ContentTemplate();
  if (!itemTemplate) return;
  // Copies are only appended, so preparing the same container twice adds two.
  if (auto content = itemTemplate->LoadContent()) nestedControls_.push_back(std::move(content));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SpritesItemsControl) {
  type.Base<Platform::UI::ItemsControl>();
  type.Factory([] { return std::make_shared<LumivaPro::Views::SpritesItemsControl>(); });
}
