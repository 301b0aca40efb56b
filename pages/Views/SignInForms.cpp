/*
 * Asks the current service locator for the common services, anew on each call.
 */
#include "pages/Views/SignInForms.h"

#include "shell/ServiceLocator.h"

namespace LumivaPro::Views {

std::shared_ptr<Lumiva::Services::ICommonServices> FormServices() {
  return ServiceLocator::Current()->GetService<Lumiva::Services::ICommonServices>();
}

}  // namespace LumivaPro::Views
