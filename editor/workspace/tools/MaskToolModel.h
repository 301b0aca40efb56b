#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Adds the chosen overlays as numbered layers.
class MaskToolModel : public ToolModelBase {
 public:
  MaskToolModel();
  ~MaskToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::MaskToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Mask; }
  std::string Thumbnail() const override { return "NEditorMaskIconNew"; }
  std::string ToolTitleKey() const override { return "win_overlay"; }
  std::string ToolName() const override { return "Overlays"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
