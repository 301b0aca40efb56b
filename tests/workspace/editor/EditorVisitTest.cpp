/*
 * Tests one visit to the editor: opening it on a start context, switching tools, choosing items in
 * the explorer, moving between panels, and disposing it. Most tests call Initialize, act through a
 * view model or an explorer's handler, and then compare the shared journal, which shows the order
 * in which tools were started and finished. Held starts and held items freeze a change halfway, so
 * the state in between can be checked before the dispatcher runs on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/SettingsGroup.h"
#include "editor/workspace/ItemsExplorerViewModel.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/MessageDialogReader.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Platform::Runtime::Value;

namespace {

class EditorVisitTest : public EditorTest {};

// Picks the wanted names out of a longer log, keeping order and repeats, so a test can compare a
// few events without fixing the rest.
std::vector<std::string> Only(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
  std::vector<std::string> kept;
  for (const auto& name : names)
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) kept.push_back(name);
  return kept;
}

}  // namespace

TEST_F(EditorVisitTest, InitializeEntersObjectModeAndStartsThenFinishesTheStartTool) {
  Initialize();
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectedTool(), photoTool);
  EXPECT_EQ(editor->CurrentTool(), photoTool);
  // There is no earlier tool to finish on the first selection, so the start tool is itself both
  // started and finished.
  EXPECT_EQ(journal, (std::vector<std::string>{"start AddPhoto", "finish AddPhoto"}));
  EXPECT_EQ(Only(EventNames(), {"editor_open", "tool_open_pc"}), (std::vector<std::string>{"editor_open", "tool_open_pc"}));
  EXPECT_EQ(editor->ItemsExplorerViewModel()->ItemExplorerViewModel(), photoTool->ItemExplorerViewModel());
}

TEST_F(EditorVisitTest, AStartWithoutContextOrUsableSizeFailsBeforeSubscribing) {
  EXPECT_THROW(editor->Initialize(nullptr), Platform::Runtime::ArgumentException);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Each pair has one bad side, in turn not a number, infinite, below one and zero, and one usable
  // side. Width and height must therefore both be checked.
  for (const auto& [width, height] : std::vector<std::pair<float, float>>{{nan, 800}, {1000, infinity}, {0.5F, 800}, {1000, 0}}) {
    EXPECT_THROW(Initialize(width, height), Platform::Runtime::ArgumentException) << width << " x " << height;
  }
  // The failed calls must not have got as far as entering a mode.
  EXPECT_EQ(editor->CurrentMode(), Modes::None);
  // Nothing listens: a selection reaches no editor.
  editor->ToolBoxViewModel()->SelectedTool(canvasTool);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(editor->CurrentTool(), nullptr);
}

TEST_F(EditorVisitTest, TheNewToolStartsBeforeTheOldOneFinishesAndTheStripIsClearedQuietly) {
  Initialize();
  auto sprite = AddPhoto(40, 30, 40, 30);
  auto group = std::make_shared<SettingsGroup>();
  // Gives the settings strip a sprite and a group, so that the tool change has something to clear.
  editor->SettingsGroupViewModel()->CurrentSprite(sprite);
  editor->SettingsGroupViewModel()->CurrentSettingsGroup(group);
  // Taken after the strip was filled, since the test asks only whether clearing it publishes a
  // further event.
  const int published = Sent("SettingsGroupChangedEvent");
  journal.clear();
  // Holding the start stops the change halfway: the canvas tool has been started but is not ready
  // yet.
  canvasTool->HeldStart.emplace();
  editor->ToolBoxViewModel()->SelectedTool(canvasTool);
  // The photo tool is not finished while the new tool's start is pending.
  EXPECT_EQ(journal, (std::vector<std::string>{"start Canvas"}));
  EXPECT_EQ(editor->SettingsGroupViewModel()->CurrentSettingsGroup(), nullptr);
  EXPECT_EQ(Sent("SettingsGroupChangedEvent"), published);
  // The explorer has already changed over, without waiting for the start to complete.
  EXPECT_EQ(editor->ItemsExplorerViewModel()->ItemExplorerViewModel(), canvasTool->ItemExplorerViewModel());
  canvasTool->HeldStart->SetResult();
  dispatcher->RunUntilIdle();
  // Only the completed start lets the old tool finish. The canvas tool gets no finish of its own
  // here, unlike the first tool of a visit.
  EXPECT_EQ(journal, (std::vector<std::string>{"start Canvas", "started Canvas", "finish AddPhoto"}));
}

TEST_F(EditorVisitTest, MessagesWithoutWhatTheyNeedChangeNothing) {
  Initialize();
  journal.clear();
  // A selection of none carries no current tool.
  editor->ToolBoxViewModel()->SelectedTool(nullptr);
  // The editor keeps its last tool when the tool box selects none.
  EXPECT_EQ(editor->CurrentTool(), photoTool);
  // A command message without a command, and keys the editor does not know.
  common->MessageService()->Send<CommandBoxViewModel, Value>(editor->PrimaryCommandBoxViewModel(),
                                                             "CommandSelectedEvent", Value());
  common->MessageService()->Send<SpritesModel, Value>(host->document, "SomethingElseEvent", Value());
  common->MessageService()->Send<SettingsGroupViewModel, Value>(editor->SettingsGroupViewModel(), "Unknown", Value());
  dispatcher->RunUntilIdle();
  // Neither tool was started or finished by any of these messages.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_TRUE(editor->IsLeftSplitViewPanelOpen());
}

TEST_F(EditorVisitTest, AStartNamingNoToolOpensWithNoneSelected) {
  const auto errorsBefore = Logged();
  Initialize(1000, 800, std::nullopt);
  EXPECT_EQ(editor->CurrentMode(), Modes::ObjectMode);
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectedTool(), nullptr);
  EXPECT_EQ(editor->CurrentTool(), nullptr);
  // Opening without a tool is not fatal, but it leaves exactly one entry in the log.
  EXPECT_EQ(Logged(), errorsBefore + 1);
  // The offer was made all the same.
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectableTools()->Count(), 3U);
}

TEST_F(EditorVisitTest, TheBackRequestShowsTheExplorerAgain) {
  Initialize();
  // Sets by hand the state in which the settings have taken the explorer's place, which the back
  // request must reverse.
  editor->SettingsViewModel()->IsVisible(true);
  editor->ItemsExplorerViewModel()->IsVisible(false);
  editor->SettingsViewModel()->RequestBack();
  EXPECT_FALSE(editor->SettingsViewModel()->IsVisible());
  EXPECT_TRUE(editor->ItemsExplorerViewModel()->IsVisible());
  EXPECT_EQ(editor->SettingsGroupViewModel()->CurrentSettingsGroup(), nullptr);
}

TEST_F(EditorVisitTest, TheLeftPaneTogglesItsIconAndLength) {
  std::vector<std::string> notices;
  editor->PropertyChanged().add(
      [&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { notices.push_back(args.PropertyName()); });
  editor->IsLeftSplitViewPanelOpen(false);
  EXPECT_EQ(editor->ExplorerSplitButtonResourceName(), "SplitButtonIconClose");
  EXPECT_EQ(editor->LeftSplitViewPanelOpenPaneLength(), 0);
  // Repeats the value already set, which must raise no notice.
  editor->IsLeftSplitViewPanelOpen(false);
  editor->IsLeftSplitViewPanelOpen(true);
  EXPECT_EQ(editor->ExplorerSplitButtonResourceName(), "SplitButtonIconOpen");
  EXPECT_EQ(editor->LeftSplitViewPanelOpenPaneLength(), 300);
  // Three assignments but two changes: open to closed, closed to closed, closed to open. The pane
  // therefore has to start out open, or the first assignment would not count.
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "LeftSplitViewPanelOpenPaneLength"), 2);
}

TEST_F(EditorVisitTest, ASettingsGroupChoiceOpensTheLeftPane) {
  Initialize();
  auto sprite = AddPhoto(40, 30, 40, 30);
  // Closed first, so that the choice below has a pane to open.
  editor->IsLeftSplitViewPanelOpen(false);
  editor->SettingsGroupViewModel()->CurrentSprite(sprite);
  editor->SettingsGroupViewModel()->CurrentSettingsGroup(std::make_shared<SettingsGroup>());
  EXPECT_TRUE(editor->IsLeftSplitViewPanelOpen());
  EXPECT_TRUE(editor->SettingsViewModel()->IsVisible());
  EXPECT_FALSE(editor->ItemsExplorerViewModel()->IsVisible());
}

TEST_F(EditorVisitTest, AChoiceOfNoneReachesTheToolAsNone) {
  Initialize();
  // Calls the handler that the editor put on the explorer, as a choice in the explorer would. It
  // returns a task, and the tool's record is read only once that is done.
  auto handed = photoTool->Explorer()->ItemSelectedHandler(nullptr);
  Await(handed);
  ASSERT_EQ(photoTool->Items.size(), 1U);
  EXPECT_EQ(photoTool->Items[0], nullptr);
}

TEST_F(EditorVisitTest, AChoiceThatIsNoGroupFailsAndChangesNothing) {
  Lumiva::Testing::MessageDialogReader reader(window);
  Initialize();
  // A settings group is not a group resource, so the cast fails before the tool is reached. The
  // error goes both to the awaiting caller and into a dialog.
  auto handed = photoTool->Explorer()->ItemSelectedHandler(std::make_shared<SettingsGroup>());
  EXPECT_THROW(Await(handed), Platform::Runtime::InvalidCastException);
  EXPECT_TRUE(photoTool->Items.empty());
  EXPECT_EQ(host->document->Sprites()->Count(), 0U);
  EXPECT_EQ(reader.Texts(), std::vector<std::string>{Lookup("error_message_something_wrong")});
  while (reader.Close()) dispatcher->RunUntilIdle();
}

TEST_F(EditorVisitTest, TwoChoicesSentTogetherRunOneAfterTheOther) {
  Initialize();
  journal.clear();
  photoTool->HoldItems = true;
  // The first choice reaches the tool and is held there. The second waits behind it, so the
  // journal shows a single "item" even after the dispatcher has run idle.
  auto first = photoTool->Explorer()->ItemSelectedHandler(std::make_shared<GroupResource>());
  auto second = photoTool->Explorer()->ItemSelectedHandler(std::make_shared<GroupResource>());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(journal, (std::vector<std::string>{"item AddPhoto"}));
  // Releasing the first lets it note "handled", and only then does the second reach the tool.
  photoTool->HeldItems[0].SetResult();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(journal, (std::vector<std::string>{"item AddPhoto", "handled AddPhoto", "item AddPhoto"}));
  // This entry exists only since the second choice reached the tool, so the two must be released
  // in this order.
  photoTool->HeldItems[1].SetResult();
  Await(first);
  Await(second);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "handled AddPhoto"), 2);
}

TEST_F(EditorVisitTest, AChoiceGoesToTheToolCurrentWhenItCame) {
  Initialize();
  photoTool->HoldItems = true;
  auto first = photoTool->Explorer()->ItemSelectedHandler(std::make_shared<GroupResource>());
  // Only the first choice is held. The later ones queue behind it and pass straight through when
  // their turn comes.
  photoTool->HoldItems = false;
  // Sent through another explorer while the photo tool is current: it is the photo tool's.
  auto second = canvasTool->Explorer()->ItemSelectedHandler(std::make_shared<GroupResource>());
  // The tool changes while the first choice is still held and the second still waits.
  editor->ToolBoxViewModel()->SelectedTool(canvasTool);
  auto third = canvasTool->Explorer()->ItemSelectedHandler(std::make_shared<GroupResource>());
  photoTool->HeldItems[0].SetResult();
  Await(first);
  Await(second);
  Await(third);
  // A choice is bound to its tool when it is sent, not when it runs. The second runs after the
  // change of tool but still goes to the photo tool, which makes two there and one for the canvas
  // tool.
  EXPECT_EQ(photoTool->Items.size(), 2U);
  EXPECT_EQ(canvasTool->Items.size(), 1U);
}

TEST_F(EditorVisitTest, AfterDisposeNoEditorMessageReachesTheVisitAndTheExplorerIsDisposed) {
  Initialize();
  journal.clear();
  editor->Dispose();
  EXPECT_EQ(photoTool->Explorer()->Disposed, 1);
  editor->ToolBoxViewModel()->SelectedTool(canvasTool);
  editor->SettingsViewModel()->IsVisible(true);
  editor->SettingsViewModel()->RequestBack();
  EXPECT_TRUE(journal.empty());
  // Dispose leaves the current tool as it was, and the later selection no longer changes it.
  EXPECT_EQ(editor->CurrentTool(), photoTool);
  // In a live visit the back request hides the settings; here nobody answers it.
  EXPECT_TRUE(editor->SettingsViewModel()->IsVisible());
  // The handler is emptied, so an explorer that outlives the visit cannot call back into it.
  EXPECT_FALSE(static_cast<bool>(photoTool->Explorer()->ItemSelectedHandler));
}

TEST_F(EditorVisitTest, ASelectionInsideAStartRunsNested) {
  // Starts on the canvas tool, so that the nested selection of the photo tool is a real change.
  Initialize(1000, 800, ToolKind::CanvasToolModel);
  journal.clear();
  // The static-photo tool opens the start's tool from its own Start.
  const auto staticPhoto = ToolModelBase::Resolve(ToolKind::StaticPhotoToolModel);
  staticPhoto->SetupItemsExplorer(std::make_shared<TestStartContext>(1000, 800, ToolKind::PhotoToolModel));
  const auto opened = Only(EventNames(), {"tool_open_pc"}).size();
  editor->ToolBoxViewModel()->SelectedTool(staticPhoto);
  dispatcher->RunUntilIdle();
  // The nested change starts the photo tool before the outer one finishes the canvas tool.
  EXPECT_EQ(journal, (std::vector<std::string>{"start AddPhoto", "finish Canvas"}));
  EXPECT_EQ(editor->CurrentTool(), photoTool);
  EXPECT_EQ(editor->ToolBoxViewModel()->SelectedTool(), photoTool);
  // Two tools were opened by one selection: the static-photo tool and, from within its start, the
  // photo tool.
  EXPECT_EQ(Only(EventNames(), {"tool_open_pc"}).size(), opened + 2);
}
