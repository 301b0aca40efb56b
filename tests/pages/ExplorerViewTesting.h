#pragma once

#include <memory>
#include <string>

#include "ExplorerTesting.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/layout/Grid.h"
#include "shell/controls/ExpandableListViewV2.h"

namespace Lumiva::Testing {

// An explorer view in a tall window over the real explorer and the packaged catalogues, with the
// groups the explorer hands over recorded.
class ExplorerViewTest : public ExplorerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shows the view and lets its load and layout run.
  void Show(const std::shared_ptr<Platform::UI::UIElement>& view);
  // Takes the view out of the window and shows it again.
  void Reload(const std::shared_ptr<Platform::UI::UIElement>& view);
  void Layout();
  // A tap a second after the previous one, so that two are never one double tap.
  bool TapItem(const Platform::UI::ListViewBase& list, std::size_t index);
  bool Tap(const Platform::UI::UIElement& element);
  // The list inside an expandable list.
  static std::shared_ptr<Platform::UI::ListViewBase> InnerList(const LumivaPro::CustomControl::ExpandableListViewV2& list);

  // The area the host gives the view: bounded, so paged lists fill it.
  std::shared_ptr<Platform::UI::Grid> page;
};

}  // namespace Lumiva::Testing
