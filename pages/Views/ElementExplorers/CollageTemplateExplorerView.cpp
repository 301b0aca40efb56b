/*
 * Describes the collage-template view to the runtime: its base, its factory and its ViewModel
 * property.
 */
#include "pages/Views/ElementExplorers/CollageTemplateExplorerView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::CollageTemplateExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::CollageTemplateExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  // Create also loads the markup and finds parentListView_, which Fill dereferences.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
