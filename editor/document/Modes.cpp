/*
 * Converts Modes to and from text through the runtime's enum helpers and registers the member
 * names. Each name is written as text beside its enumerator, so renaming one means editing both.
 */
#include "editor/document/Modes.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<Modes> ParseModes(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<Modes>(name);
}

std::string ToString(Modes value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::Modes) {
  using LumivaPro::Editor::Modes;
  type.Member("None", Modes::None);
  type.Member("ObjectMode", Modes::ObjectMode);
  type.Member("EraserMode", Modes::EraserMode);
  type.Member("CropMode", Modes::CropMode);
}
