/*
 * Registers the empty page's type, which adds no properties to its base.
 */
#include "start/chooser/DefaultChooserViewModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::ViewModels::DefaultChooserViewModel) {
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
}
