/*
 * Registers the panels' common base type under the shell's view-model base.
 */
#include "start/preferences/AppSettingsViewModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::ViewModels::AppSettingsViewModel) { type.Base<Lumiva::ViewModelBaseNew>(); }
