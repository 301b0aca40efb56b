/*
 * Exercises the tool box view in both directions: a tap on a row must reach the view model and the
 * message bus, and a tool chosen in the view model must appear as the selected row. The view
 * splits one set of tools over two lists, yet there is a single selected tool, so selecting in one
 * list clears the other. The fixture subscribes to the bus before the view is first shown;
 * anything published by merely showing it would therefore upset the counts the tests expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/ToolBoxViewModel.h"
#include "pages/Views/ToolBoxView.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/window/Window.h"
#include "shell/controls/VectorResource.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Editor::ToolBoxViewModel;
using LumivaPro::Editor::ToolKind;
using LumivaPro::Editor::ToolModelBase;
using LumivaPro::Views::ToolBoxView;

// A tool the box can list; the box never asks it for more than its face.
class ToolBoxStandIn : public ToolModelBase {
 public:
  // The toggle flag decides which of the view's two lists the tool goes to.
  explicit ToolBoxStandIn(ToolKind kind, bool toggle = false) : kind_(kind) { IsToogle(toggle); }
  ToolKind Kind() const override { return kind_; }
  // Built from the kind's number, so tools of different kinds have different icon names and a row
  // with the wrong icon is noticed.
  std::string Thumbnail() const override { return "ToolIcon" + std::to_string(static_cast<int>(kind_)); }

 private:
  ToolKind kind_;
};

// The tool box in a window over a real view model on a real bus, with two selectable tools and
// one toggle tool, and every "ToolSelectedEvent" recorded.
class ToolBoxViewTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Window::Create({800, 600});
    auto common = std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
    box = std::make_shared<ToolBoxViewModel>(common);
    box->UpdateToolsAvailablities(std::optional<ToolBoxViewModel::ToolList>({canvas, photo, mask}));
    box->IsEnable(true);
    common->MessageService()->Subscribe<ToolBoxViewModel, ToolBoxViewModel::ToolChangeContext>(
        listener, [this](const auto&, const std::string& key, const auto& change) {
          // The subscription is by type; the key is checked here so that a change sent under
          // another one is not counted as a selection.
          if (key == ToolBoxViewModel::ToolSelectedEvent) published.push_back(change->CurrentTool);
        });
    view = ToolBoxView::Create();
    view->ViewModel(box);
    Show();
  }
  void TearDown() override {
    // The view is unloaded and the queue drained while the window still exists.
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    window.reset();
    DispatcherTest::TearDown();
  }

  void Show() {
    window->Content(view);
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }
  void Hide() {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
  }
  bool Tap(const ListView& list, std::size_t index) {
    // A row without a container gives false, as does a tap that fails, so tests that need the tap
    // assert the result first.
    auto container = list.ContainerFromIndex(index);
    return container && Lumiva::Testing::TapCentre(*container);
  }
  static Platform::Runtime::Value Selected(const ListView& list) { return list.SelectedItem(); }

  // Declared first, so it is built before the members below and destroyed after them.
  Lumiva::Testing::RestoreGlobalSlots slots;
  std::shared_ptr<Window> window;
  std::shared_ptr<ToolBoxViewModel> box;
  std::shared_ptr<ToolBoxView> view;
  // Identifies the subscriber to the bus; the int itself is not read here.
  std::shared_ptr<int> listener = std::make_shared<int>();
  std::vector<std::shared_ptr<ToolModelBase>> published;
  std::shared_ptr<ToolModelBase> canvas = std::make_shared<ToolBoxStandIn>(ToolKind::CanvasToolModel);
  std::shared_ptr<ToolModelBase> photo = std::make_shared<ToolBoxStandIn>(ToolKind::PhotoToolModel);
  std::shared_ptr<ToolModelBase> mask = std::make_shared<ToolBoxStandIn>(ToolKind::MaskToolModel, true);
};

TEST_F(ToolBoxViewTest, TheTwoListsShowTheSelectableAndTheToggleTools) {
  const auto& tools = *view->ToolsListView();
  const auto& toggles = *view->ToggleToolsListView();
  ASSERT_EQ(tools.ItemCount(), 2U);
  EXPECT_EQ(tools.ItemAt(0).As<std::shared_ptr<ToolModelBase>>(), canvas);
  EXPECT_EQ(tools.ItemAt(1).As<std::shared_ptr<ToolModelBase>>(), photo);
  ASSERT_EQ(toggles.ItemCount(), 1U);
  EXPECT_EQ(toggles.ItemAt(0).As<std::shared_ptr<ToolModelBase>>(), mask);
}

TEST_F(ToolBoxViewTest, EachRowShowsItsToolsIcon) {
  for (const auto& list : {view->ToolsListView(), view->ToggleToolsListView()}) {
    for (std::size_t index = 0; index < list->ItemCount(); ++index) {
      auto container = std::dynamic_pointer_cast<FrameworkElement>(list->ContainerFromIndex(index));
      ASSERT_TRUE(container);
      auto icons = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<LumivaPro::CustomControl::VectorResource>(container);
      ASSERT_EQ(icons.size(), 1U);
      EXPECT_EQ(icons[0]->ResourceName(), list->ItemAt(index).As<std::shared_ptr<ToolModelBase>>()->Thumbnail());
    }
  }
}

TEST_F(ToolBoxViewTest, AToolClickPublishesToolSelectedOnceAndOnlyItsListShowsIt) {
  ASSERT_TRUE(Tap(*view->ToolsListView(), 1));
  ASSERT_EQ(published.size(), 1U);
  EXPECT_EQ(published[0], photo);
  EXPECT_EQ(box->SelectedTool(), photo);
  EXPECT_EQ(Selected(*view->ToolsListView()).As<std::shared_ptr<ToolModelBase>>(), photo);
  EXPECT_TRUE(Selected(*view->ToggleToolsListView()).IsEmpty());

  // Tapping the toggle mask moves the one selection over: the published tools grow from 1 to 2,
  // and the tools list, which had photo selected, is left without a selection.
  ASSERT_TRUE(Tap(*view->ToggleToolsListView(), 0));
  ASSERT_EQ(published.size(), 2U);
  EXPECT_EQ(published[1], mask);
  EXPECT_TRUE(Selected(*view->ToolsListView()).IsEmpty());
  EXPECT_EQ(Selected(*view->ToggleToolsListView()).As<std::shared_ptr<ToolModelBase>>(), mask);
}

TEST_F(ToolBoxViewTest, ASelectionMadeByTheViewModelShowsInTheList) {
  box->SelectedTool(canvas);
  EXPECT_EQ(Selected(*view->ToolsListView()).As<std::shared_ptr<ToolModelBase>>(), canvas);
  // A null tool stands for no selection and must clear the list's selection too.
  box->SelectedTool(nullptr);
  EXPECT_TRUE(Selected(*view->ToolsListView()).IsEmpty());
}

TEST_F(ToolBoxViewTest, AReloadedToolBoxAnswersAClickOnce) {
  // With the showing in SetUp the view is loaded four times; a click handler left behind at each
  // unload would publish the tap four times instead of once.
  for (int round = 0; round < 3; ++round) {
    Hide();
    Show();
  }
  ASSERT_TRUE(Tap(*view->ToolsListView(), 0));
  EXPECT_EQ(published.size(), 1U);
}

TEST_F(ToolBoxViewTest, ADisabledToolBoxIgnoresClicks) {
  box->IsEnable(false);
  window->UpdateLayout();
  EXPECT_FALSE(view->ToolsListView()->IsEnabled());
  EXPECT_FALSE(view->ToggleToolsListView()->IsEnabled());
  // The tap's result is ignored, since a disabled list may refuse it; what counts is that nothing
  // is published or selected.
  Tap(*view->ToolsListView(), 0);
  Tap(*view->ToggleToolsListView(), 0);
  EXPECT_TRUE(published.empty());
  EXPECT_EQ(box->SelectedTool(), nullptr);
}

TEST_F(ToolBoxViewTest, AnUnloadedToolBoxStopsItsBindingsAndIgnoresTheViewModel) {
  Hide();
  EXPECT_FALSE(view->Bindings().Tracking());
  // Made while the view is out of the window, this change must not reach the list; showing the
  // view again picks up the current tool, so photo is selected afterwards without another change.
  box->SelectedTool(photo);
  EXPECT_TRUE(Selected(*view->ToolsListView()).IsEmpty());
  Show();
  EXPECT_TRUE(view->Bindings().Tracking());
  EXPECT_EQ(Selected(*view->ToolsListView()).As<std::shared_ptr<ToolModelBase>>(), photo);
}

}  // namespace
