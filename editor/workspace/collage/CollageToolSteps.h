#pragma once

#include <memory>

#include "editor/document/GroupResource.h"
#include "editor/document/ToolKind.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {

class SpritesModel;

// What the collage grid and collage template tools share: clearing the previous collage and
// building the chosen one.
class CollageToolSteps {
 public:
  enum class BoardSize {
    // The layout's item size, when it has one.
    FromLayout,
    // 0 × 0: the board goes back to the source picture's size.
    Reset,
  };
  enum class Builder { ByLayout, PathAlways };

  // Removes the cells and a photo shown as the canvas, from the second sprite on. Sprites of other
  // kinds are stepped over and kept; a photo shown as the canvas ends the clean-up.
  static void RemoveSprites(SpritesModel& document);

  // Builds the collage of the group's first item on `document`. The layout and the canvas are
  // checked before anything is removed, so a bad layout leaves the picture as it was. `sourceFile`
  // is taken from the item the first time and kept. The loading indicator shows while it builds.
  static Platform::Threading::Task<> Build(std::shared_ptr<SpritesModel> document, std::shared_ptr<GroupResource> group,
                                           std::shared_ptr<Lumiva::IO::VFile>& sourceFile, ToolKind tool,
                                           BoardSize board, Builder builder,
                                           Platform::Threading::CancellationToken disposed);
};

}  // namespace LumivaPro::Editor
