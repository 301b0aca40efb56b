/*
 * Checks that a collage tile holds one drawing for its current layout, and none without a layout
 * or before it is first shown. The tile is put into a panel in a real window, removed and put
 * back, and given other layouts, while the children of its MainGrid are counted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/document/CollageDetail.h"
#include "pages/Views/ElementExplorers/CollageItemControlView.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

namespace {

using LumivaPro::Editor::CollageDetail;
using LumivaPro::Views::ElementExplorers::CollageItemControlView;

class CollageItemControlViewTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Platform::UI::Window::Create({300, 300});
    page = std::make_shared<Platform::UI::StackPanel>();
    window->Content(page);
  }
  void TearDown() override {
    // The window goes before the base fixture takes down what it runs on.
    window.reset();
    DispatcherTest::TearDown();
  }
  static std::shared_ptr<CollageDetail> Layout(float ratio) {
    auto detail = std::make_shared<CollageDetail>();
    detail->Ratio = ratio;
    return detail;
  }
  // The layout between removal and return makes the tile really leave the tree; clearing and
  // appending in one step might pass as no change.
  void Toggle(const std::shared_ptr<CollageItemControlView>& tile) {
    page->Children().Clear();
    window->UpdateLayout();
    page->Children().Append(tile);
    window->UpdateLayout();
  }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<Platform::UI::StackPanel> page;
};

TEST_F(CollageItemControlViewTest, ATileShowsOneDrawingOfItsCurrentLayout) {
  auto tile = CollageItemControlView::Create();
  tile->CollageDetail(Layout(1));
  EXPECT_EQ(tile->MainGrid()->Children().Size(), 0u) << "drawn when shown";
  page->Children().Append(tile);
  window->UpdateLayout();
  ASSERT_EQ(tile->MainGrid()->Children().Size(), 1u);
  // Held until the end, so a new drawing cannot get the same address and look like the old one.
  const auto first = tile->MainGrid()->Children().GetAt(0);
  // Shown again: still one drawing.
  Toggle(tile);
  Toggle(tile);
  EXPECT_EQ(tile->MainGrid()->Children().Size(), 1u);
  // Recycled for another layout: its drawing replaces the old one.
  tile->CollageDetail(Layout(2));
  ASSERT_EQ(tile->MainGrid()->Children().Size(), 1u);
  EXPECT_NE(tile->MainGrid()->Children().GetAt(0), first);
  tile->CollageDetail(nullptr);
  EXPECT_EQ(tile->MainGrid()->Children().Size(), 0u);
}

}  // namespace
