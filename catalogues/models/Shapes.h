#pragma once

#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Models::ExplorerDataModels {

// One erase shape of the packaged list: its preview and the drawing the eraser cuts with.
class Shapes : public Platform::Runtime::Object {
 public:
  static const Platform::Json::Members<Shapes>& JsonMembers();

  std::string IconUrl;
  std::string ResourceUrl;
};

}  // namespace Lumiva::Models::ExplorerDataModels
