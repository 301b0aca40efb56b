#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/CanvasMatchType.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Object.h"

namespace Lumiva::Models::ExplorerDataModels {

// A face-region tile of the canvas effect, or a result the tool made and reported back (its
// picture, where it sits and its scale).
class CanvasEffectItem : public Platform::Runtime::Object {
 public:
  std::string Url;
  LumivaPro::Editor::CanvasMatchType Type = LumivaPro::Editor::CanvasMatchType::half_face_left;
  std::string Name;
  std::shared_ptr<IO::VFile> File;
  std::vector<std::int32_t> Coords;
  float Scale = 0.0F;
};

}  // namespace Lumiva::Models::ExplorerDataModels
