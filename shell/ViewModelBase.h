#pragma once

#include <memory>

#include "shell/BindableBase.h"
#include "shell/services/ICommonServices.h"
#include "shell/services/IMessageService.h"

namespace Lumiva {

// The base of view models that talk over the message bus; the container hands them the common
// services.
class ViewModelBase : public BindableBase {
 public:
  explicit ViewModelBase(std::shared_ptr<Services::ICommonServices> commonServices);
  ~ViewModelBase() override;

 protected:
  const std::shared_ptr<Services::IMessageService>& MessageService() const { return messageService_; }
  const std::shared_ptr<Services::ICommonServices>& CommonServices() const { return commonServices_; }

 private:
  std::shared_ptr<Services::ICommonServices> commonServices_;
  std::shared_ptr<Services::IMessageService> messageService_;
};

}  // namespace Lumiva
