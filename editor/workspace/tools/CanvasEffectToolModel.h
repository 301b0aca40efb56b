#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/ai/CanvasEffectRequests.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/CancellationToken.h"

namespace LumivaPro::Editor {

// Lays a face collage of the AI service over the photo: the chosen face part of the photo's face,
// in a random art category. The photo is uploaded once per editor visit; the document holds one
// canvas-effect sprite, made at the first collage and restyled afterwards.
class CanvasEffectToolModel : public ToolModelBase, public Platform::Runtime::IDisposable {
 public:
  CanvasEffectToolModel();
  ~CanvasEffectToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::CanvasEffectToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::CanvasEffect; }
  std::string Thumbnail() const override { return "NCanvasEffectIcon"; }
  std::string ToolTitleKey() const override { return "windows_canvas_effects"; }
  std::string ToolName() const override { return "Canvas Effect"; }
  // A new explorer, its canvas list filled, and the scale back at 1.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // The first item's face part (the integer part of its FontSize) is collaged, or a recent
  // result is applied as it is. A failure changes nothing in the document and reaches the editor.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  // Cancels the requests still running; their results change nothing.
  void Dispose() override;

  const CanvasEffectRequests& Requests() const { return requests_; }

 protected:
  std::string LayerTitle() const override;

 private:
  static Task Select(std::shared_ptr<CanvasEffectToolModel> self, std::shared_ptr<Editor::SpritesModel> document,
                     Group group);

  CanvasEffectRequests requests_;
  Platform::Threading::CancellationTokenSource disposal_;
};

}  // namespace LumivaPro::Editor
