#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Adds the chosen stickers as numbered layers, counted apart from photos.
class StickerToolModel : public ToolModelBase {
 public:
  StickerToolModel();
  ~StickerToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::StickerToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Sticker; }
  std::string Thumbnail() const override { return "TIconSticker"; }
  std::string ToolTitleKey() const override { return "gen_stickers"; }
  std::string ToolName() const override { return "Stickers"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
