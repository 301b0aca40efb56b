/*
 * Sets up the tile for the canvas-effect tool: the constructor fixes the resource type, label,
 * icon and chooser, and Init passes the photos and their size to the base's SingleStaticPhoto and
 * returns the context it makes.
 */
#include "start/landing/CanvasEffectQuickElement.h"

#include <string>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

CanvasEffectQuickElement::CanvasEffectQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::CanvasEffect});
  ShowAs(LocalizedText("windows_canvas_effects"), "NCanvasEffectIcon");
  CreateChooser(std::string("origfte,person,people"));
}

CanvasEffectQuickElement::~CanvasEffectQuickElement() = default;

LumivaPro::Editor::ToolKind CanvasEffectQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::CanvasEffectToolModel; }

std::string CanvasEffectQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

CanvasEffectQuickElement::ContextTask CanvasEffectQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  // Nothing is awaited here; co_return only wraps the finished context in the task that the
  // overridden signature requires.
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::CanvasEffectQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
