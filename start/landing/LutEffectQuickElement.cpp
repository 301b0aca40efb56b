/*
 * Sets up the filters tile for one photo: the constructor gives it its kind, look and chooser, and
 * Init hands the picked photo to the editor as a static photo with the LUT effect tool open.
 */
#include "start/landing/LutEffectQuickElement.h"

#include <string>
#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

LutEffectQuickElement::LutEffectQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::Lut});
  ShowAs(LocalizedText("win_filters"), "LandingEffectIcon");
  CreateChooser(std::string());
}

LutEffectQuickElement::~LutEffectQuickElement() = default;

LumivaPro::Editor::ToolKind LutEffectQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::LutEffectToolModel; }

std::string LutEffectQuickElement::GroupTitle() const { return LocalizedText("gen_photos"); }

// Replaces the base Init, which would build a resource of the Lut kind set in the constructor.
LutEffectQuickElement::ContextTask LutEffectQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  co_return SingleStaticPhoto(width, height, photos);
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::LutEffectQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
