#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Adds sketch layers over the current photo.
class SketchToolModel : public ToolModelBase {
 public:
  SketchToolModel();
  ~SketchToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::SketchToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Sketch; }
  std::string Thumbnail() const override { return "NEditorSketchIcon"; }
  std::string ToolTitleKey() const override { return "win_effect_sketch"; }
  std::string ToolName() const override { return "Sketch"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // Takes the sketch explorer; the quick flag follows the start type.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // A quick start keeps only the first sprite; otherwise the sketch is placed over the current one
  // unless the explorer hands a default or recent sketch.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  bool IsQuick() const { return isQuick_; }
 protected:
  std::string LayerTitle() const override;
 private:
  bool isQuick_ = false;
};

}  // namespace LumivaPro::Editor
