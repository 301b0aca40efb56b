#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace Lumiva::Models::ExplorerDataModels {

// One run-out kind: the name the run-out tool reads and the title shown.
class RunOutItem : public Platform::Runtime::Object {
 public:
  std::string Name;
  std::string Title;
};

}  // namespace Lumiva::Models::ExplorerDataModels
