/*
 * Refuses to construct the holder without a message service.
 */
#include "shell/services/CommonServices.h"

#include "platform/runtime/Exceptions.h"

namespace Lumiva::Services {

CommonServices::CommonServices(std::shared_ptr<IMessageService> messageService)
    : messageService_(std::move(messageService)) {
  // Tests the member because the parameter has already been moved from.
  if (!messageService_) throw Platform::Runtime::ArgumentNullException("messageService");
}

}  // namespace Lumiva::Services
