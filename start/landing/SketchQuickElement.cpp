/*
 * Sets up the sketch tile and leaves the resources to the base Init, so the constructor's kind
 * list decides what the editor receives.
 */
#include "start/landing/SketchQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

SketchQuickElement::SketchQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  // The base Init reads this list by photo position: photo 1 becomes a static photo, and a second
  // photo would have no kind.
  ResourcesType({LumivaPro::Editor::ResourceItemType::StaticPhoto});
  ShowAs(LocalizedText("win_effect_sketch"), "NEditorSketchIconNew");
  CreateChooser(std::string("origfte,person,people"));
}

SketchQuickElement::~SketchQuickElement() = default;

LumivaPro::Editor::ToolKind SketchQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::SketchToolModel; }

std::string SketchQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::SketchQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
