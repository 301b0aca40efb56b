#pragma once

#include "editor/workspace/tools/BrushToolModelBase.h"

namespace LumivaPro::Editor {

// Paints erased parts of the current sprite back through the editor's eraser.
class DrawToolModel : public BrushToolModelBase {
 public:
  DrawToolModel();
  ~DrawToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::DrawToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Draw; }
  std::string Thumbnail() const override { return "NEditorBrushIcon"; }
  std::string ToolTitleKey() const override { return "gen_draw"; }
  std::string ToolName() const override { return "Draw"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // Strokes paint back; a current photo leaves shape erasing.
  Task Start(Host editor) override;
};

}  // namespace LumivaPro::Editor
