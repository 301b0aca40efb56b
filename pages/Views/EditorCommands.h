/*
 * Holds the two buttons of an apply/cancel bar and the hooks on their clicks, which are renewed at
 * each load.
 */
#pragma once

#include <memory>

#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// The eraser mode's apply/cancel bar, shown while its view model says so.
class EditorCommands : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::EditorCommandViewModel;

  static std::shared_ptr<EditorCommands> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::ButtonBase>& ApplyButton() const noexcept { return apply_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& CancelButton() const noexcept { return cancel_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  // Both buttons are null until Create has loaded the XAML, and OnLoadedStateChanged uses them
  // without a check, so make the view through Create.
  std::shared_ptr<Platform::UI::ButtonBase> apply_;
  std::shared_ptr<Platform::UI::ButtonBase> cancel_;
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
