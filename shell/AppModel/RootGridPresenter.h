#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/threading/CancellationToken.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel/RootGridTypes.h"
#include "shell/AppModel/RoundLoadCtrl.h"

namespace AppModel {

// The window's element tree: a frame whose content is the root grid, holding a stack of
// full-window elements (the last one on top), free controls, and the loading indicator above all.
// It counts as one overlay of the window while something lies over the page: an element presented
// above the first (the page frame), a control added to the root grid, or the loading indicator.
// User-interface thread only, but for the cancellation of loading requests.
class RootGridPresenter : public Platform::Runtime::Object {
 public:
  using ElementPtr = std::shared_ptr<Platform::UI::FrameworkElement>;
  using Source = Platform::Threading::CancellationTokenSource;

  // Makes the window's content the presenter's frame.
  explicit RootGridPresenter(Platform::UI::Window& window);

  // The listeners inside the new top are told once it has loaded; those inside the element it
  // covers are told first.
  void Present(const ElementPtr& element);
  // False, changing nothing, when the element is not presented.
  bool Dismiss(const ElementPtr& element);
  bool IsRootElement(const ElementPtr& element) const;
  bool IsTopRootElement(const ElementPtr& element) const;

  void AddControl(const std::shared_ptr<Platform::UI::UIElement>& control);
  // Fails when the control is not on the root grid.
  void RemoveControl(const std::shared_ptr<Platform::UI::UIElement>& control);

  // The first T named `name` under the root grid, depth first; an empty name takes any T.
  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    return FindChild<T>(windowFrameGrid, name);
  }

  // The indicator shows while any request is open; each request is closed by cancelling the
  // source returned for it (or `token`, to which it is linked). The first open request places it.
  Source ShowLoading(Platform::Runtime::Value info);
  Source ShowLoading(Platform::Runtime::Value info, Platform::Threading::CancellationToken token,
                     ::AppModel::LoadingState state);

  const std::shared_ptr<RoundLoadCtrl>& LoadingIndicator() const noexcept { return progressControll; }
  const std::shared_ptr<CoreFrame>& WindowFrame() const noexcept { return windowFrame; }
  const std::shared_ptr<Platform::UI::Grid>& RootGrid() const noexcept { return windowFrameGrid; }
  const std::shared_ptr<Platform::UI::Grid>& PresentationGrid() const noexcept { return grid; }
  std::size_t OpenLoadingRequests() const noexcept { return loadingObjects.size(); }

  std::shared_ptr<Platform::UI::Grid> TestGrid;

 private:
  template <class T>
  static std::shared_ptr<T> FindChild(const std::shared_ptr<Platform::UI::UIElement>& parent, std::string_view childName) {
    if (!parent) return nullptr;
    const std::size_t count = Platform::UI::VisualTreeHelper::GetChildrenCount(*parent);
    for (std::size_t i = 0; i < count; ++i) {
      auto child = Platform::UI::VisualTreeHelper::GetChild(*parent, i);
      auto typed = std::dynamic_pointer_cast<T>(child);
      if (!typed) {
        if (auto found = FindChild<T>(child, childName)) return found;
        continue;
      }
      if (childName.empty()) return typed;
      auto element = std::dynamic_pointer_cast<Platform::UI::FrameworkElement>(child);
      if (element && element->Name() == childName) return typed;
    }
    return nullptr;
  }
  void HideLoading(const Platform::Runtime::Value& info);
  void UpdateOverlay();

  std::shared_ptr<RoundLoadCtrl> progressControll;
  std::shared_ptr<Platform::UI::Grid> windowFrameGrid;
  std::shared_ptr<CoreFrame> windowFrame;
  std::shared_ptr<Platform::UI::Grid> grid;
  std::vector<Platform::Runtime::Value> loadingObjects;
  std::vector<Platform::Runtime::Value> onBoardingObjects;
  std::weak_ptr<Platform::UI::Window> window_;
  // The root grid's own children: the test grid, the presentation grid and the indicator.
  std::size_t ownControls_ = 0;
  std::shared_ptr<void> overlay_;
};

}  // namespace AppModel
