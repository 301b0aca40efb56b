#pragma once

#include <memory>

#include "editor/workspace/SpriteDimensionViewModel.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/controls/NumberBox.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::Globalization {
class DecimalFormatter;
}

namespace Platform::UI {
class Button;
class LosingFocusEventArgs;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The current sprite's width and height in whole pixels, with the aspect lock between them. The
// boxes show the sprite's size and never write it back themselves: what the user types reaches
// the sprite only through the handlers below, so a refused value leaves the sprite as it was and
// the box shows its size again.
class SpriteDimensionView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::Workspace::SpriteDimensionViewModel;

  static std::shared_ptr<SpriteDimensionView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Whole pixels, rounded down, in the user's culture.
  static std::shared_ptr<Platform::Globalization::DecimalFormatter> GetFormatter();

  const std::shared_ptr<Platform::UI::NumberBox>& WidthBox() const noexcept { return withBox_; }
  const std::shared_ptr<Platform::UI::NumberBox>& HeightBox() const noexcept { return heightBox_; }
  const std::shared_ptr<Platform::UI::Button>& LockButton() const noexcept { return lockButton_; }

  // Which box the user is editing: only its typed values reach the sprite.
  bool _isWidthFoucosed = false;
  bool _isHeightFoucosed = false;

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  enum class Side { Width, Height };

  void Width_ManipulationStarting();
  void Height_ManipulationStarting();
  void Width_ValueChanged(const Platform::UI::RangeBaseValueChangedEventArgs& args);
  void Height_ValueChanged(const Platform::UI::RangeBaseValueChangedEventArgs& args);
  void WidthBox_LosingFocus(const Platform::UI::LosingFocusEventArgs& args);
  void HeightBox_LosingFocus(const Platform::UI::LosingFocusEventArgs& args);
  void Lock_Click();

  // What the two boxes' handlers share.
  void Box_ManipulationStarting(Side side);
  void Box_GotFocus(Side side);
  void Box_ValueChanged(Side side, const Platform::UI::RangeBaseValueChangedEventArgs& args);
  void Box_LosingFocus(Side side, const Platform::UI::LosingFocusEventArgs& args);

  bool& FlagOf(Side side) { return side == Side::Width ? _isWidthFoucosed : _isHeightFoucosed; }
  const std::shared_ptr<Platform::UI::NumberBox>& BoxOf(Side side) const {
    return side == Side::Width ? withBox_ : heightBox_;
  }
  // The current sprite's size on that side as its box shows it; NaN without a sprite.
  double SpriteSize(Side side) const;
  void Apply(Side side, float pixels);
  // Puts the sprite's size back in a box that shows anything else.
  void ShowSpriteSize(Side side);

  std::shared_ptr<Platform::UI::NumberBox> withBox_;
  std::shared_ptr<Platform::UI::NumberBox> heightBox_;
  std::shared_ptr<Platform::UI::Button> lockButton_;
  ViewHooks hooks_;
  bool showingSprite_ = false;
};

}  // namespace LumivaPro::Views
