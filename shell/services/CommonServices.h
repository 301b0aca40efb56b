/*
 * Stores the message service received at construction and shares its ownership with callers.
 */
#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "shell/services/ICommonServices.h"

namespace Lumiva::Services {

class CommonServices final : public Platform::Runtime::Object, public ICommonServices {
 public:
  explicit CommonServices(std::shared_ptr<IMessageService> messageService);

  // The constructor has already rejected null, so callers need not test for it.
  std::shared_ptr<IMessageService> MessageService() const override { return messageService_; }

 private:
  std::shared_ptr<IMessageService> messageService_;
};

}  // namespace Lumiva::Services
