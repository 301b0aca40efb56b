#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// The canvas: its explorer restyles the document's canvas sprite.
class CanvasToolModel : public ToolModelBase {
 public:
  CanvasToolModel();
  ~CanvasToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::CanvasToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Canvas; }
  std::string Thumbnail() const override { return "TIconBackground"; }
  std::string ToolTitleKey() const override { return "win_canvas"; }
  std::string ToolName() const override { return "Canvas"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // Makes the document's canvas sprite current; without one the current sprite stays.
  Task Start(Host editor) override;
  // The first item restyles the document's canvas sprite.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
