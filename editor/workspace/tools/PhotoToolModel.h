#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Adds the chosen photos as numbered layers.
class PhotoToolModel : public ToolModelBase {
 public:
  PhotoToolModel();
  ~PhotoToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::PhotoToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::AddPhoto; }
  std::string Thumbnail() const override { return "TIconPhoto"; }
  std::string ToolTitleKey() const override { return "gen_images"; }
  std::string ToolName() const override { return "Images"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
