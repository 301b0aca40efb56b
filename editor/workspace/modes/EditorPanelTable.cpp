/*
 * Decides what happens to the ten editor panels for each pair of mode and event. Small functions
 * each change one panel or a few related ones through the EditorViewModel, and PanelRows arranges
 * them in rows with one slot for each panel. RowOf hands out a row, whose slots are run from left
 * to right. Panels keep their state between events, so what one mode disables or hides stays so
 * until another row restores it; entering object mode undoes much of what eraser and crop mode
 * set.
 */
#include "editor/workspace/modes/EditorPanelTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesConfiguration.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/ItemsExplorerViewModel.h"
#include "editor/workspace/SpriteDimensionViewModel.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {

using Row = EditorPanelTable::Row;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

// The sprite can be null when nothing is current, so callers test it before following it.
const Sprite& CurrentSpriteOf(EditorViewModel& editor) { return editor.SpritesModel()->CurrentSprite(); }
// Having no current tool counts as having no explorer; the two tests below treat a missing tool
// the same way.
bool ToolHasExplorer(EditorViewModel& editor) {
  return editor.CurrentTool() && editor.CurrentTool()->ItemExplorerViewModel();
}
bool ToolSelectsGroups(EditorViewModel& editor) {
  return editor.CurrentTool() && editor.CurrentTool()->IsAutoSelectionGroupSupport();
}
bool ToolShowsDimension(EditorViewModel& editor) {
  return editor.CurrentTool() && editor.CurrentTool()->IsSpriteDimensionSupport();
}

// Keeps the order of the items and drops those that are null or not an ICommand, since the cast
// gives null for both. The list is new on each call, so filling one box does not alter another.
std::shared_ptr<CommandBoxViewModel::CommandList> BoxCommands(const CommandItems& items) {
  auto commands = std::make_shared<CommandBoxViewModel::CommandList>();
  for (const auto& item : items)
    if (auto command = std::dynamic_pointer_cast<ICommand>(item)) commands->Add(std::move(command));
  return commands;
}
// Without a sprite, or with one that has no resource context, the box keeps the commands it had.
void ShowPrimaryCommandsOfSprite(EditorViewModel& editor, Modes mode) {
  const auto& sprite = CurrentSpriteOf(editor);
  if (!sprite || !sprite->ResourceContext()) return;
  editor.PrimaryCommandBoxViewModel()->Commands(
      BoxCommands(SpritesConfiguration::GetPrimaryCommands(sprite->ResourceContext()->ResourceItemType, mode)));
}

// The eraser is made in the background; the mode does not wait for it.
Platform::Threading::FireAndForget CreateEraserInBackground(std::shared_ptr<PluginEraserTool> eraserTool,
                                                            Sprite sprite) {
  // Nobody awaits this coroutine, so a failure has to be caught and logged here. The tool and the
  // sprite are taken by value, which keeps both alive in the coroutine while it is suspended, even
  // if the editor moves on to another sprite.
  try {
    auto creating = eraserTool->CreateEraser(std::move(sprite));
    co_await creating;
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
}

// A sprite can be erased if an object-mode command of its kind, primary or secondary, has the
// title "Erase". The match is on the exact title, so renaming that command would make its groups
// unavailable in eraser mode.
bool OffersErase(const SpriteViewModelBase& sprite) {
  if (!sprite.ResourceContext()) return false;
  const auto kind = sprite.ResourceContext()->ResourceItemType;
  const auto hasErase = [](const CommandItems& items) {
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item && item->ItemTitle() == "Erase"; });
  };
  return hasErase(SpritesConfiguration::GetPrimaryCommands(kind, Modes::ObjectMode)) ||
         hasErase(SpritesConfiguration::GetSecondaryCommands(kind, Modes::ObjectMode));
}

// ---- object mode ----

void ObjectModeEnteredToolBox(EditorViewModel& editor) {
  auto& toolBox = *editor.ToolBoxViewModel();
  const auto tools = toolBox.AllTools();
  const auto& start = editor.StartContext();
  // Start runs only while no list of available tools is set, so coming back to object mode with a
  // list in place does not start again.
  if (start && !start->AvailableTools()) {
    try {
      start->Start(tools);
    } catch (const Platform::Runtime::InvalidOperationException&) {
      // A start that names no tool of the box: the visit goes on with none selected.
      Managers::LogManager::LogError(std::current_exception());
    }
  }
  // Asked again because Start has run in between; without a list the availabilities stay as they
  // are.
  if (start && start->AvailableTools()) toolBox.UpdateToolsAvailablities(start->AvailableTools());
  // Without a start context the selection is cleared.
  toolBox.SelectedTool(start ? start->SelectedTool() : nullptr);
  toolBox.ModeAlignment("Top");
  // Undoes the disabling done on entering crop mode.
  toolBox.IsEnable(true);
}
// Lifts both limits the other modes set: eraser mode's unavailable groups and crop mode's disabled
// panel.
void ObjectModeEnteredLayers(EditorViewModel& editor) {
  for (const auto& group : editor.SpritesModel()->SpritesGroups()->Items()) group->IsAvailable(true);
  editor.LayerViewModel()->IsEnable(true);
}
void HideSettingsPanel(EditorViewModel& editor) { editor.SettingsViewModel()->IsVisible(false); }
// Enabling is needed as well as showing, because crop mode leaves this box visible but disabled.
void ObjectModeEnteredPrimaryBox(EditorViewModel& editor) {
  editor.PrimaryCommandBoxViewModel()->IsVisible(true);
  editor.PrimaryCommandBoxViewModel()->IsEnable(true);
  ShowPrimaryCommandsOfSprite(editor, Modes::ObjectMode);
}
void HideSecondaryBox(EditorViewModel& editor) { editor.SecondaryCommandBoxViewModel()->IsVisible(false); }
void ObjectModeEnteredExplorer(EditorViewModel& editor) {
  editor.ItemsExplorerViewModel()->IsVisible(true);
  editor.ItemsExplorerViewModel()->Enable(true);
}
// Leaves eraser mode behind: the eraser is disposed of, and the taps and sprites that mode
// switched off are turned on again.
void ObjectModeEnteredBoard(EditorViewModel& editor) {
  editor.PluginTools()->EraserTool()->DisposeEraser();
  editor.DrawingViewModel()->IsTapEnabled(true);
  editor.SpritesModel()->ActivateSprites();
}
void HideApplyBar(EditorViewModel& editor) { editor.EditorCommandViewModel()->IsVisible(false); }
void ShowSettingsGroups(EditorViewModel& editor) { editor.SettingsGroupViewModel()->IsVisible(true); }
void HideSettingsGroups(EditorViewModel& editor) { editor.SettingsGroupViewModel()->IsVisible(false); }
void DimensionFollowsTool(EditorViewModel& editor) {
  editor.SpriteDimensionViewModel()->IsVisible(ToolShowsDimension(editor));
}
void HideDimension(EditorViewModel& editor) { editor.SpriteDimensionViewModel()->IsVisible(false); }

// Selects the first tool of the type the sprite asks for. With no sprite or no matching tool the
// selection stays.
void ObjectSpriteChangedToolBox(EditorViewModel& editor) {
  const auto& sprite = CurrentSpriteOf(editor);
  if (!sprite) return;
  const auto wanted = sprite->ToolToSelect();
  auto& toolBox = *editor.ToolBoxViewModel();
  for (const auto& tool : *toolBox.AllTools()) {
    if (tool && tool->ToolType() == wanted) {
      toolBox.SelectedTool(tool);
      return;
    }
  }
}
// Opposite of ObjectSpriteChangedExplorer: a tool that supports automatic group selection shows
// the settings and hides the explorer, and another tool, or none, does the reverse.
void ObjectSpriteChangedSettings(EditorViewModel& editor) {
  editor.SettingsViewModel()->IsVisible(ToolSelectsGroups(editor));
}
void ObjectPrimaryCommands(EditorViewModel& editor) { ShowPrimaryCommandsOfSprite(editor, Modes::ObjectMode); }
void ObjectSpriteChangedExplorer(EditorViewModel& editor) {
  editor.ItemsExplorerViewModel()->IsVisible(!ToolSelectsGroups(editor));
}
void ObjectSpriteChangedGroups(EditorViewModel& editor) {
  auto& strip = *editor.SettingsGroupViewModel();
  // The strip gets the sprite before its groups are read below, so the choice is made for the new
  // sprite and not the previous one.
  strip.CurrentSprite(CurrentSpriteOf(editor));
  // A sprite without groups (the packaged canvas effect) gets no choice.
  if (ToolSelectsGroups(editor) && strip.CurrentSettingsGroups()->Count() > 0)
    strip.CurrentSettingsGroup((*strip.CurrentSettingsGroups())[0]);
}
void ObjectSpriteChangedDimension(EditorViewModel& editor) {
  editor.SpriteDimensionViewModel()->IsVisible(ToolShowsDimension(editor));
  editor.SpriteDimensionViewModel()->CurrentSprite(CurrentSpriteOf(editor));
}

// With no current group the box keeps its commands; otherwise it shows those for grouped sprites,
// whatever the group contains.
void ObjectGroupChangedPrimaryBox(EditorViewModel& editor) {
  if (!editor.SpritesModel()->CurrentGroup()) return;
  editor.PrimaryCommandBoxViewModel()->Commands(
      BoxCommands(SpritesConfiguration::GetPrimaryCommands(ResourceItemType::GroupSprites, Modes::ObjectMode)));
}
void ShowExplorer(EditorViewModel& editor) { editor.ItemsExplorerViewModel()->IsVisible(true); }
void HideExplorer(EditorViewModel& editor) { editor.ItemsExplorerViewModel()->IsVisible(false); }

// Clears the settings as well as hiding them, so the panel no longer refers to the sprite it
// showed before.
void ObjectSelectionChangedSettings(EditorViewModel& editor) {
  editor.SettingsViewModel()->CurrentSettings(nullptr);
  editor.SettingsViewModel()->IsVisible(false);
}
// The shared commands need at least two sprites: with one selected the box stays as it was, with
// two it changes.
void ObjectSelectionChangedPrimaryBox(EditorViewModel& editor) {
  if (editor.SpritesModel()->SelectedSprites()->Count() < 2) return;
  editor.PrimaryCommandBoxViewModel()->Commands(
      BoxCommands(SpritesConfiguration::GetPrimaryCommands(ResourceItemType::MultiSelection, Modes::ObjectMode)));
}

// In object mode the panel edits the sprite, whereas eraser and crop mode give it the current
// tool.
void ObjectGroupChosenSettings(EditorViewModel& editor) {
  editor.SettingsViewModel()->CurrentSettings(CurrentSpriteOf(editor));
  editor.SettingsViewModel()->IsVisible(true);
}
void ExplorerFollowsTool(EditorViewModel& editor) { editor.ItemsExplorerViewModel()->IsVisible(ToolHasExplorer(editor)); }

// ---- eraser mode ----

void EraserModeEnteredToolBox(EditorViewModel& editor) {
  auto& toolBox = *editor.ToolBoxViewModel();
  const auto& sprite = CurrentSpriteOf(editor);
  EditorStartedContext::Contexts::ToolList eraserTools;
  if (sprite && sprite->ResourceContext()) {
    // Starts the eraser and goes on at once, so the steps below cannot count on it being ready.
    CreateEraserInBackground(editor.PluginTools()->EraserTool(), sprite);
    // The configuration lists tools by name; the loop below walks the box, so the result has the
    // box's order and not that of the names.
    const auto names = SpritesConfiguration::GetAvailableTools(sprite->ResourceContext()->ResourceItemType);
    for (const auto& tool : *toolBox.AllTools())
      if (tool && std::find(names.begin(), names.end(), tool->ToolName()) != names.end()) eraserTools.push_back(tool);
  }
  // The list is passed even when empty, as an optional that has a value, which differs from
  // passing no list at all.
  toolBox.UpdateToolsAvailablities(std::optional<EditorStartedContext::Contexts::ToolList>(eraserTools));
  toolBox.ModeAlignment("Center");
  // The empty test must come first, since front() on an empty vector is undefined.
  toolBox.SelectedTool(eraserTools.empty() ? nullptr : eraserTools.front());
}
// A group stays available if at least one of its sprites can be erased. An empty group becomes
// unavailable, because any_of finds nothing in it.
void EraserModeEnteredLayers(EditorViewModel& editor) {
  for (const auto& group : editor.SpritesModel()->SpritesGroups()->Items()) {
    const auto& sprites = group->Sprites()->Items();
    group->IsAvailable(std::any_of(sprites.begin(), sprites.end(), [](const Sprite& sprite) { return sprite && OffersErase(*sprite); }));
  }
}
void ShowSettingsOfTool(EditorViewModel& editor) {
  editor.SettingsViewModel()->IsVisible(true);
  editor.SettingsViewModel()->CurrentSettings(editor.CurrentTool());
}
void EraserModeEnteredPrimaryBox(EditorViewModel& editor) {
  editor.PrimaryCommandBoxViewModel()->IsVisible(true);
  ShowPrimaryCommandsOfSprite(editor, Modes::EraserMode);
}
// Only shows the box; its commands are filled by EraserSpriteChangedSecondaryBox when the sprite
// changes.
void ShowSecondaryBox(EditorViewModel& editor) { editor.SecondaryCommandBoxViewModel()->IsVisible(true); }
// Taps and active sprites stay off until ObjectModeEnteredBoard turns them on again.
void EraserModeEnteredBoard(EditorViewModel& editor) {
  editor.DrawingViewModel()->IsTapEnabled(false);
  editor.SpritesModel()->Deactivate();
}
void ShowApplyBar(EditorViewModel& editor) { editor.EditorCommandViewModel()->IsVisible(true); }

// An eraser is made for one sprite, so a new current sprite needs another. Without a sprite none
// is started.
void EraserSpriteChangedToolBox(EditorViewModel& editor) {
  if (const auto& sprite = CurrentSpriteOf(editor)) CreateEraserInBackground(editor.PluginTools()->EraserTool(), sprite);
}
void EraserPrimaryCommands(EditorViewModel& editor) { ShowPrimaryCommandsOfSprite(editor, Modes::EraserMode); }
void EraserSpriteChangedSecondaryBox(EditorViewModel& editor) {
  const auto& sprite = CurrentSpriteOf(editor);
  if (!sprite || !sprite->ResourceContext()) return;
  editor.SecondaryCommandBoxViewModel()->Commands(BoxCommands(
      SpritesConfiguration::GetSecondaryCommands(sprite->ResourceContext()->ResourceItemType, Modes::EraserMode)));
}
// Tests the same condition as ExplorerFollowsTool but inverted, so after a tool change in eraser
// mode exactly one of the two panels is visible.
void SettingsShowWithoutExplorer(EditorViewModel& editor) {
  editor.SettingsViewModel()->IsVisible(!ToolHasExplorer(editor));
}

// ---- crop mode ----

void DisableToolBox(EditorViewModel& editor) { editor.ToolBoxViewModel()->IsEnable(false); }
void DisableLayers(EditorViewModel& editor) { editor.LayerViewModel()->IsEnable(false); }
// The panel is hidden, yet it is still given the current tool, so it no longer holds the settings
// of the mode before.
void CropModeEnteredSettings(EditorViewModel& editor) {
  editor.SettingsViewModel()->IsVisible(false);
  editor.SettingsViewModel()->CurrentSettings(editor.CurrentTool());
}
void ShowPrimaryBox(EditorViewModel& editor) { editor.PrimaryCommandBoxViewModel()->IsVisible(true); }
// Also disables the primary box. ShowPrimaryBox has run just before, so that box ends up visible
// but not usable.
void CropModeEnteredSecondaryBox(EditorViewModel& editor) {
  editor.SecondaryCommandBoxViewModel()->IsVisible(false);
  editor.PrimaryCommandBoxViewModel()->IsEnable(false);
}
// Leaves the visibility alone; ObjectModeEnteredExplorer enables it again.
void DisableExplorer(EditorViewModel& editor) { editor.ItemsExplorerViewModel()->Enable(false); }
void DeactivateSprites(EditorViewModel& editor) { editor.SpritesModel()->Deactivate(); }

const std::map<std::pair<Modes, EditorEvent>, Row>& PanelRows() {
  using enum EditorEvent;
  // Slots are found by position, so each row must keep the panel order given below, and an action
  // in the wrong place would run at another panel's step. A nullptr slot leaves its panel alone.
  // The map is built on first use and never changes afterwards.
  static const std::map<std::pair<Modes, EditorEvent>, Row> rows = {
      // tool box, layers, settings panel, primary box, secondary box, explorer, canvas, apply bar,
      // settings groups, dimension
      {{Modes::ObjectMode, ModeChanged},
       {ObjectModeEnteredToolBox, ObjectModeEnteredLayers, HideSettingsPanel, ObjectModeEnteredPrimaryBox,
        HideSecondaryBox, ObjectModeEnteredExplorer, ObjectModeEnteredBoard, HideApplyBar, ShowSettingsGroups,
        DimensionFollowsTool}},
      {{Modes::ObjectMode, SpriteChanged},
       {ObjectSpriteChangedToolBox, nullptr, ObjectSpriteChangedSettings, ObjectPrimaryCommands, nullptr,
        ObjectSpriteChangedExplorer, nullptr, nullptr, ObjectSpriteChangedGroups, ObjectSpriteChangedDimension}},
      {{Modes::ObjectMode, SpriteGroupChanged},
       {nullptr, nullptr, nullptr, ObjectGroupChangedPrimaryBox, nullptr, ShowExplorer, nullptr, nullptr, nullptr,
        HideDimension}},
      {{Modes::ObjectMode, SpriteSelectionChanged},
       {nullptr, nullptr, ObjectSelectionChangedSettings, ObjectSelectionChangedPrimaryBox, nullptr, ShowExplorer,
        nullptr, nullptr, nullptr, HideDimension}},
      {{Modes::ObjectMode, SettingsGroupChanged},
       {nullptr, nullptr, ObjectGroupChosenSettings, nullptr, nullptr, HideExplorer, nullptr, nullptr, nullptr,
        nullptr}},
      {{Modes::ObjectMode, ToolChanged},
       {nullptr, nullptr, HideSettingsPanel, nullptr, nullptr, ExplorerFollowsTool, nullptr, nullptr, nullptr,
        nullptr}},
      {{Modes::EraserMode, ModeChanged},
       {EraserModeEnteredToolBox, EraserModeEnteredLayers, ShowSettingsOfTool, EraserModeEnteredPrimaryBox,
        ShowSecondaryBox, ExplorerFollowsTool, EraserModeEnteredBoard, ShowApplyBar, HideSettingsGroups,
        HideDimension}},
      {{Modes::EraserMode, SpriteChanged},
       {EraserSpriteChangedToolBox, nullptr, nullptr, EraserPrimaryCommands, EraserSpriteChangedSecondaryBox,
        nullptr, nullptr, nullptr, nullptr, HideDimension}},
      {{Modes::EraserMode, ToolChanged},
       {nullptr, nullptr, SettingsShowWithoutExplorer, nullptr, nullptr, ExplorerFollowsTool, nullptr, nullptr,
        nullptr, nullptr}},
      {{Modes::CropMode, ModeChanged},
       {DisableToolBox, DisableLayers, CropModeEnteredSettings, ShowPrimaryBox, CropModeEnteredSecondaryBox,
        DisableExplorer, DeactivateSprites, nullptr, HideSettingsGroups, nullptr}},
      {{Modes::CropMode, ToolChanged},
       {nullptr, nullptr, nullptr, nullptr, nullptr, HideExplorer, nullptr, nullptr, nullptr, nullptr}},
  };
  return rows;
}

}  // namespace

// Gives null for a pair without a row, such as crop mode's SpriteChanged. The pointer leads into
// the static map and stays valid between calls, so the caller must not delete it.
const EditorPanelTable::Row* EditorPanelTable::RowOf(Modes mode, EditorEvent event) {
  const auto& rows = PanelRows();
  const auto found = rows.find({mode, event});
  return found == rows.end() ? nullptr : &found->second;
}

}  // namespace LumivaPro::Editor
