#pragma once

#include "editor/workspace/tools/BrushToolModelBase.h"

namespace LumivaPro::Editor {

// Erases parts of the current sprite through the editor's eraser.
class EraserToolModel : public BrushToolModelBase {
 public:
  EraserToolModel();
  ~EraserToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::EraserToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Eraser; }
  std::string Thumbnail() const override { return "NEditorEraseIcon"; }
  std::string ToolTitleKey() const override { return "gen_erase"; }
  std::string ToolName() const override { return "Erase"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // Strokes erase; the current sprite leaves shape erasing.
  Task Start(Host editor) override;
};

}  // namespace LumivaPro::Editor
