/*
 * Registers the sprite kind for magic results and applies the opacity and blend mode its resource
 * brings. Everything else comes from BoardResultSpriteViewModel.
 */
#include "editor/document/MagicSpriteViewModel.h"

#include "editor/document/SpriteFactory.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

void MagicSpriteViewModel::RegisterKind() { SpriteFactory::Register<MagicSpriteViewModel>("MagicSpriteViewModel"); }

MagicSpriteViewModel::Task MagicSpriteViewModel::ApplyInitialSettings(Resource resource) {
  // A missing resource and missing settings are treated alike: the sprite keeps its present
  // values. The same goes for a single key that is absent.
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  if (settings->ContainsKey(Keys::Opacity)) Opacity(settings->GetFloatValue(Keys::Opacity));
  if (settings->ContainsKey(Keys::BlendingMode)) BlendMode(settings->GetStringValue(Keys::BlendingMode));
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::MagicSpriteViewModel) { type.Base<LumivaPro::Editor::BoardResultSpriteViewModel>(); }
