/*
 * Selects the first current settings group whose key is one of the two replace-image keys; without
 * a match the selection stays.
 */
#include "editor/workspace/commands/ReplaceCommand.h"

#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/EditorViewModel.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> ReplaceCommand::HandleCommand(std::shared_ptr<EditorViewModel> editor) {
  auto& strip = *editor->SettingsGroupViewModel();
  // Iterates over a copy, so selecting a group cannot upset the loop.
  for (const auto& group : std::vector(strip.CurrentSettingsGroups()->Items())) {
    if (group && (group->GroupKey == "WINDOWSPRITE_REPLACE_IMAGE" || group->GroupKey == "COLLAGE_REPLACE_IMAGE")) {
      strip.CurrentSettingsGroup(group);
      break;
    }
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}

}  // namespace LumivaPro::Editor
