#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/SettingsGroup.h"
#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

// What the editor offers for one kind of sprite: the commands of its two command boxes in object
// mode and in the other modes, its eraser tools and its settings groups. A list the file leaves
// out stays absent, so that asking for it fails rather than offering nothing by mistake.
class SpritesConfigurationCommand : public Platform::Runtime::Object {
 public:
  using Names = std::optional<std::vector<std::string>>;

  // The ResourceItemType member name.
  std::string SpriteType;
  Names ObjectModePrimaryCommands;
  Names ObjectModeSecondaryCommands;
  Names BrushModePrimaryCommands;
  Names BrushModeSecondaryCommands;
  Names Tools;
  std::optional<std::vector<std::shared_ptr<SettingsGroup>>> SettingsGroups;

  static const Platform::Json::Members<SpritesConfigurationCommand>& JsonMembers();
};

}  // namespace LumivaPro::Editor
