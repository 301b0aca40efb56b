/*
 * Relays size and lock edits from the panel to the current sprite. The sprite owns the lock, and
 * IsLocked and LockIcon read it afresh on each call instead of keeping a copy. Since no field here
 * changes with the lock, NotifyAboutLock has to announce both properties after the sprite is
 * swapped or the lock is written.
 */
#include "editor/workspace/SpriteDimensionViewModel.h"

#include <cmath>

#include "editor/document/SpriteViewModelBase.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/ServiceProvider.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor::Workspace {

namespace {
// The finite test is there for infinity, which would pass the comparison; NaN fails either way. 1
// is accepted, 0.5 is not.
bool IsPixelCount(float pixels) { return std::isfinite(pixels) && pixels >= 1; }
}  // namespace

void SpriteDimensionViewModel::ProvideServices() {
  ServiceRegistrations::Provide<SpriteDimensionViewModel>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<SpriteDimensionViewModel>(); });
}

void SpriteDimensionViewModel::CurrentSprite(Sprite value) {
  SetProperty(currentSprite_, std::move(value), "CurrentSprite");
  // The lock shown belongs to the sprite, so another sprite can change both lock properties.
  NotifyAboutLock();
}

bool SpriteDimensionViewModel::IsLocked() const { return !currentSprite_ || currentSprite_->IsSpriteDimensionLocked(); }

void SpriteDimensionViewModel::IsLocked(bool value) {
  if (!currentSprite_) return;
  currentSprite_->IsSpriteDimensionLocked(value);
  NotifyAboutLock();
}

std::string SpriteDimensionViewModel::LockIcon() const {
  // Without a sprite the condition is false and the locked icon results, which agrees with
  // IsLocked.
  return currentSprite_ && !currentSprite_->IsSpriteDimensionLocked() ? UnlockedIcon : LockedIcon;
}

void SpriteDimensionViewModel::WidthChanging(float pixels) {
  if (currentSprite_ && IsPixelCount(pixels)) currentSprite_->SetPxWidthFromSpriteDimension(pixels);
}

void SpriteDimensionViewModel::HeightChanging(float pixels) {
  if (currentSprite_ && IsPixelCount(pixels)) currentSprite_->SetPxHeightFromSpriteDimension(pixels);
}

void SpriteDimensionViewModel::NotifyAboutLock() {
  NotifyPropertyChanged("LockIcon");
  NotifyPropertyChanged("IsLocked");
}

}  // namespace LumivaPro::Editor::Workspace

PLATFORM_TYPE(LumivaPro::Editor::Workspace::SpriteDimensionViewModel) {
  using M = LumivaPro::Editor::Workspace::SpriteDimensionViewModel;
  type.Base<Lumiva::ViewModelBaseNew>();
  type.Property("CurrentSprite", &M::CurrentSprite);
  type.Property("IsVisible", static_cast<bool (M::*)() const>(&M::IsVisible));
  type.Property("IsLocked", static_cast<bool (M::*)() const>(&M::IsLocked));
  type.Property("LockIcon", &M::LockIcon);
}
