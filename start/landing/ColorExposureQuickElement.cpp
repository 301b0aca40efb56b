/*
 * Builds the exposure effect from one photo used twice. Init makes a background and an overlay
 * from the same file, gives each its own settings, and returns both in one context of the given
 * size. The overlay is mirrored and blended with Lighten, so the two copies show through each
 * other instead of one covering the other.
 */
#include "start/landing/ColorExposureQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;

ColorExposureQuickElement::ColorExposureQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  // Init picks these by position, 0 for the background and 1 for the overlay, so the order must
  // stay or the two types would change places.
  ResourcesType({LumivaPro::Editor::ResourceItemType::ColorExposureBackground, LumivaPro::Editor::ResourceItemType::ColorExposureOverlay});
  ShowAs(LocalizedText("win_color_exposure"), "ColorExposureIcon");
  CreateChooser(std::string());
}

ColorExposureQuickElement::~ColorExposureQuickElement() = default;

LumivaPro::Editor::ToolKind ColorExposureQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::ColorExposureToolModel; }

std::string ColorExposureQuickElement::GroupTitle() const { return LocalizedText("win_color_exposure"); }

ColorExposureQuickElement::ContextTask ColorExposureQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  const auto photo = FirstPhoto(photos);
  const std::string title = LocalizedText("win_color_exposure");
  auto background = NewResource(title, photo, ResourcesType().at(0));
  // A reference to the resource's own settings, so each Item call below changes the background
  // itself.
  auto& under = *background->ResourceInitialSettings;
  under.Item("Stretch", std::string("UniformToFill"));
  under.Item(ResourceSettings::BW, true);
  under.Item(ResourceSettings::BlendingMode, std::string("Normal"));
  under.Item(ResourceSettings::Colorize, std::int32_t{60});
  under.Item(ResourceSettings::Opacity, std::int32_t{100});
  auto overlay = NewResource(title, photo, ResourcesType().at(1));
  auto& over = *overlay->ResourceInitialSettings;
  over.Item("Stretch", std::string("UniformToFill"));
  over.Item("Coefficient", 1.4);
  over.Item("Position", std::string("1 0"));
  // Lighten keeps the lighter value of the two layers: 90 below and 140 above gives 140, while 200
  // below and 140 above leaves 200.
  over.Item(ResourceSettings::BlendingMode, std::string("Lighten"));
  over.Item(ResourceSettings::Colorize, std::int32_t{200});
  over.Item(ResourceSettings::MirrorHorizontal, true);
  over.Item(ResourceSettings::Opacity, std::int32_t{100});
  // Background first and overlay second, the same order as in ResourcesType.
  co_return QuickContextOf(width, height, {std::move(background), std::move(overlay)});
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::ColorExposureQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
