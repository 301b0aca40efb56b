#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Pixel stretch: makes the run-out layer, then restyles it.
class RunoutToolModel : public ToolModelBase {
 public:
  RunoutToolModel();
  ~RunoutToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::RunoutToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Runout; }
  std::string Thumbnail() const override { return "NEditorRunoutIcon"; }
  std::string ToolTitleKey() const override { return "win_pixel_stretch"; }
  std::string ToolName() const override { return "Pixel Stretch"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // With a run-out layer in the document the item restyles it (the current sprite when that is one).
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
