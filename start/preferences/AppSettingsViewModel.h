#pragma once

#include "shell/ViewModelBaseNew.h"

namespace Lumiva::ViewModels {

// The common base of the preferences' panels; the panel template is chosen by the derived class.
class AppSettingsViewModel : public ViewModelBaseNew {};

}  // namespace Lumiva::ViewModels
