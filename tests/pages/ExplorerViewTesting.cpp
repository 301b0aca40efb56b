/*
 * Puts one view at a time on a page in the test window and drives it by taps. SetUp makes the
 * page, Show and Hide fill and empty it, and Layout brings it to rest before a test looks at it.
 * The taps move the dispatcher's clock first, and PickAndWait builds on them to follow a pick
 * until the explorer has handed over its group.
 */
#include "ExplorerViewTesting.h"

#include <chrono>

#include <gtest/gtest.h>

#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/StackPanel.h"
#include "tests/support/SourceTree.h"
#include "tests/support/Taps.h"

namespace Lumiva::Testing {

// The base runs first because the lines after it use its folders and window.
void ExplorerViewTest::SetUp() {
  ExplorerTest::SetUp();
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", SourcePath("assets").string());
  if (kind_ == ExplorerPage::Bounded) {
    window->Resize({400, 1000});
    page = std::make_shared<Platform::UI::Grid>();
  } else {
    page = std::make_shared<Platform::UI::StackPanel>();
  }
  window->Content(page);
}

// The view leaves the page and its pending work runs while the base's services still exist.
void ExplorerViewTest::TearDown() {
  page->Children().Clear();
  Settle();
  ExplorerTest::TearDown();
}

// The first pass starts loads and realises rows, Settle runs the work they queued, and the second
// pass lays out what that work changed.
void ExplorerViewTest::Layout() {
  window->UpdateLayout();
  Settle();
  window->UpdateLayout();
}

void ExplorerViewTest::Show(const std::shared_ptr<Platform::UI::UIElement>& view) {
  page->Children().Append(view);
  Layout();
}

void ExplorerViewTest::Hide() {
  page->Children().Clear();
  window->UpdateLayout();
}

void ExplorerViewTest::Reload(const std::shared_ptr<Platform::UI::UIElement>& view) {
  Hide();
  Show(view);
}

bool ExplorerViewTest::Tap(const Platform::UI::UIElement& element) {
  dispatcher->AdvanceTime(std::chrono::seconds(1));
  return TapCentre(element);
}

bool ExplorerViewTest::TapItem(const Platform::UI::ListViewBase& list, std::size_t index) {
  auto container = list.ContainerFromIndex(index);
  return container && Tap(*container);
}

void ExplorerViewTest::PickAndWait(const Platform::UI::ListViewBase& list, std::size_t index,
                                   const std::function<bool()>& settled) {
  // Counted before the tap, so a group handed over during the tap itself is not missed.
  const auto before = groups.size();
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(TapItem(list, index));
  dispatcher->RunUntil([&] { return groups.size() > before && settled(); }, std::chrono::seconds(10));
  Settle();
  Layout();
}

// Takes the first match in pre-order, so an outer list of that name wins over a nested one. The
// result is null while the tree holds no such list.
std::shared_ptr<Platform::UI::ListViewBase> ExplorerViewTest::InnerList(const LumivaPro::CustomControl::ExpandableListViewV2& list) {
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(list, Platform::UI::TreeOrder::PreOrder))
    if (auto inner = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(element); inner && inner->Name() == "MainListView")
      return inner;
  return nullptr;
}

}  // namespace Lumiva::Testing
