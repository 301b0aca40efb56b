/*
 * Defines the defaulted constructor and destructor and registers BindableBase as the type's base.
 */
#include "shell/ViewModelBaseNew.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva {

ViewModelBaseNew::ViewModelBaseNew() = default;
ViewModelBaseNew::~ViewModelBaseNew() = default;

}  // namespace Lumiva

PLATFORM_TYPE(Lumiva::ViewModelBaseNew) { type.Base<Lumiva::BindableBase>(); }
