#pragma once

#include <memory>
#include <string>

#include "shell/ViewModelBaseNew.h"

namespace LumivaPro::Editor {
class SpriteViewModelBase;
}

namespace LumivaPro::Editor::Workspace {

// The small panel that shows and edits the current sprite's size in pixels, with an aspect
// lock. Without a current sprite the lock shows locked and cannot be changed.
class SpriteDimensionViewModel : public Lumiva::ViewModelBaseNew {
 public:
  using Sprite = std::shared_ptr<SpriteViewModelBase>;

  static constexpr const char* LockedIcon = "LockIcon";
  static constexpr const char* UnlockedIcon = "UnlockIcon";

  // Supplies the locator's row "SpriteDimensionViewModel": one per editor scope.
  static void ProvideServices();

  const Sprite& CurrentSprite() const { return currentSprite_; }
  void CurrentSprite(Sprite value);
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  bool IsLocked() const;
  void IsLocked(bool value);
  std::string LockIcon() const;

  // A value that is not finite or below one pixel is ignored.
  void WidthChanging(float pixels);
  void HeightChanging(float pixels);
  void NotifyAboutLock();

 private:
  Sprite currentSprite_;
  bool isVisible_ = false;
};

}  // namespace LumivaPro::Editor::Workspace
