#pragma once

#include <memory>
#include <optional>

#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class ContentControl;
class ListView;
class SelectionChangedEventArgs;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The strip of the current sprite's settings groups, headed by the template of the sprite's kind.
// Choosing a group hands it to the view model.
class SettingsGroupView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Editor::SettingsGroupViewModel;
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  static constexpr const char* Address = "ms-appx:///Views/SettingsGroupView.xaml";

  static std::shared_ptr<SettingsGroupView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // The first added item becomes the current group; a change that only removes does nothing.
  void GroupsListView_SelectionChanged(const Sender& sender, const Platform::UI::SelectionChangedEventArgs& e);

  const std::shared_ptr<Platform::UI::ListView>& GroupsListView() const { return groups_; }
  const std::shared_ptr<Platform::UI::ContentControl>& GroupStripHeading() const { return heading_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<Platform::UI::ListView> groups_;
  std::shared_ptr<Platform::UI::ContentControl> heading_;
  std::optional<Platform::Runtime::EventToken> selectionChanged_;
};

}  // namespace LumivaPro::Views
