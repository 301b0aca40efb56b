#pragma once

#include <memory>

#include "editor/workspace/tools/SelectionToolModelBase.h"

namespace Inkora {
class LassoBrushInfo;
class LassoEraserBrush;
}  // namespace Inkora

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Cuts what a closed free-hand outline encloses out of the current sprite.
class LassoToolModel : public SelectionToolModelBase {
 public:
  LassoToolModel();
  ~LassoToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::LassoToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Lasso; }
  std::string Thumbnail() const override { return "LassoIcon"; }
  std::string ToolTitleKey() const override { return "win_tool_lasso"; }
  std::string ToolName() const override { return "Lasso"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // Targets the current sprite with an empty outline; without a sprite or an erasable layer the
  // tool stays inert until the next start.
  Task Start(Host editor) override;
  void OnPointerPressed(Platform::UI::Point position, Host editor) override;
  // While pressed, the sprite's pointer point joins the outline.
  void OnPointerMoved(Platform::UI::Point position, Host editor, bool isInContact) override;
  // An outline whose ends lie within 50 view units on both axes is closed and erased; an open
  // one stays drawn.
  void OnPointerReleased(Platform::UI::Point position, Host editor) override;

  bool IsPressed() const { return isPressed_; }
  // The last brush made; none before the first erase.
  const std::shared_ptr<Inkora::LassoEraserBrush>& Brush() const { return brush_; }
 private:
  std::shared_ptr<SpriteViewModelBase> target_;
  bool isPressed_ = false;
  std::shared_ptr<Inkora::LassoEraserBrush> brush_;
  std::shared_ptr<Inkora::LassoBrushInfo> info_;
};

}  // namespace LumivaPro::Editor
