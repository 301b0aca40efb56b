/*
 * Climbs the visual tree to the closest ancestor whose attached flag is set; the flag defaults to
 * false.
 */
#include "editor/workspace/views/SwapChainHost.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_ATTACHED_PROPERTY(SwapChainHost, bool, IsHost, PropertyMetadata(false))

std::shared_ptr<FrameworkElement> SwapChainHost::Find(const UIElement& element) {
  // The climb starts at the parent, so a marked element never finds itself. The first marked
  // ancestor ends it, whatever its type.
  for (auto parent = element.VisualParent(); parent; parent = parent->VisualParent())
    if (GetIsHost(*parent)) return std::dynamic_pointer_cast<FrameworkElement>(parent);
  return nullptr;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SwapChainHost) {
  LumivaPro::Views::SwapChainHost::IsHostProperty();
}
