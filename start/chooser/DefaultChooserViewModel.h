#pragma once

#include <memory>

#include "start/chooser/ChooserItemViewModel.h"

namespace Lumiva::ViewModels {

// The empty page: no source, nothing to pick.
class DefaultChooserViewModel : public ChooserItemViewModel {
 public:
  using ChooserItemViewModel::ChooserItemViewModel;
};

}  // namespace Lumiva::ViewModels
