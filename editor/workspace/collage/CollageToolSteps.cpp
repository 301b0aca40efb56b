/*
 * Replaces the collage on the board with the one chosen in a group. Build checks the group, the
 * layout, the canvas and every outline first, and only then removes the old cells, sizes the
 * canvas and runs the matching builder. That order must stay: an error thrown before RemoveSprites
 * leaves the document's sprites untouched.
 */
#include "editor/workspace/collage/CollageToolSteps.h"

#include <vector>

#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/collage/CollageFactoryResource.h"
#include "editor/workspace/collage/PathCollageResourceBuilder.h"
#include "editor/workspace/collage/ShapeCollageResourceBuilder.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

void CollageToolSteps::RemoveSprites(SpritesModel& document) {
  const auto& sprites = *document.Sprites();
  // Starting at 1 keeps the first sprite out of the clean-up.
  std::size_t index = 1;
  while (index < sprites.Size()) {
    // A copy of the pointer, so the sprite stays alive while it is being removed from the list.
    const auto sprite = sprites[index];
    if (std::dynamic_pointer_cast<PhotoAsCanvasSpriteViewModel>(sprite)) {
      document.Remove(sprite);
      return;
    }
    if (const auto cell = std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(sprite)) {
      cell->FramePath(nullptr);
      document.Remove(sprite);
      // The index stays put because the next sprite has moved into this place: after removing the
      // first cell of {canvas, cell, cell}, the second one is at index 1.
      continue;
    }
    ++index;
  }
}

Platform::Threading::Task<> CollageToolSteps::Build(std::shared_ptr<SpritesModel> document,
                                                    std::shared_ptr<GroupResource> group,
                                                    std::shared_ptr<Lumiva::IO::VFile>& sourceFile, ToolKind tool,
                                                    BoardSize board, Builder builder,
                                                    Platform::Threading::CancellationToken disposed) {
  using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
  using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
  if (disposed.IsCancellationRequested()) co_return;
  auto& chosen = ToolResources::Required(group);
  if (chosen.ResourceItems.empty())
    throw Platform::Runtime::ArgumentOutOfRangeException("groupResource", "The chosen group holds no item.");
  const auto item = chosen.ResourceItems.front();
  // A null first item ends quietly with nothing changed, unlike the empty group above, which is an
  // error.
  if (!item) co_return;
  if (!document) throw Platform::Runtime::ArgumentNullException("spritesModel");
  const auto detail = item->CollageDetail;
  if (!detail) throw Platform::Runtime::ArgumentException("The chosen collage has no layout.", "groupResource");
  const auto canvas = ToolResources::FirstOfKind(*document, ToolType::Canvas);
  if (!canvas) throw Platform::Runtime::InvalidOperationException("The picture has no canvas to lay the collage on.");
  // ByLayout with Shapes set gives ShapeCollage. ByLayout without Shapes gives PathCollage, and so
  // does PathAlways even when the layout has Shapes.
  const CollageResource kind =
      builder == Builder::ByLayout && detail->Shapes ? CollageResource::ShapeCollage : CollageResource::PathCollage;
  // Read every outline now: a layout that does not read must not cost the user the picture.
  if (kind == CollageResource::ShapeCollage) ShapeCollageResourceBuilder::ReadOutlines(*detail);
  else PathCollageResourceBuilder::ReadCells(*detail);

  chosen.GroupTitle = ToolResources::Localized("gen_collage");
  item->LayerItemTitle = ToolResources::Localized("gen_photos");
  // Only an unset source is filled, so choosing another layout with the same variable keeps the
  // first photo.
  if (!sourceFile) sourceFile = item->ItemVFile;

  // Lives until the coroutine ends, so the indicator also goes when the build is cancelled or
  // throws.
  LoadingScope loading;
  RemoveSprites(*document);
  std::optional<CanvasSize> size;
  if (board == BoardSize::Reset) size = CanvasSize(0, 0);
  else size = detail->ItemSize;
  // A layout without an item size skips the resize, whereas Reset always gets here with 0 × 0.
  if (size) {
    auto resize = std::make_shared<ResourceContext>();
    resize->ResourceInitialSettings = std::make_shared<ResourceSettings>();
    resize->ResourceInitialSettings->Item(ResourceSettings::Size, *size);
    co_await canvas->ApplySettingsOnSprite(resize);
    // Cancelled during the resize: no new cell is made, and the old ones are already gone.
    if (disposed.IsCancellationRequested()) co_return;
  }
  // The kind is one of the two enumerators here, so the factory's null result cannot occur.
  auto made = CollageFactoryResource::GetBuilder(kind);
  made->GroupResource(group);
  made->SourceVFile(sourceFile);
  made->SpritesModel(document);
  made->ToolType(tool);
  co_await made->CreateGroupResource(detail);
}

}  // namespace LumivaPro::Editor
