/*
 * Ties the JSON keys of a sprite kind's command configuration to the class members of the same
 * names, through one table the JSON layer works from.
 */
#include "editor/document/SpritesConfigurationCommand.h"

namespace LumivaPro::Editor {

const Platform::Json::Members<SpritesConfigurationCommand>& SpritesConfigurationCommand::JsonMembers() {
  using R = SpritesConfigurationCommand;
  // Built on the first call, once even if threads race for it, then returned by reference. A
  // member missing from this chain has no key in the table.
  static const auto members = Platform::Json::Members<R>(Platform::Json::Policy::MemberName)
                                  .Field("SpriteType", &R::SpriteType)
                                  .Field("ObjectModePrimaryCommands", &R::ObjectModePrimaryCommands)
                                  .Field("ObjectModeSecondaryCommands", &R::ObjectModeSecondaryCommands)
                                  .Field("BrushModePrimaryCommands", &R::BrushModePrimaryCommands)
                                  .Field("BrushModeSecondaryCommands", &R::BrushModeSecondaryCommands)
                                  .Field("Tools", &R::Tools)
                                  .Field("SettingsGroups", &R::SettingsGroups);
  return members;
}

}  // namespace LumivaPro::Editor
