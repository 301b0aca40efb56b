#pragma once

#include <cstdint>

#include "editor/workspace/tools/BrushToolModelBase.h"

namespace LumivaPro::Editor {

// Draws free strokes into brush layers, one empty layer made per start, numbered for the visit.
class BrushesToolModel : public BrushToolModelBase {
 public:
  BrushesToolModel();
  ~BrushesToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::BrushesToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Brushes; }
  std::string Thumbnail() const override { return "NEditorBrushesIcon"; }
  std::string ToolTitleKey() const override { return "win_brushes"; }
  std::string ToolName() const override { return "Brushes"; }
  bool IsSpriteDimensionSupport() const override { return false; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // A new, empty brush layer unless a brush layer is current.
  Task Start(Host editor) override;
  // Removes every brush layer nothing was drawn in.
  Task Finish(Host editor) override;
  // A brush with a stamp restyles the current brush layer; any other choice, or a stamp with no
  // brush layer current, makes a new layer.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  void OnPointerMoved(Platform::UI::Point position, Host editor, bool isInContact) override;
  void OnPointerReleased(Platform::UI::Point position, Host editor) override;
  void OnPointerPressed(Platform::UI::Point position, Host editor) override;
  // The number the next brush layer gets.
  std::int32_t LayerCounter() const { return layerCounter_; }
 protected:
  std::string LayerTitle() const override;
 private:
  Task Generate(std::shared_ptr<Editor::SpritesModel> document, Group group);

  // Only grows: removed layers leave gaps.
  std::int32_t layerCounter_ = 1;
};

}  // namespace LumivaPro::Editor
