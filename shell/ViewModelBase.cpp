/*
 * Gives view models their common services and the message service taken from them, both held for
 * the object's lifetime.
 */
#include "shell/ViewModelBase.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva {

ViewModelBase::ViewModelBase(std::shared_ptr<Services::ICommonServices> commonServices)
    : commonServices_(std::move(commonServices)) {
  // Must come before the next line, which calls through the pointer.
  if (!commonServices_) throw Platform::Runtime::ArgumentNullException("commonServices");
  messageService_ = commonServices_->MessageService();
}

ViewModelBase::~ViewModelBase() = default;

}  // namespace Lumiva

PLATFORM_TYPE(Lumiva::ViewModelBase) { type.Base<Lumiva::BindableBase>(); }
