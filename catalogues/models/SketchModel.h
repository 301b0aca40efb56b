#pragma once

#include <string>

#include "editor/document/SketchType.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Models::ExplorerDataModels {

// One sketch style tile: the address of its preview picture and the style it asks for.
class SketchModel : public Platform::Runtime::Object {
 public:
  std::string Url;
  LumivaPro::Editor::SketchType Type = LumivaPro::Editor::SketchType::Sketch1;
};

}  // namespace Lumiva::Models::ExplorerDataModels
