#pragma once

#include <array>
#include <cstdint>

#include "editor/document/Modes.h"

namespace LumivaPro::Editor {

class EditorViewModel;

// The six things that make the editor reconfigure its panels.
enum class EditorEvent : std::int32_t {
  SpriteChanged,
  SpriteGroupChanged,
  SpriteSelectionChanged,
  ModeChanged,
  SettingsGroupChanged,
  ToolChanged,
};

// The ten panels, in the order every event visits them. The order is behaviour: selecting a tool
// runs the tool change, and with it ToolChanged, inside the tool box's step.
enum class EditorPanel : std::int32_t {
  ToolBox,
  LayersPanel,
  SettingsPanel,
  PrimaryCommandBox,
  SecondaryCommandBox,
  ItemsExplorer,
  DrawingBoard,
  EditorCommand,
  SettingsGroups,
  SpriteDimension,
};

// For each (mode, event), what each panel does; a pair or a panel without an entry does nothing.
class EditorPanelTable final {
 public:
  using Action = void (*)(EditorViewModel& editor);
  using Row = std::array<Action, 10>;

  // The pair's row; none for a pair that does nothing.
  static const Row* RowOf(Modes mode, EditorEvent event);
};

}  // namespace LumivaPro::Editor
