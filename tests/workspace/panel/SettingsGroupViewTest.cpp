// The group strip from its markup over a real photo sprite: choosing a group reaches the editor
// once, clearing the choice does nothing, and a strip shown again still reports once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SettingsPanelTesting.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/views/SettingsGroupView.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/services/IMessageService.h"

namespace {

using namespace LumivaPro::Editor;
using LumivaPro::Editor::Workspace::Testing::SettingsPanelTest;

// Runs the strip in the window of the settings panel's fixture and counts the change messages its
// view model sends.
class SettingsGroupViewTest : public SettingsPanelTest {
 protected:
  void SetUp() override {
    // The base goes first, since the steps below use the window, dispatcher and message service it
    // leaves ready.
    SettingsPanelTest::SetUp();
    groups = std::make_shared<SettingsGroupViewModel>(common);
    strip = LumivaPro::Views::SettingsGroupView::Create();
    strip->ViewModel(groups);
    common->MessageService()->Subscribe<SettingsGroupViewModel>(
        listener, [this](const auto&, const std::string& key, const Platform::Runtime::Value&) {
          // Other messages of the same view model are left out of the count.
          if (key == SettingsGroupViewModel::SettingsGroupChangedEvent) ++changes;
        });
    // Takes the place of the settings view that the base put in the window.
    window->Content(strip);
    dispatcher->RunUntilIdle();
  }
  void TearDown() override {
    // The strip leaves the window, and the dispatcher runs dry, while strip and view model are
    // still alive; they are released after that and the base is torn down last.
    if (window) window->Content(nullptr);
    dispatcher->RunUntilIdle();
    strip.reset();
    groups.reset();
    SettingsPanelTest::TearDown();
  }
  // The element shown in the heading's host, or null when the host is empty.
  std::shared_ptr<Platform::UI::UIElement> Heading() const {
    const auto& heading = strip->GroupStripHeading();
    if (Platform::UI::VisualTreeHelper::GetChildrenCount(*heading) == 0) return nullptr;
    return Platform::UI::VisualTreeHelper::GetChild(*heading, 0);
  }

  std::shared_ptr<SettingsGroupViewModel> groups;
  std::shared_ptr<LumivaPro::Views::SettingsGroupView> strip;
  // Its number is never read; the object is just the subscriber handed to Subscribe.
  std::shared_ptr<int> listener = std::make_shared<int>();
  int changes = 0;
};

TEST_F(SettingsGroupViewTest, ChoosingAGroupRaisesTheChangeOnceAndClearingDoesNothing) {
  auto photo = SpriteOf(ResourceItemType::Photo);
  groups->CurrentSprite(photo);
  dispatcher->RunUntilIdle();
  const auto& list = strip->GroupsListView();
  // Two groups at least, because the test picks index 1 and then index 0.
  ASSERT_GE(groups->CurrentSettingsGroups()->Count(), 2u) << "a photo offers several groups";
  ASSERT_TRUE(Heading()) << "the photo's strip heading";

  list->SelectedIndex(1);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(groups->CurrentSettingsGroup(), groups->CurrentSettingsGroups()->Items()[1]);
  EXPECT_EQ(photo->CurrentSettingsGroup(), groups->CurrentSettingsGroups()->Items()[1]);

  list->SelectedIndex(0);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(groups->CurrentSettingsGroup(), groups->CurrentSettingsGroups()->Items()[0]);

  // Index -1 clears the list's selection; the view model keeps the group of index 0 and the count
  // stays 2.
  list->SelectedIndex(-1);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(changes, 2) << "a change that only removes";
  EXPECT_EQ(groups->CurrentSettingsGroup(), groups->CurrentSettingsGroups()->Items()[0]);
}

TEST_F(SettingsGroupViewTest, AStripShownAgainReportsEachChoiceOnce) {
  auto photo = SpriteOf(ResourceItemType::Photo);
  groups->CurrentSprite(photo);
  // With the first showing in SetUp the strip is loaded three times. If each load added a handler
  // that stayed, the single choice below would count 3.
  for (int round = 0; round < 2; ++round) {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    window->Content(strip);
    dispatcher->RunUntilIdle();
  }
  strip->GroupsListView()->SelectedIndex(1);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(changes, 1);
}

TEST_F(SettingsGroupViewTest, WithoutASpriteTheStripIsEmpty) {
  EXPECT_FALSE(Heading());
  EXPECT_EQ(groups->CurrentSettingsGroups()->Count(), 0u);
}

}  // namespace
