#pragma once

#include <memory>
#include <string>

#include "editor/workspace/tools/SelectionToolModelBase.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/CancellationToken.h"

namespace Inkora {
class SVGEraseBrushInfo;
}

namespace LumivaPro::Editor {

class SpriteViewModelBase;

// Cuts a chosen vector shape, stretched over a dragged rectangle, out of the current sprite.
class ShapeEraseToolModel : public SelectionToolModelBase, public Platform::Runtime::IDisposable {
 public:
  ShapeEraseToolModel();
  ~ShapeEraseToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::ShapeEraseToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::SelectionShape; }
  std::string Thumbnail() const override { return "ShapeIcon"; }
  std::string ToolTitleKey() const override { return "win_shape"; }
  std::string ToolName() const override { return "Shape"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // Targets the current sprite, which shows the shape overlay; without a sprite or an erasable
  // layer the tool stays inert until the next start. The chosen shape stays.
  Task Start(Host editor) override;
  // The item text before "*" names the shape: a package or local application-data SVG file.
  // Any other address, or a file the SVG parser refuses, fails and changes nothing.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  void OnPointerPressed(Platform::UI::Point position, Host editor) override;
  // Stretches the shape from the press point to the pointer, at least 10 each way.
  void OnPointerMoved(Platform::UI::Point position, Host editor, bool isInContact) override;
  // Erases the shape over the dragged rectangle, in the background: its failure is logged and
  // nothing is erased. A release without a press erases nothing.
  void OnPointerReleased(Platform::UI::Point position, Host editor) override;
  // Cancels a release in flight, which then changes nothing.
  void Dispose() override;

  const std::string& ShapePath() const { return shapePath_; }
  bool IsPressed() const { return isPressed_; }
  // The release in flight or the last one; completed when none ran.
  const Task& PendingRelease() const { return release_; }
 private:
  static Task Release(std::shared_ptr<ShapeEraseToolModel> self);

  std::shared_ptr<SpriteViewModelBase> target_;
  std::shared_ptr<Inkora::SVGEraseBrushInfo> info_;
  Platform::UI::Point startPoint_;
  bool isPressed_ = false;
  std::string shapePath_;
  Platform::Threading::CancellationTokenSource disposal_;
  Task release_;
};

}  // namespace LumivaPro::Editor
