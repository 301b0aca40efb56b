/*
 * Sets up a photo sprite that serves as the canvas background. The constructor lets
 * ImageSpriteViewModel build the sprite, then fixes its frame, marks it as canvas and chooses no
 * tool. RegisterKind hands SpriteFactory a function that builds such a sprite.
 */
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"

#include "editor/document/SpriteFactory.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PhotoAsCanvasSpriteViewModel::PhotoAsCanvasSpriteViewModel(
    Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
    std::shared_ptr<IDrawingServices> drawingService)
    : ImageSpriteViewModel(toolType, std::move(commonServices), std::move(drawingService)) {
  FixFrame();
  IsNotCanvas(false);
  // Set, not left empty: no tool is chosen for the background photo.
  ToolToSelect(ToolType::None);
}

void PhotoAsCanvasSpriteViewModel::RegisterKind() {
  // The text is the key the sprite is registered under, so it must stay equal to the name the
  // factory is asked for.
  SpriteFactory::Register("PhotoAsCanvasSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                              SpriteFactory::Drawing drawing) {
    return std::make_shared<PhotoAsCanvasSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PhotoAsCanvasSpriteViewModel) {
  type.Base<LumivaPro::Editor::ImageSpriteViewModel>();
}
