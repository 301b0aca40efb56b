#pragma once

#include <memory>

#include "shell/services/IMessageService.h"

namespace Lumiva::Services {

// What every view model takes from the container.
class ICommonServices {
 public:
  virtual ~ICommonServices() = default;
  virtual std::shared_ptr<IMessageService> MessageService() const = 0;
};

}  // namespace Lumiva::Services
