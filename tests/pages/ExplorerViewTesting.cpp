#include "ExplorerViewTesting.h"

#include "tests/support/SourceTree.h"
#include "tests/support/Taps.h"

namespace Lumiva::Testing {

void ExplorerViewTest::SetUp() {
  ExplorerTest::SetUp();
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", SourcePath("assets").string());
  page = std::make_shared<Platform::UI::StackPanel>();
  window->Content(page);
}

void ExplorerViewTest::TearDown() {
  page->Children().Clear();
  Settle();
  ExplorerTest::TearDown();
}

void ExplorerViewTest::Show(const std::shared_ptr<Platform::UI::UIElement>& view) {
  page->Children().Append(view);
  window->UpdateLayout();
  Settle();
  window->UpdateLayout();
}

void ExplorerViewTest::Hide() {
  page->Children().Clear();
  window->UpdateLayout();
}

void ExplorerViewTest::Reload(const std::shared_ptr<Platform::UI::UIElement>& view) {
  Hide();
  Show(view);
}

bool ExplorerViewTest::TapItem(Platform::UI::ListViewBase& list, std::size_t index) {
  dispatcher->AdvanceTime(std::chrono::seconds(1));
  auto container = list.ContainerFromIndex(index);
  return container && TapCentre(*container);
}

}  // namespace Lumiva::Testing
