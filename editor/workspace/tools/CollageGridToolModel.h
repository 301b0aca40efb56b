#pragma once

#include <memory>

#include "editor/workspace/ToolModelBase.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/CancellationToken.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {

// Replaces the previous collage: lays the chosen grid out with the first photo chosen in this visit: cells of shapes or polygons, the board resized to the layout's item size when it has one.
class CollageGridToolModel : public ToolModelBase, public Platform::Runtime::IDisposable {
 public:
  CollageGridToolModel();
  ~CollageGridToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::CollageGridToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::CollageGrid; }
  std::string Thumbnail() const override { return "NCollage"; }
  std::string ToolTitleKey() const override { return "collage_grid_text"; }
  std::string ToolName() const override { return "CollageGrid"; }
  bool IsSpriteDimensionSupport() const override { return false; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;

  // A choice after the editor's scope ended changes nothing.
  void Dispose() override;

 protected:
  std::string LayerTitle() const override;

 private:
  // The photo of the first choice in this visit, used for every later one.
  std::shared_ptr<Lumiva::IO::VFile> _sourceFile;
  Platform::Threading::CancellationTokenSource disposal_;
};

}  // namespace LumivaPro::Editor
