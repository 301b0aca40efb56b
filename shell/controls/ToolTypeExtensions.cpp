/*
 * Looks up the hidden tag attached to a tool type member and hands it out as an owned text, or as
 * nothing when there is no attribute.
 */
#include "shell/controls/ToolTypeExtensions.h"

namespace LumivaPro::CustomAtributes::HiddenTags {

std::optional<std::string> ToolTypeExtensions::GetHiddenTag(LumivaPro::Editor::ToolType member) {
  const auto* attribute = ToolTypeEnumExtensions::GetAttribute<ToolTypeHiddenTagInfoAttribute>(member);
  if (!attribute) return std::nullopt;
  return attribute->HiddenTag();
}

}  // namespace LumivaPro::CustomAtributes::HiddenTags
