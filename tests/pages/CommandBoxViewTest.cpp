/*
 * Puts command boxes and the apply/cancel bar into a window, taps them and checks the messages
 * that arrive on the bus. The view models publish through the CommonServices made in SetUp, and a
 * subscription to the base Object type records the sender, key and payload of each message in
 * `sent`, in order of arrival. Show has to come before a tap, since rows get their containers and
 * places during layout. Other tests change the view model, or unload the view and show it again,
 * to check that the view follows and that one click gives one message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/workspace/commands/CropCommand.h"
#include "editor/workspace/commands/DeleteCommand.h"
#include "pages/Views/CommandBoxView.h"
#include "pages/Views/EditorCommands.h"
#include "platform/ui/core/Visibility.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/text/TextBlock.h"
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
using LumivaPro::Editor::CommandBoxViewModel;
using LumivaPro::Editor::EditorCommandViewModel;
using LumivaPro::Editor::ICommand;
using LumivaPro::Editor::IEditorCommand;
using LumivaPro::Views::CommandBoxView;
using LumivaPro::Views::EditorCommands;

// The command boxes and the apply/cancel bar in a window, over real view models on a real bus,
// with every message the bus delivers recorded.
class CommandBoxViewTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Window::Create({800, 600});
    common = std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
    // Object is the common base type, so messages from both kinds of view model arrive here.
    // `listener` only identifies the subscriber; its int is not read.
    common->MessageService()->Subscribe<Platform::Runtime::Object>(
        listener, [this](const std::shared_ptr<Platform::Runtime::Object>& sender, const std::string& key,
                         const Platform::Runtime::Value& payload) { sent.push_back({sender, key, payload}); });
  }
  void TearDown() override {
    // The views are unloaded and their queued work run while the window still exists.
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    window.reset();
    DispatcherTest::TearDown();
  }

  // Crop is row 0 and delete row 1, the order the tests count on. The box is made visible and
  // enabled here because its list otherwise takes no taps.
  std::shared_ptr<CommandBoxViewModel> NewBox() {
    auto box = std::make_shared<CommandBoxViewModel>(common);
    box->Commands()->Add(crop);
    box->Commands()->Add(del);
    box->IsVisible(true);
    box->IsEnable(true);
    return box;
  }
  void Show(const std::shared_ptr<UIElement>& content) {
    window->Content(content);
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }
  // Taps the box's row for `index` as a person would.
  bool TapCommand(const CommandBoxView& view, std::size_t index) {
    // A row that has no container counts as not tapped and gives false, without touching the
    // window.
    auto container = view.CommandsList()->ContainerFromIndex(index);
    return container && Lumiva::Testing::TapCentre(*container);
  }
  Point PlaceOf(const CommandBoxView& view, std::size_t index) {
    auto container = view.CommandsList()->ContainerFromIndex(index);
    // Both rows are measured from the window's content, so their places can be compared directly.
    // The row must have been laid out, since the container is used without a check.
    return container->TransformToVisual(window->Content())->TransformPoint({0, 0});
  }

  struct Sent {
    std::shared_ptr<Platform::Runtime::Object> sender;
    std::string key;
    Platform::Runtime::Value payload;
  };

  // Declared first and so destroyed last of this fixture's members, after the window and the
  // services.
  Lumiva::Testing::RestoreGlobalSlots slots;
  std::shared_ptr<Window> window;
  std::shared_ptr<Lumiva::Services::CommonServices> common;
  std::shared_ptr<int> listener = std::make_shared<int>();
  std::vector<Sent> sent;
  std::shared_ptr<ICommand> crop = std::make_shared<LumivaPro::Editor::CropCommand>();
  std::shared_ptr<ICommand> del = std::make_shared<LumivaPro::Editor::DeleteCommand>();
};

TEST_F(CommandBoxViewTest, ACommandClickSendsOneCommandSelectedEventFromItsOwnBox) {
  auto primary = NewBox();
  auto secondary = NewBox();
  auto first = CommandBoxView::Create();
  auto second = CommandBoxView::Create();
  ASSERT_NE(first, second);
  first->ViewModel(primary);
  second->ViewModel(secondary);
  auto panel = std::make_shared<StackPanel>();
  panel->Children().Append(first);
  panel->Children().Append(second);
  Show(panel);

  ASSERT_EQ(first->CommandsList()->ItemCount(), 2U);
  // Both boxes hold the same two commands, so only the sender tells which box was tapped. The
  // second goes first, to catch a click that is always credited to the first.
  ASSERT_TRUE(TapCommand(*second, 1));
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].key, "CommandSelectedEvent");
  EXPECT_EQ(sent[0].sender, secondary);
  // The payload is the very command object from the box, not an equal one.
  EXPECT_EQ(sent[0].payload.As<std::shared_ptr<ICommand>>(), del);

  ASSERT_TRUE(TapCommand(*first, 0));
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[1].sender, primary);
  EXPECT_EQ(sent[1].payload.As<std::shared_ptr<ICommand>>(), crop);
}

TEST_F(CommandBoxViewTest, EachRowShowsItsCommandsIconAndCaption) {
  auto view = CommandBoxView::Create();
  view->ViewModel(NewBox());
  Show(view);
  // The pairs repeat the order in which NewBox adds the commands, so each row is compared with its
  // own command.
  for (const auto& [index, command] : {std::pair{std::size_t{0}, crop}, std::pair{std::size_t{1}, del}}) {
    auto container = std::dynamic_pointer_cast<FrameworkElement>(view->CommandsList()->ContainerFromIndex(index));
    ASSERT_TRUE(container);
    auto icons = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<LumivaPro::CustomControl::VectorResource>(container);
    // Exactly one icon in a row: more would mean that a row also shows parts of another command.
    ASSERT_EQ(icons.size(), 1U);
    EXPECT_EQ(icons[0]->ResourceName(), command->Thumbnail());
    auto captions = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<TextBlock>(container);
    ASSERT_EQ(captions.size(), 1U);
    EXPECT_EQ(captions[0]->Text(), command->Title());
  }
}

TEST_F(CommandBoxViewTest, TheListFollowsTheBoxsCommandsVisibilityAndEnabling) {
  auto box = NewBox();
  auto view = CommandBoxView::Create();
  view->ViewModel(box);
  Show(view);
  // The same list object is watched throughout, so the changes must reach it through the view and
  // not through a new list.
  auto& list = *view->CommandsList();
  EXPECT_EQ(list.Visibility(), Visibility::Visible);
  EXPECT_TRUE(list.IsEnabled());

  // Delete moves up to row 0, so the tap further down still has a row to aim at.
  box->Commands()->RemoveAt(0);
  box->IsVisible(false);
  window->UpdateLayout();
  EXPECT_EQ(list.ItemCount(), 1U);
  EXPECT_EQ(list.Visibility(), Visibility::Collapsed);

  box->IsVisible(true);
  box->IsEnable(false);
  window->UpdateLayout();
  EXPECT_FALSE(list.IsEnabled());
  // The result of the tap is left open; what matters is that a disabled list sends no message.
  TapCommand(*view, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(CommandBoxViewTest, ItemsRunAlongTheOrientationHorizontalByDefault) {
  auto view = CommandBoxView::Create();
  EXPECT_EQ(view->Orientation(), Orientation::Horizontal);
  view->ViewModel(NewBox());
  Show(view);
  Point first = PlaceOf(*view, 0), second = PlaceOf(*view, 1);
  EXPECT_GT(second.X, first.X);
  // Only X may grow in a horizontal box; the vertical case below is the mirror image.
  EXPECT_EQ(second.Y, first.Y);

  // Changed while the box is on show, so the rows must be arranged anew by the next layout and not
  // only when the view is created.
  view->Orientation(Orientation::Vertical);
  window->UpdateLayout();
  first = PlaceOf(*view, 0);
  second = PlaceOf(*view, 1);
  EXPECT_EQ(second.X, first.X);
  EXPECT_GT(second.Y, first.Y);
}

TEST_F(CommandBoxViewTest, ABoxWithoutViewModelOrAnItemThatIsNoCommandSendsNothing) {
  auto view = CommandBoxView::Create();
  Show(view);
  EXPECT_EQ(view->CommandsList()->ItemCount(), 0U);
  auto box = std::make_shared<CommandBoxViewModel>(common);
  box->IsVisible(true);
  box->IsEnable(true);
  // A null entry is an item in the list but no command, so a tap on its row has nothing to send.
  box->Commands()->Add(nullptr);
  view->ViewModel(box);
  window->UpdateLayout();
  TapCommand(*view, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(CommandBoxViewTest, AReloadedBoxAnswersAClickOnce) {
  auto view = CommandBoxView::Create();
  view->ViewModel(NewBox());
  Show(view);
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  Show(view);
  ASSERT_TRUE(TapCommand(*view, 0));
  // The click handler must not be added a second time on reload, or this one tap would send two
  // messages.
  EXPECT_EQ(sent.size(), 1U);
}

TEST_F(CommandBoxViewTest, TheBarShowsWithItsViewModelAndItsButtonsPublishApplyAndCancel) {
  auto bar = std::make_shared<EditorCommandViewModel>(common);
  auto view = EditorCommands::Create();
  view->ViewModel(bar);
  Show(view);
  // The bar's view model has not been made visible yet, so the tap finds no button to hit and
  // reports false.
  EXPECT_FALSE(Lumiva::Testing::TapCentre(*view->ApplyButton()));
  bar->IsVisible(true);
  window->UpdateLayout();

  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->ApplyButton()));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->CancelButton()));
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[0].key, "EditorApplyEvent");
  // Apply is the second of the bar's commands and cancel the first, the reverse of the order in
  // which they are tapped here.
  EXPECT_EQ(sent[0].payload.As<std::shared_ptr<IEditorCommand>>(), bar->EditorCommands()[1]);
  EXPECT_EQ(sent[1].key, "EditorCancelEvent");
  EXPECT_EQ(sent[1].payload.As<std::shared_ptr<IEditorCommand>>(), bar->EditorCommands()[0]);
  for (const auto& message : sent) EXPECT_EQ(message.sender, bar);
}

TEST_F(CommandBoxViewTest, AnUnloadedViewStopsFollowingItsViewModel) {
  auto bar = std::make_shared<EditorCommandViewModel>(common);
  auto view = EditorCommands::Create();
  view->ViewModel(bar);
  Show(view);
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  // Unloading stops the bindings, so the change to the bar that follows is not seen as it happens.
  EXPECT_FALSE(view->Bindings().Tracking());
  bar->IsVisible(true);
  Show(view);
  // The tap lands only if the bar is visible, so loading must have read the current value again
  // and not waited for another change.
  EXPECT_TRUE(Lumiva::Testing::TapCentre(*view->ApplyButton()));
  // The reload also leaves one handler on the button, so one tap sends one message.
  EXPECT_EQ(sent.size(), 1U);
}

}  // namespace
