#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Double exposure: each chosen item restyles the sprite at its place in the document.
class DoubleExposureToolModel : public ToolModelBase {
 public:
  DoubleExposureToolModel();
  ~DoubleExposureToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::DoubleExposureToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::DoubleExposure; }
  std::string Thumbnail() const override { return "DoubleSmallExposureIcon"; }
  std::string ToolTitleKey() const override { return "win_double_exposure"; }
  std::string ToolName() const override { return "Double Exposure"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // A new exposure explorer of its catalogue.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // Item k restyles sprite k, for as many pairs as both lists hold.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
