#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "ExplorerTesting.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/controls/ExpandableListViewV2.h"

namespace Lumiva::Testing {

// Bounded: the area a host gives a view, so paged and virtualizing lists fill only it. Unbounded:
// as tall as the view wants, so every item of its lists is realised.
enum class ExplorerPage { Bounded, Unbounded };

// An explorer view in the window over the real explorer and the packaged catalogues, with the
// groups the explorer hands over recorded.
class ExplorerViewTest : public ExplorerTest {
 protected:
  explicit ExplorerViewTest(ExplorerPage kind = ExplorerPage::Bounded) : kind_(kind) {}
  void SetUp() override;
  void TearDown() override;

  // Shows the view and lets its load and layout run.
  void Show(const std::shared_ptr<Platform::UI::UIElement>& view);
  void Hide();
  // Takes the view out of the window and shows it again.
  void Reload(const std::shared_ptr<Platform::UI::UIElement>& view);
  void Layout();
  // A tap a second after the previous one, so that two are never one double tap; false when the
  // item has no container.
  bool TapItem(const Platform::UI::ListViewBase& list, std::size_t index);
  bool Tap(const Platform::UI::UIElement& element);
  // Taps item `index` and pumps until one more group was handed over and `settled` holds.
  void PickAndWait(const Platform::UI::ListViewBase& list, std::size_t index, const std::function<bool()>& settled);
  // The first element of class Part (named `name`, when one is given) in the container of item
  // `index` of `list`.
  template <class Part>
  static std::shared_ptr<Part> PartIn(const Platform::UI::ItemsControl& list, std::size_t index, const std::string& name = "") {
    auto container = list.ContainerFromIndex(index);
    if (!container) return nullptr;
    for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*container, Platform::UI::TreeOrder::PreOrder))
      if (auto part = std::dynamic_pointer_cast<Part>(element); part && (name.empty() || part->Name() == name)) return part;
    return nullptr;
  }
  // The list inside an expandable list.
  static std::shared_ptr<Platform::UI::ListViewBase> InnerList(const LumivaPro::CustomControl::ExpandableListViewV2& list);

  std::shared_ptr<Platform::UI::Panel> page;

 private:
  ExplorerPage kind_;
};

}  // namespace Lumiva::Testing
