/*
 * Registers the style transfer sprite with the sprite factory and turns its fade value into the
 * opacity of its layer. Initial settings and the panel's binding both enter through Fade, which
 * stores the value and then has SetFade apply it. SetFade alone changes the layer and leaves the
 * stored property as it was.
 */
#include "editor/document/StyleTransferSpriteViewModel.h"

#include "editor/document/SpriteFactory.h"
#include "engine/core/Layer.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

void StyleTransferSpriteViewModel::RegisterKind() {
  SpriteFactory::Register<StyleTransferSpriteViewModel>("StyleTransferSpriteViewModel");
}

StyleTransferSpriteViewModel::Task StyleTransferSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  // No resource, or one without settings, keeps the current values.
  if (!settings) co_return;
  if (settings->ContainsKey(Keys::Saturation)) Saturation(settings->GetFloatValue(Keys::Saturation));
  if (settings->ContainsKey(Keys::Fade)) Fade(settings->GetFloatValue(Keys::Fade));
  if (settings->ContainsKey(Keys::Brightness)) Brightness(settings->GetFloatValue(Keys::Brightness));
  if (settings->ContainsKey(Keys::Contrast)) Contrast(settings->GetFloatValue(Keys::Contrast));
}

void StyleTransferSpriteViewModel::Fade(float value) {
  SetProperty(fade_, value, "Fade");
  SetFade(value);
}

void StyleTransferSpriteViewModel::SetFade(float value) {
  // A fade of 25 gives an alpha of 0.75; without a layer the call does nothing.
  if (DxLayer()) DxLayer()->Alpha((100.0F - value) / 100.0F);
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::StyleTransferSpriteViewModel) {
  using S = LumivaPro::Editor::StyleTransferSpriteViewModel;
  type.Base<LumivaPro::Editor::BoardResultSpriteViewModel>();
  // What the settings panel's templates bind two-way.
  type.Property("Fade", &S::Fade, &S::Fade);
}
