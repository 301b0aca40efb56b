/*
 * Converts sketch styles to and from their names through the platform's enum support. Both
 * functions rely on the registration at the end, so a new style needs its own Member line there.
 */
#include "editor/document/SketchType.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<SketchType> ParseSketchType(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<SketchType>(name);
}

std::string ToString(SketchType value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SketchType) {
  using LumivaPro::Editor::SketchType;
  type.Member("Sketch1", SketchType::Sketch1);
  type.Member("Sketch2", SketchType::Sketch2);
  type.Member("Sketch3", SketchType::Sketch3);
  type.Member("Sketch4", SketchType::Sketch4);
  type.Member("Sketch5", SketchType::Sketch5);
  type.Member("Sketch6", SketchType::Sketch6);
}
