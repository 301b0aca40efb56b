#pragma once

#include <memory>

#include "shell/services/ICommonServices.h"

namespace LumivaPro::Views {

// The common services of the locator's current scope, which the account forms' view models take.
std::shared_ptr<Lumiva::Services::ICommonServices> FormServices();

}  // namespace LumivaPro::Views
