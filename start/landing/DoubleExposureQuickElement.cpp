/*
 * Builds the quick-start context for two photos as two layers, the first in black and white and
 * the second blended over it in Screen mode. The constructor records one layer kind per photo, and
 * Init reads the kinds back by position. The base class measures the first photo and calls Init
 * with that size, so the second photo has no say in the frame's size.
 */
#include "start/landing/DoubleExposureQuickElement.h"

#include <string>
#include <utility>

#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::Landing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;

DoubleExposureQuickElement::DoubleExposureQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : LandingQuickElement(std::move(commonServices)) {
  // Photo order and kind order must agree: Init gives kind 0 to the first photo and kind 1 to the
  // second.
  ResourcesType({LumivaPro::Editor::ResourceItemType::DoubleExposureBackground, LumivaPro::Editor::ResourceItemType::DoubleExposureOverlay});
  ShowAs(LocalizedText("win_double_exposure"), "DoubleExposureIcon");
  CreateChooser(std::string());
}

DoubleExposureQuickElement::~DoubleExposureQuickElement() = default;

LumivaPro::Editor::ToolKind DoubleExposureQuickElement::ToolType() const { return LumivaPro::Editor::ToolKind::DoubleExposureToolModel; }

std::string DoubleExposureQuickElement::GroupTitle() const { return LocalizedText("win_double_exposure"); }

DoubleExposureQuickElement::ContextTask DoubleExposureQuickElement::Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) {
  // The two indexes below need both photos, and a third would have no layer, so any other count is
  // refused before a layer is made.
  if (!photos || photos->Size() != 2) throw Platform::Runtime::ArgumentException("The tile needs two photos.", "photos");
  const std::string title = LocalizedText("win_double_exposure");
  auto background = NewResource(title, (*photos)[0], ResourcesType().at(0));
  // The reference points into the layer's own settings, so these writes still hold after the layer
  // is moved into the context.
  auto& under = *background->ResourceInitialSettings;
  under.Item("Stretch", std::string("UniformToFill"));
  under.Item(ResourceSettings::BW, true);
  under.Item(ResourceSettings::BlendingMode, std::string("Normal"));
  under.Item(ResourceSettings::Opacity, std::int32_t{100});
  auto overlay = NewResource(title, (*photos)[1], ResourcesType().at(1));
  auto& over = *overlay->ResourceInitialSettings;
  over.Item("Stretch", std::string("UniformToFill"));
  over.Item("Coefficient", 1.1);
  over.Item(ResourceSettings::BlendingMode, std::string("Screen"));
  over.Item(ResourceSettings::Opacity, std::int32_t{100});
  co_return QuickContextOf(width, height, {std::move(background), std::move(overlay)});
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::DoubleExposureQuickElement) { type.Base<Lumiva::ViewModels::Landing::LandingQuickElement>(); }
