/*
 * Checks two controls through their public properties: the loading control's change notifications
 * and its creation from markup, and the texts that the message dialog starts with. The controls
 * are created on the dispatcher fixture, and the markup test reaches its control by loading a grid
 * and taking its first child.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/core/Visibility.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/AppModel/LoadingControl.h"
#include "shell/controls/MessageDialog.h"
#include "tests/support/DispatcherTest.h"

namespace {

using Platform::UI::Visibility;

using ControlsTest = Lumiva::Testing::DispatcherTest;

TEST_F(ControlsTest, LoadingControlAnnouncesEverySetAlsoOfAnUnchangedValue) {
  auto control = AppModel::LoadingControl::Create();
  std::vector<std::string> heard;
  control->PropertyChanged().add([&](const std::shared_ptr<Platform::Runtime::Object>& sender,
                                    const Platform::Runtime::PropertyChangedEventArgs& args) {
    // Both sides are compared as Object pointers, because the address of a base part can differ
    // from that of the whole control.
    EXPECT_EQ(sender.get(), static_cast<Platform::Runtime::Object*>(control.get()));
    heard.push_back(args.PropertyName());
  });
  // The second round sets the same values again. A setter that skipped unchanged values would
  // leave four names in heard, not eight.
  for (int round = 0; round < 2; ++round) {
    control->IsVisible(true);
    control->Text("Saving");
    control->BackgroundOpacity(0.5);
    control->IsTextVisible(Visibility::Collapsed);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"IsVisible", "Text", "BackgroundOpacity", "IsTextVisible", "IsVisible",
                                             "Text", "BackgroundOpacity", "IsTextVisible"}));
  EXPECT_TRUE(control->IsVisible());
  EXPECT_EQ(control->Text(), "Saving");
  EXPECT_EQ(control->BackgroundOpacity(), 0.5);
  EXPECT_EQ(control->IsTextVisible(), Visibility::Collapsed);
}

TEST_F(ControlsTest, MarkupThatNamesTheLoadingControlGetsItWithItsParts) {
  // The app prefix maps to the AppModel namespace, so the reader has to find LoadingControl by
  // that name and create the real type; the cast below fails otherwise.
  auto root = Platform::UI::XamlReader::LoadText(
      R"(<Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:app="using:AppModel">)"
      R"(<app:LoadingControl/></Grid>)",
      "ms-appx:///Views/UsesLoading.xaml", Platform::UI::XamlReader::Scope::Application);
  auto grid = std::dynamic_pointer_cast<Platform::UI::Grid>(root);
  ASSERT_TRUE(grid);
  auto control = std::dynamic_pointer_cast<AppModel::LoadingControl>(grid->Children().GetAt(0));
  ASSERT_TRUE(control);
  // Finding the named part shows that the control's own content was built along with it, and not
  // just an empty control.
  EXPECT_TRUE(Platform::UI::XamlReader::GetPart<Platform::UI::ProgressBar>(*control, "progress"));
}

TEST_F(ControlsTest, MessageDialogShowsItsMessageWithOneOkButton) {
  auto dialog = Lumiva::Controls::MessageDialog::Create("Nothing to save");
  EXPECT_EQ(dialog->Message()->Text(), "Nothing to save");
  // Having one button means that only the primary text is set; the other two stay empty.
  EXPECT_EQ(dialog->PrimaryButtonText(), "OK");
  EXPECT_EQ(dialog->SecondaryButtonText(), "");
  EXPECT_EQ(dialog->CloseButtonText(), "");
}

}  // namespace
