#pragma once

#include <memory>

#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/core/Orientation.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views {

// One of the editor's command boxes: its commands with their icons, laid out along Orientation.
// Its markup binds to the view itself by name: a view holding itself as data context would keep
// itself alive, and the page's own bindings on it still read the page's context.
class CommandBoxView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::CommandBoxViewModel;

  static std::shared_ptr<CommandBoxView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  Platform::UI::Orientation Orientation() const;
  void Orientation(Platform::UI::Orientation value);
  static const Platform::UI::DependencyProperty& OrientationProperty();

  const std::shared_ptr<Platform::UI::ListView>& CommandsList() const noexcept { return list_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  // The list's panel is made by its template, so the orientation reaches it once it exists.
  void ApplyOrientation();
  void CommandClick(const Platform::Runtime::Value& item);

  std::shared_ptr<Platform::UI::ListView> list_;
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
