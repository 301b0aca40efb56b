#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Keeps one magic layer per document: the first choice makes it, later ones restyle it.
class MagicToolModel : public ToolModelBase {
 public:
  MagicToolModel();
  ~MagicToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::MagicToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Magic; }
  std::string Thumbnail() const override { return "NMagicNew"; }
  std::string ToolTitleKey() const override { return "effect_magic"; }
  std::string ToolName() const override { return "Magic"; }
  bool IsSpriteDimensionSupport() const override { return false; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // None (the explorer's "None" passed on) does nothing.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
