#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Filters: a filter layer over the photo it was applied to, grouped with it.
class LutEffectToolModel : public ToolModelBase {
 public:
  LutEffectToolModel();
  ~LutEffectToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::LutEffectToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Effect; }
  std::string Thumbnail() const override { return "EffectIcon"; }
  std::string ToolTitleKey() const override { return "win_filters"; }
  std::string ToolName() const override { return "Filters"; }
  bool IsSpriteDimensionSupport() const override { return false; }
  // Takes the filter explorer; the quick flag follows the start type.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  bool IsQuick() const { return isQuick_; }
 protected:
  std::string LayerTitle() const override;
 private:
  bool isQuick_ = false;
};

}  // namespace LumivaPro::Editor
