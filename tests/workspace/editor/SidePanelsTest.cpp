/*
 * Checks the editor's side panels through their view models: the strip of settings groups, the
 * settings panel, the bar with its two commands and the two command boxes. Each test takes its
 * view model from the fixture's editor, calls it directly and then reads back the state it left.
 * What goes out is checked in two ways: property notices recorded by NoticesOf, and messages
 * counted by Sent or caught by a subscription. Several tests set the same value twice, because
 * here a repeated set still has to be announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/SettingsGroup.h"
#include "editor/workspace/commands/ApplyCommand.h"
#include "editor/workspace/commands/CancelCommand.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "platform/runtime/Exceptions.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

class SidePanelsTest : public EditorTest {
 protected:
  // Returns the names raised while act runs, in order and with repeats kept, so a test can check
  // how often a property was announced. The handler writes into a local vector, which is why it is
  // removed before the return.
  std::vector<std::string> NoticesOf(Platform::Runtime::INotifyPropertyChanged& source, const std::function<void()>& act) {
    std::vector<std::string> names;
    const auto token = source.PropertyChanged().add(
        [&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { names.push_back(args.PropertyName()); });
    act();
    source.PropertyChanged().remove(token);
    return names;
  }
};

}  // namespace

TEST_F(SidePanelsTest, ChoosingAGroupPublishesEveryTimeAndNoneNever) {
  auto& strip = *editor->SettingsGroupViewModel();
  const auto group = std::make_shared<SettingsGroup>();
  // No sprite: nothing is stored.
  EXPECT_THROW(strip.CurrentSettingsGroup(group), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(strip.CurrentSettingsGroup(), nullptr);
  // The refused choice sends nothing, so the count of 2 below comes from the accepted choices
  // alone.
  EXPECT_EQ(Sent("SettingsGroupChangedEvent"), 0);

  const auto sprite = AddPhoto(40, 30, 40, 30);
  strip.CurrentSprite(sprite);
  strip.CurrentSettingsGroup(group);
  // The same group again on purpose: choosing it a second time publishes again, which makes the
  // count 2 and not 1.
  strip.CurrentSettingsGroup(group);
  EXPECT_EQ(Sent("SettingsGroupChangedEvent"), 2);
  // The choice is written through to the sprite as well as kept in the strip.
  EXPECT_EQ(sprite->CurrentSettingsGroup(), group);
  // Null empties the choice without a message, so the count stays at 2.
  strip.CurrentSettingsGroup(nullptr);
  EXPECT_EQ(strip.CurrentSettingsGroup(), nullptr);
  EXPECT_EQ(Sent("SettingsGroupChangedEvent"), 2);
}

TEST_F(SidePanelsTest, TheStripListsTheSpritesGroupsOrNone) {
  auto& strip = *editor->SettingsGroupViewModel();
  const auto sprite = AddPhoto(40, 30, 40, 30);
  const auto notices = NoticesOf(strip, [&] { strip.CurrentSprite(sprite); });
  // One set announces the sprite twice and then the groups; the exact list pins both number and
  // order.
  EXPECT_EQ(notices, (std::vector<std::string>{"CurrentSprite", "CurrentSprite", "CurrentSettingsGroups"}));
  const auto all = strip.CurrentSettingsGroups()->Count();
  // A settings-based sprite sees only its resource's groups: none match this name.
  sprite->IsSettingsBasedResource(true);
  sprite->SelectedResourceName("no such resource");
  // The sprite is set again after its flags change, and the list is read only after that.
  strip.CurrentSprite(sprite);
  EXPECT_EQ(strip.CurrentSettingsGroups()->Count(), 0U);
  sprite->IsSettingsBasedResource(false);
  strip.CurrentSprite(sprite);
  EXPECT_EQ(strip.CurrentSettingsGroups()->Count(), all);
  // With no sprite the collection still exists, but is empty.
  EXPECT_NO_THROW(strip.CurrentSprite(nullptr));
  EXPECT_EQ(strip.CurrentSettingsGroups()->Count(), 0U);
}

TEST_F(SidePanelsTest, TheSettingsPanelRebuildsAtEverySet) {
  auto& settings = *editor->SettingsViewModel();
  const auto object = std::make_shared<SettingsGroup>();
  const auto notices = NoticesOf(settings, [&] {
    settings.CurrentSettings(object);
    settings.CurrentSettings(object);
  });
  // Two sets of one object give four notices, so the second is not dropped as unchanged.
  EXPECT_EQ(notices, std::vector<std::string>(4, "CurrentSettings"));
  EXPECT_EQ(settings.CurrentSettings(), object);
}

TEST_F(SidePanelsTest, TheBarsButtonsSendTheirCommands) {
  auto& bar = *editor->EditorCommandViewModel();
  ASSERT_EQ(bar.EditorCommands().size(), 2U);
  EXPECT_NE(std::dynamic_pointer_cast<CancelCommand>(bar.EditorCommands()[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ApplyCommand>(bar.EditorCommands()[1]), nullptr);
  std::vector<std::pair<std::string, std::shared_ptr<IEditorCommand>>> sent;
  common->MessageService()->Subscribe<EditorCommandViewModel, IEditorCommand>(
      listener, [&](const auto&, const std::string& key, const std::shared_ptr<IEditorCommand>& command) {
        sent.emplace_back(key, command);
      });
  bar.Apply();
  bar.Cancel();
  ASSERT_EQ(sent.size(), 2U);
  // Apply was called first but stands second in the bar, hence index 1 here and 0 below. The
  // pointers must match: the message carries the bar's own command.
  EXPECT_EQ(sent[0], std::make_pair(std::string("EditorApplyEvent"), bar.EditorCommands()[1]));
  EXPECT_EQ(sent[1], std::make_pair(std::string("EditorCancelEvent"), bar.EditorCommands()[0]));
}

TEST_F(SidePanelsTest, TheTwoCommandBoxesAreTwoAndSendTheChosenCommand) {
  EXPECT_NE(editor->PrimaryCommandBoxViewModel(), editor->SecondaryCommandBoxViewModel());
  EXPECT_EQ(Sent("CommandSelectedEvent"), 0);
  // A null command is still reported.
  editor->SecondaryCommandBoxViewModel()->HandleCommand(nullptr);
  EXPECT_EQ(Sent("CommandSelectedEvent"), 1);
}
