#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/ai/StyleTransferRequests.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/CancellationToken.h"

namespace LumivaPro::Editor {

// Repaints the user's photo in a chosen style with the AI service: a catalogue style, or "My
// Style", a picture of the user's own. The document holds one style-transfer sprite, made at the
// first style and restyled afterwards.
class StyleTransferToolModel : public ToolModelBase, public Platform::Runtime::IDisposable {
 public:
  StyleTransferToolModel();
  ~StyleTransferToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::StyleTransferToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::StyleTransfer; }
  std::string Thumbnail() const override { return "NStyleTransferIcon"; }
  std::string ToolTitleKey() const override { return "windows_style_transfer"; }
  std::string ToolName() const override { return "StyleTransfer"; }
  // A new explorer with a new photo id for the visit.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // The first item's photo in its style; a failure changes nothing in the document and reaches
  // the editor.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  // Cancels the requests still running; their results change nothing.
  void Dispose() override;

  const StyleTransferRequests& Requests() const { return requests_; }

 protected:
  std::string LayerTitle() const override;

 private:
  static Task Select(std::shared_ptr<StyleTransferToolModel> self, std::shared_ptr<Editor::SpritesModel> document,
                     Group group);

  StyleTransferRequests requests_;
  Platform::Threading::CancellationTokenSource disposal_;
};

}  // namespace LumivaPro::Editor
