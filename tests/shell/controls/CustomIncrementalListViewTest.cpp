/*
 * Checks when the incremental list asks its owner for more rows as it is scrolled to the end. The
 * fixture loads the list from markup, counts its MoreItemsRequested events and scrolls it with
 * wheel input, laying out the window after each step so that offsets and heights are current. The
 * tests cover repeated scrolling at one content height, content too short to scroll, a replaced
 * source, a template without a scroll viewer, and the list nested in the expandable list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/CustomIncrementalListView.h"
#include "shell/controls/ExpandableListViewV2.h"
#include "tests/platform/ui/UiTest.h"

namespace {

using namespace Platform::UI;
using LumivaPro::UserControls::StraggeredView::CustomIncrementalListView;
using Platform::Runtime::Value;
using Items = Platform::Runtime::ObservableCollection<Value>;

constexpr const char* kIncrementalHead =
    R"(xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" )"
    R"(xmlns:sv="using:LumivaPro.UserControls.StraggeredView" xmlns:cc="using:LumivaPro.CustomControl")";

// Rows of 50 pixels in a list 100 high: two rows fit, ten scroll.
constexpr const char* kRowTemplate = R"(<DataTemplate><Border Height="50"/></DataTemplate>)";

// Gives the rows the texts "0", "1" and so on. The list shares the returned collection, so rows
// added to it later extend what is shown.
std::shared_ptr<Items> Rows(int count) {
  auto items = std::make_shared<Items>();
  for (int i = 0; i < count; ++i) items->Add(Value(std::to_string(i)));
  return items;
}

// Returns the first descendant that has both the type and the name, or null if there is none. It
// walks the visual tree, so parts made by a template are found only once that template has been
// applied; show the element first.
template <class T>
std::shared_ptr<T> NamedPart(const UIElement& root, const std::string& name) {
  for (const auto& element : VisualTreeHelper::GetDescendants(root))
    if (auto named = std::dynamic_pointer_cast<T>(element); named && named->Name() == name) return named;
  return nullptr;
}

class CustomIncrementalListTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    saved = Platform::Runtime::GlobalSlots::SaveAll();
  }
  void TearDown() override {
    saved.Restore();
    UiTest::TearDown();
  }

  void ShowList() {
    list = std::dynamic_pointer_cast<CustomIncrementalListView>(XamlReader::LoadText(
        std::string("<sv:CustomIncrementalListView ") + kIncrementalHead + R"( Width="200" Height="100" HorizontalAlignment="Left" VerticalAlignment="Top">
          <sv:CustomIncrementalListView.ItemTemplate>)" + kRowTemplate + R"(</sv:CustomIncrementalListView.ItemTemplate>
        </sv:CustomIncrementalListView>)",
        "ms-appx:///Views/Incremental.xaml", XamlReader::Scope::Application));
    ASSERT_TRUE(list);
    // The handler is attached before the list is shown, so a request made during the first layout
    // would be counted as well. The sender is the scroll viewer inside the list, not the list
    // itself.
    list->MoreItemsRequested().add([this](const auto& sender, const auto&) {
      ++requests;
      EXPECT_TRUE(std::dynamic_pointer_cast<ScrollViewer>(sender));
    });
    Show(list);
  }
  void SetRows(const std::shared_ptr<Items>& rows) {
    // The collection is stored as a pointer to the base Object, the type under which the tests
    // read it back from the list.
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(rows)));
    window->UpdateLayout();
  }
  // Turns the wheel over the list: a negative delta scrolls down.
  void Wheel(int notches) {
    const Rect bounds = Bounds(*list);
    const Point centre{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2};
    // One notch is a delta of 120. The pointer sits at the centre of the list, so the wheel input
    // lands on it.
    Input().PointerWheelChanged({1, PointerDeviceType::Mouse, centre, PointerButton::None}, notches * 120);
    window->UpdateLayout();
  }
  // A hundred notches are far more than ten rows need, so the scroll simply stops at the limit of
  // the content.
  void ToTheEnd() { Wheel(-100); }
  void ToTheTop() { Wheel(100); }
  double Scrollable() const { return list->ScrollHost()->ScrollableHeight(); }

  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<CustomIncrementalListView> list;
  int requests = 0;
};

TEST_F(CustomIncrementalListTest, AsksOncePerLengthOfContentAtItsEnd) {
  ShowList();
  SetRows(Rows(10));
  const double first = Scrollable();
  ASSERT_GT(first, 100);
  // A single notch moves the list without reaching the end, which shows that scrolling alone
  // doesn't raise a request.
  Wheel(-1);
  EXPECT_EQ(requests, 0) << "far from the end";
  ToTheEnd();
  EXPECT_EQ(requests, 1);
  // The list remembers the offset at which it asked. As long as the end stays at that offset,
  // reaching it again asks nothing.
  EXPECT_EQ(list->LastVerticalOffset(), first);
  // Back and forth at the bottom asks nothing more until new rows change the height.
  ToTheTop();
  ToTheEnd();
  Wheel(1);
  ToTheEnd();
  EXPECT_EQ(requests, 1);
  auto rows = list->ItemsSource().As<std::shared_ptr<Platform::Runtime::Object>>();
  auto* items = dynamic_cast<Items*>(rows.get());
  // The rows go into the collection the list already has. The source stays the same, so only the
  // greater height can bring about the second request.
  for (int i = 0; i < 5; ++i) items->Add(Value("more"));
  window->UpdateLayout();
  ASSERT_GT(Scrollable(), first);
  ToTheEnd();
  EXPECT_EQ(requests, 2);
}

TEST_F(CustomIncrementalListTest, ContentThatFitsAsksNothing) {
  ShowList();
  SetRows(Rows(2));
  // Two rows of 50 fill the height of 100 exactly. The list is then at its top and its end at
  // once, and this must not count as having reached the end.
  EXPECT_EQ(Scrollable(), 0);
  ToTheEnd();
  ToTheTop();
  EXPECT_EQ(requests, 0);
}

TEST_F(CustomIncrementalListTest, NewContentOfTheHeightItStoppedAtAsksAgain) {
  ShowList();
  SetRows(Rows(10));
  ToTheEnd();
  ASSERT_EQ(requests, 1);
  // A new search whose first page is exactly as long as the old list.
  SetRows(Rows(10));
  // A new source resets the remembered offset to 0. Without that, the end of the new rows would
  // lie at the offset already asked for, and the second page would never be requested.
  EXPECT_EQ(list->LastVerticalOffset(), 0);
  ToTheTop();
  ToTheEnd();
  EXPECT_EQ(requests, 2);
}

// The replacement template holds only an items presenter. The list must load, lay out and take
// wheel input without a scroll viewer to watch, and stay silent.
TEST_F(CustomIncrementalListTest, WithoutAScrollViewerPartItNeverAsks) {
  list = std::dynamic_pointer_cast<CustomIncrementalListView>(XamlReader::LoadText(
      std::string("<sv:CustomIncrementalListView ") + kIncrementalHead + R"( Height="100">
        <sv:CustomIncrementalListView.Template>
          <ControlTemplate TargetType="sv:CustomIncrementalListView"><ItemsPresenter/></ControlTemplate>
        </sv:CustomIncrementalListView.Template>
      </sv:CustomIncrementalListView>)",
      "ms-appx:///Views/Incremental.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(list);
  list->MoreItemsRequested().add([this](const auto&, const auto&) { ++requests; });
  Show(list);
  SetRows(Rows(10));
  ToTheEnd();
  EXPECT_EQ(requests, 0);
}

// The expandable list's default template takes this list as its inner list, so paging reaches the
// expandable list's owner.
TEST_F(CustomIncrementalListTest, DrivesPagingInsideTheApplicationsExpandableList) {
  auto expandable = std::dynamic_pointer_cast<LumivaPro::CustomControl::ExpandableListViewV2>(XamlReader::LoadText(
      std::string("<cc:ExpandableListViewV2 ") + kIncrementalHead + R"( Width="200" HorizontalAlignment="Left" VerticalAlignment="Top">
        <cc:ExpandableListViewV2.ItemTemplate>)" + kRowTemplate + R"(</cc:ExpandableListViewV2.ItemTemplate>
      </cc:ExpandableListViewV2>)",
      "ms-appx:///Views/Expandable.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(expandable);
  Show(expandable);
  // The inner list comes from the default template, so it can be looked up only after the
  // expandable list has been shown.
  list = NamedPart<CustomIncrementalListView>(*expandable, "MainListView");
  ASSERT_TRUE(list) << "the default template's inner list";
  int forwarded = 0;
  expandable->MoreItemsRequested.add([&](const auto&, const auto&) { ++forwarded; });
  // Two counters tell the inner list's own requests from those passed on to the owner of the
  // expandable list.
  list->MoreItemsRequested().add([this](const auto&, const auto&) { ++requests; });
  // The markup gives the expandable list no height, so the inner list is held to 100 here;
  // otherwise it could grow to fit its ten rows and have nothing to scroll.
  list->Height(100);
  expandable->ItemsCollection(Value(std::static_pointer_cast<Platform::Runtime::Object>(Rows(10))));
  // The list is expanded before the layout, and the assertion below makes sure that its rows
  // really are there to scroll.
  NamedPart<ToggleButton>(*expandable, "Expander")->IsChecked(true);
  window->UpdateLayout();
  ASSERT_GT(Scrollable(), 100);
  ToTheEnd();
  EXPECT_EQ(requests, 1) << list->ScrollHost()->VerticalOffset() << " of " << Scrollable();
  EXPECT_EQ(forwarded, 1);
  EXPECT_TRUE(expandable->IsMoreItemsRequested());
  // Shown again, the expandable list still forwards its inner list's requests, once each.
  window->Content(nullptr);
  // Lets the work queued by the removal finish before the same element is shown again.
  dispatcher->RunUntilIdle();
  Show(expandable);
  auto rows = expandable->ItemsCollection().As<std::shared_ptr<Platform::Runtime::Object>>();
  // The extra rows move the end to a new offset, so the inner list has a reason to ask once more.
  for (int i = 0; i < 5; ++i) dynamic_cast<Items*>(rows.get())->Add(Value("more"));
  window->UpdateLayout();
  ToTheEnd();
  // One request from before and one from now. A handler lost on removal would leave the count at
  // 1, and one attached twice on showing again would bring it to 3.
  EXPECT_EQ(forwarded, 2);
}

}  // namespace
