/*
 * Defines the ten-step visit that follows an editor event, and one class for each handled pair of
 * mode and event. Handle calls the virtual steps in order; TableEventHandler implements each step
 * by looking up its panel's action in the pair's table row and calling it with the editor. The
 * named classes add nothing but their template arguments, so a change in what a panel does belongs
 * in the table. The handlers hold no data, and what they change lives in the editor.
 */
#pragma once

#include <memory>

#include "editor/document/Modes.h"
#include "editor/workspace/modes/EditorPanelTable.h"

namespace LumivaPro::Editor {

// What one (mode, event) pair does to the ten panels, visited always in this order.
class EditorEventHandler {
 public:
  // Virtual because For returns derived handlers through a pointer to this base, which also
  // deletes them.
  virtual ~EditorEventHandler() = default;

  // Not virtual, so a derived handler can change what a step does but not the order of the steps.
  void Handle(EditorViewModel& editor);

  // A new handler for the pair; none for a pair that changes no panel.
  static std::unique_ptr<EditorEventHandler> For(Modes mode, EditorEvent event);

 protected:
  // The steps are pure virtual, so a new panel needs a step here, a call in Handle, an override in
  // TableEventHandler and a slot in the rows.
  virtual void HandleToolBox(EditorViewModel& editor) = 0;
  virtual void HandleLayersPanel(EditorViewModel& editor) = 0;
  virtual void HandleSettingsPanel(EditorViewModel& editor) = 0;
  virtual void HandlePrimaryCommandBox(EditorViewModel& editor) = 0;
  virtual void HandleSecondaryCommandBox(EditorViewModel& editor) = 0;
  virtual void HandleItemsExplorer(EditorViewModel& editor) = 0;
  virtual void HandleDrawingBoard(EditorViewModel& editor) = 0;
  virtual void HandleEditorCommand(EditorViewModel& editor) = 0;
  virtual void HandleSettingsGroups(EditorViewModel& editor) = 0;
  virtual void HandleSpriteDimension(EditorViewModel& editor) = 0;
};

// A handler whose ten steps are its pair's row of the panel table.
template <Modes Mode, EditorEvent Event>
class TableEventHandler : public EditorEventHandler {
 protected:
  // Each override passes its own panel, which selects the slot in the row; a wrong pairing here
  // would run another panel's action at this point of the visit.
  void HandleToolBox(EditorViewModel& editor) override { Run(EditorPanel::ToolBox, editor); }
  void HandleLayersPanel(EditorViewModel& editor) override { Run(EditorPanel::LayersPanel, editor); }
  void HandleSettingsPanel(EditorViewModel& editor) override { Run(EditorPanel::SettingsPanel, editor); }
  void HandlePrimaryCommandBox(EditorViewModel& editor) override { Run(EditorPanel::PrimaryCommandBox, editor); }
  void HandleSecondaryCommandBox(EditorViewModel& editor) override { Run(EditorPanel::SecondaryCommandBox, editor); }
  void HandleItemsExplorer(EditorViewModel& editor) override { Run(EditorPanel::ItemsExplorer, editor); }
  void HandleDrawingBoard(EditorViewModel& editor) override { Run(EditorPanel::DrawingBoard, editor); }
  void HandleEditorCommand(EditorViewModel& editor) override { Run(EditorPanel::EditorCommand, editor); }
  void HandleSettingsGroups(EditorViewModel& editor) override { Run(EditorPanel::SettingsGroups, editor); }
  void HandleSpriteDimension(EditorViewModel& editor) override { Run(EditorPanel::SpriteDimension, editor); }

 private:
  static void Run(EditorPanel panel, EditorViewModel& editor) {
    // The row is looked up anew for each step, so one visit makes ten lookups of the same pair.
    const auto* row = EditorPanelTable::RowOf(Mode, Event);
    // Both a missing row and an empty slot leave the panel as it is. Eraser mode's
    // SettingsGroupChanged, for example, has a handler but no row, so its ten steps do nothing.
    if (const auto action = row ? (*row)[static_cast<std::size_t>(panel)] : nullptr) action(editor);
  }
};

// Mode and event are fixed at compile time; they must agree with the case in For that creates the
// class, or the event would run another pair's row.
class ModeChangedObjectModeEventHandler final : public TableEventHandler<Modes::ObjectMode, EditorEvent::ModeChanged> {};
class SpriteChangedObjectModeEventHandler final
    : public TableEventHandler<Modes::ObjectMode, EditorEvent::SpriteChanged> {};
class SpriteGroupChangedObjectModeHandler final
    : public TableEventHandler<Modes::ObjectMode, EditorEvent::SpriteGroupChanged> {};
class SpriteSelectionChangedObjectMode final
    : public TableEventHandler<Modes::ObjectMode, EditorEvent::SpriteSelectionChanged> {};
class SettingsGroupChangedObjectModeEventHandler final
    : public TableEventHandler<Modes::ObjectMode, EditorEvent::SettingsGroupChanged> {};
class ToolChangedObjectModeEventHandler final : public TableEventHandler<Modes::ObjectMode, EditorEvent::ToolChanged> {};
class ModeChangedEraserModeEventHandler final : public TableEventHandler<Modes::EraserMode, EditorEvent::ModeChanged> {};
class SpriteChangedEraserModeEventHandler final
    : public TableEventHandler<Modes::EraserMode, EditorEvent::SpriteChanged> {};
class SettingsGroupChangedEraserModeEventHandler final
    : public TableEventHandler<Modes::EraserMode, EditorEvent::SettingsGroupChanged> {};
class ToolChangedEraserModeEventHandler final : public TableEventHandler<Modes::EraserMode, EditorEvent::ToolChanged> {};
class ModeChangedCropModeEventHandler final : public TableEventHandler<Modes::CropMode, EditorEvent::ModeChanged> {};
class SpriteChangedCropModeEventHandler final : public TableEventHandler<Modes::CropMode, EditorEvent::SpriteChanged> {};
class SettingsGroupChangedCropModeEventHandler final
    : public TableEventHandler<Modes::CropMode, EditorEvent::SettingsGroupChanged> {};
class ToolChangedCropModeEventHandler final : public TableEventHandler<Modes::CropMode, EditorEvent::ToolChanged> {};

}  // namespace LumivaPro::Editor
