/*
 * Builds the polygon art start from one photo. Init makes two resources of it, the photo itself
 * and a polygon layer with its starting settings, and returns both in one quick context that opens
 * on the polygon tool. The photo comes first in the list and so lies under the polygon layer.
 */
#include "start/landing/PolygonQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;

PolygonQuickElement::PolygonQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  ResourcesType({LumivaPro::Editor::ResourceItemType::Polygon});
  ShowAs(LocalizedText("effect_polygon"), "NEditorPolygonIconNew");
  CreateChooser(std::string());
}

PolygonQuickElement::~PolygonQuickElement() = default;

LumivaPro::Editor::ToolKind PolygonQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::PolygonToolModel; }

std::string PolygonQuickElement::GroupTitle() const { return LocalizedText("effect_polygon"); }

PolygonQuickElement::ContextTask PolygonQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  // Both resources share this one file; a missing or empty list throws here, before anything is
  // built.
  const auto photo = FirstPhoto(photos);
  auto still = NewResource(LocalizedText("gen_photos"), photo, ResourceItemType::StaticPhoto);
  still->ResourceInitialSettings->Item(ResourceSettings::Opacity, std::int32_t{100});
  auto polygon = NewResource(LocalizedText("effect_polygon"), photo, ResourceItemType::Polygon);
  // A reference into the polygon's own bag, so the opacity of 100 written here and the 100 on the
  // photo are separate settings.
  auto& settings = *polygon->ResourceInitialSettings;
  settings.Item(ResourceSettings::Opacity, std::int32_t{100});
  settings.Item("FillOpacity", std::int32_t{100});
  settings.Item("StrokeOpacity", std::int32_t{100});
  settings.Item("Density", std::int32_t{15});
  settings.Item(ResourceSettings::Thickness, std::int32_t{1});
  co_return QuickContextOf(width, height, {std::move(still), std::move(polygon)});
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::PolygonQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
