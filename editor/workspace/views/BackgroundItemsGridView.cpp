/*
 * Passes a pick in this grid up to the BackgroundControl that contains it, found by climbing the
 * visual tree at the moment of the pick.
 */
#include "editor/workspace/views/BackgroundItemsGridView.h"

#include <memory>

#include "editor/workspace/views/BackgroundControl.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace LumivaPro::Views {

BackgroundItemsGridView::BackgroundItemsGridView() {
  SelectionChanged.add([this](const auto&, const auto&) { HandOverSelection(); });
}

void BackgroundItemsGridView::HandOverSelection() {
  const auto picked = SelectedItem();
  // A cleared selection is not passed on, so the control keeps its last pick.
  if (picked.IsEmpty()) return;
  // The climb ends at the nearest BackgroundControl; without one above, the pick has no effect.
  for (auto at = Platform::UI::VisualTreeHelper::GetParent(*this); at;
       at = Platform::UI::VisualTreeHelper::GetParent(*at)) {
    if (auto control = std::dynamic_pointer_cast<BackgroundControl>(at)) {
      control->SelectedItem(picked);
      return;
    }
  }
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::BackgroundItemsGridView) {
  type.Base<Platform::UI::GridView>();
  type.Factory([] { return std::make_shared<LumivaPro::Views::BackgroundItemsGridView>(); });
}
