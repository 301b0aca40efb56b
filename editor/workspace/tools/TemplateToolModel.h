#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/document/ResourceContext.h"
#include "editor/workspace/ToolModelBase.h"
#include "network/records/TemplateItem.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/CancellationToken.h"

namespace LumivaPro::Editor {

// Rebuilds the whole picture from a template of the backend: a blank canvas of the template's
// size, then its texts, photos and stickers in template order. The template is fetched, parsed
// and its files downloaded before anything is removed, so a failure there leaves the picture as
// it was.
class TemplateToolModel : public ToolModelBase, public Platform::Runtime::IDisposable {
 public:
  TemplateToolModel();
  ~TemplateToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::TemplateToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Template; }
  std::string Thumbnail() const override { return "TemplateIcon"; }
  std::string ToolTitleKey() const override { return "win_templates"; }
  std::string ToolName() const override { return "Templates"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // Failures are shown to the user here: before the clear the picture stays as it was; after it
  // the sprites made so far stay.
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;

  // The backend's template `id`; none when no reply came or the reply did not read.
  static Platform::Threading::Task<std::optional<Network::TemplateItem>> GetTempItem(
      std::string id, Platform::Threading::CancellationToken token);

  // The blank canvas a template is laid on, sized by the whole part of its first action's
  // destination size. A template without actions or a size not finite, below 1 or beyond 32 bits
  // fails with an argument or invalid-operation error.
  static std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext> CanvasResource(
      const Network::TemplateItem& item);

  // A choice after the editor's scope ended changes nothing.
  void Dispose() override;

 private:
  Platform::Threading::CancellationTokenSource disposal_;
};

}  // namespace LumivaPro::Editor
