#pragma once

#include "shell/BindableBase.h"

namespace Lumiva {

// The base of view models that need nothing from the container.
class ViewModelBaseNew : public BindableBase {
 public:
  ViewModelBaseNew();
  ~ViewModelBaseNew() override;
};

}  // namespace Lumiva
