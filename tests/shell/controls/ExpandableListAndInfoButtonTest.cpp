/*
 * Runs the expandable list and the info button inside a shown element tree and drives them with
 * taps, pointer moves and property changes. The list fixture loads a list whose small template is
 * written out in markup and keeps the template's three parts, so that a test can work the toggle
 * and the inner list and watch what the outer list shows and raises. One test uses the
 * application's own templates instead. Several effects arrive through the dispatcher, so the tests
 * call RunUntilIdle before they look at containers, item counts or the flyout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/popups/FlyoutBase.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/ExpandableListViewV2.h"
#include "shell/controls/IIncrementalListView.h"
#include "shell/controls/InfoButton.h"
#include "shell/controls/VectorResource.h"
#include "tests/platform/ui/UiTest.h"

namespace ExpandableSamples {

// A list view that asks for more items when told to.
class IncrementalList : public Platform::UI::ListView, public LumivaPro::CustomControl::IIncrementalListView {
 public:
  // Hands out the stored event by reference, so that the control can subscribe to it and a test
  // can raise it by calling it.
  MoreItemsEvent& MoreItemsRequested() override { return more_; }

 private:
  MoreItemsEvent more_;
};

// An icon as the catalogues draw it: not hit-testable unless told otherwise.
class StandInIcon : public Platform::UI::Border {
 public:
  // Markup attributes are applied after construction and so win over this, as
  // IsHitTestVisible="True" does in the info button's template below.
  StandInIcon() { IsHitTestVisible(false); }
};

}  // namespace ExpandableSamples

// Registration lets XamlReader create these classes from the t: prefix, which kHead maps to the
// ExpandableSamples namespace. The base named here brings in the properties that the markup sets
// on them, such as ItemsSource or Background.
PLATFORM_TYPE(ExpandableSamples::IncrementalList) { type.Base<Platform::UI::ListView>(); }
PLATFORM_TYPE(ExpandableSamples::StandInIcon) { type.Base<Platform::UI::Border>(); }

namespace {

using namespace Platform::UI;
using LumivaPro::CustomControl::ExpandableListViewV2;
using LumivaPro::CustomControl::InfoButton;
using Platform::Runtime::Value;
using Items = Platform::Runtime::ObservableCollection<Value>;

// Pasted into the root tag of each markup string. The literals join into one, so the blank at the
// end of the first is needed to keep its last attribute apart from xmlns:cc.
constexpr const char* kHead =
    R"(xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" )"
    R"(xmlns:cc="using:LumivaPro.CustomControl" xmlns:t="using:ExpandableSamples")";

// A rectangle at {10, 20} that is 80 wide and 40 high gives {50, 40}.
Point CentreOf(const Rect& bounds) { return {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}; }

// A count of 3 gives "a", "b" and "c". Keep the count at 26 or below, since the character after
// 'z' is no letter.
std::shared_ptr<Items> Letters(int count) {
  auto items = std::make_shared<Items>();
  for (int i = 0; i < count; ++i) items->Add(Value(std::string(1, static_cast<char>('a' + i))));
  return items;
}

// Reads an items source back as strings. A source object that is null or is no bindable vector
// gives an empty result, and each item must hold a string.
std::vector<std::string> Shown(const Value& source) {
  std::vector<std::string> shown;
  auto object = source.As<std::shared_ptr<Platform::Runtime::Object>>();
  auto* vector = dynamic_cast<const Platform::Runtime::IBindableVector*>(object.get());
  for (std::size_t i = 0; vector && i < vector->Size(); ++i) shown.push_back(vector->GetAt(i).As<std::string>());
  return shown;
}

// A part of a control's template, found by name below the control.
template <class T>
std::shared_ptr<T> Part(const UIElement& control, const std::string& name) {
  // The first descendant that has both the type and the name wins; an element of another type with
  // the same name is passed over.
  for (const auto& element : VisualTreeHelper::GetDescendants(control))
    if (auto named = std::dynamic_pointer_cast<T>(element); named && named->Name() == name) return named;
  // ADD_FAILURE marks the test as failed but does not leave it, so the caller still receives the
  // null pointer.
  ADD_FAILURE() << "no part " << name;
  return nullptr;
}

// The tests compare the returned pointer with a control's style, so they check for the very same
// style object and not for an equal one.
std::shared_ptr<Style> AppStyle(const char* key) {
  return ApplicationResources::Current()->Lookup(key).As<std::shared_ptr<Style>>();
}

class ExpandableListTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Saved before the markup is loaded, so that TearDown can undo what loading and the test
    // itself put into the global slots.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    // The inner list takes its ItemsSource from the outer one by TemplateBinding. Whatever subset
    // the outer list puts there is therefore what the inner list shows, and the first test checks
    // both ends.
    list = std::dynamic_pointer_cast<ExpandableListViewV2>(XamlReader::LoadText(std::string("<cc:ExpandableListViewV2 ") + kHead + R"( IsItemClickEnabled="True" SelectionMode="Single">
      <cc:ExpandableListViewV2.Template>
        <ControlTemplate TargetType="cc:ExpandableListViewV2">
          <StackPanel>
            <RadioButton x:Name="RadioButtonPanel"/>
            <ToggleButton x:Name="Expander"/>
            <t:IncrementalList x:Name="MainListView" Height="200" ItemsSource="{TemplateBinding ItemsSource}"
                               IsItemClickEnabled="{TemplateBinding IsItemClickEnabled}" SelectionMode="{TemplateBinding SelectionMode}"/>
          </StackPanel>
        </ControlTemplate>
      </cc:ExpandableListViewV2.Template>
    </cc:ExpandableListViewV2>)", "ms-appx:///Views/Expandable.xaml", XamlReader::Scope::Application));
    // The parts belong to the template and are found in the visual tree, so the list has to be
    // shown before they are looked up.
    Show(list);
    toggle = Part<ToggleButton>(*list, "Expander");
    radio = Part<RadioButton>(*list, "RadioButtonPanel");
    inner = Part<ExpandableSamples::IncrementalList>(*list, "MainListView");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the slots first, then the base fixture.
    saved.Restore();
    UiTest::TearDown();
  }

  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<ExpandableListViewV2> list;
  std::shared_ptr<ToggleButton> toggle;
  std::shared_ptr<RadioButton> radio;
  std::shared_ptr<ExpandableSamples::IncrementalList> inner;
};

// The counts lie on both sides of the limit of four. With 4 letters nothing is hidden, so the
// header has no button and the radio button is collapsed; with 5 the fifth letter "e" is held back
// until the toggle is checked.
TEST_F(ExpandableListTest, ShortListsShowEverythingAndLongOnesTheirFirstFourUntilExpanded) {
  struct Case {
    int count;
    std::vector<std::string> collapsed;
    const char* style;
    Visibility radio;
  };
  const std::vector<Case> cases = {
      {3, {"a", "b", "c"}, "HeaderWithoutButtonStyle", Visibility::Collapsed},
      {4, {"a", "b", "c", "d"}, "HeaderWithoutButtonStyle", Visibility::Collapsed},
      {5, {"a", "b", "c", "d"}, "ExplorerExpanderHeaderStyle", Visibility::Visible},
  };
  for (const auto& c : cases) {
    // All cases share one list, and the round before left the toggle checked. Without this reset
    // the 4 and 5 letter cases would start expanded.
    toggle->IsChecked(false);
    auto items = Letters(c.count);
    list->ItemsCollection(Value(std::static_pointer_cast<Platform::Runtime::Object>(items)));
    EXPECT_EQ(Shown(list->ItemsSource()), c.collapsed) << c.count;
    EXPECT_EQ(toggle->Style(), AppStyle(c.style)) << c.count;
    EXPECT_EQ(radio->Visibility(), c.radio) << c.count;
    toggle->IsChecked(true);
    // ItemsSource is expected to change during the IsChecked call itself, while the inner list's
    // item count is read after the dispatcher has run.
    EXPECT_EQ(Shown(list->ItemsSource()).size(), static_cast<std::size_t>(c.count));
    dispatcher->RunUntilIdle();
    EXPECT_EQ(inner->ItemCount(), static_cast<std::size_t>(c.count));
  }
  // A value that is no collection has to leave the list as it was, so the old source is kept for
  // the comparison.
  auto before = list->ItemsSource();
  list->ItemsCollection(Value(std::string("not a collection")));
  EXPECT_EQ(list->ItemsSource(), before);
}

TEST_F(ExpandableListTest, ForwardsClicksSelectionsAndMoreItemRequests) {
  list->ItemsCollection(Value(std::static_pointer_cast<Platform::Runtime::Object>(Letters(3))));
  // The taps below need the item containers, which exist once the dispatcher has done its queued
  // work.
  dispatcher->RunUntilIdle();
  // Every handler writes into the same log, so the final comparison checks the order between the
  // events as well as their contents.
  std::vector<std::string> log;
  list->ItemClick.add([&](const auto& sender, const ExpandableListViewV2::ItemClickEventArgs& e) {
    EXPECT_EQ(sender, list);
    // The selected item is already the clicked one when ItemClick runs, although SelectionChanged
    // is logged after it.
    EXPECT_EQ(list->SelectedItem(), e.ClickedItem());
    log.push_back("click " + e.ClickedItem().As<std::string>());
  });
  list->SelectionChanged.add([&](const auto& sender, const ExpandableListViewV2::SelectionChangedEventArgs& e) {
    EXPECT_EQ(sender, list);
    // Moving from "b" to "c" gives "selection +c -b". The first selection removes nothing and
    // gives "selection +b -".
    std::string entry = "selection +";
    for (const auto& item : e.AddedItems()) entry += item.As<std::string>();
    entry += " -";
    for (const auto& item : e.RemovedItems()) entry += item.As<std::string>();
    log.push_back(entry);
  });
  std::shared_ptr<Platform::Runtime::Object> moreSender;
  list->MoreItemsRequested.add([&](const auto& sender, const auto&) {
    moreSender = sender;
    log.push_back("more");
  });

  // Indexes 1 and 2 are the letters "b" and "c".
  Tap(CentreOf(Bounds(*inner->ContainerFromIndex(1))));
  Tap(CentreOf(Bounds(*inner->ContainerFromIndex(2))));
  EXPECT_EQ(list->SelectedItem().As<std::string>(), "c");
  EXPECT_FALSE(list->IsMoreItemsRequested());
  auto scroller = std::make_shared<Border>();
  // Raised by hand with a Border as the sender, which makes it visible that the list passes on the
  // sender it received and does not put itself there.
  inner->MoreItemsRequested()(scroller, Platform::Runtime::EventArgs{});
  EXPECT_TRUE(list->IsMoreItemsRequested());
  EXPECT_EQ(moreSender, scroller);
  // Cleared so that the check at the end of the test would notice a request that still gets
  // through.
  list->IsMoreItemsRequested(false);
  EXPECT_EQ(log, (std::vector<std::string>{"click b", "selection +b -", "click c", "selection +c -b", "more"}));

  // Once unloaded, the inner list's events reach nobody.
  window->Content(nullptr);
  // Lets the unloading finish before the inner list raises its events again.
  dispatcher->RunUntilIdle();
  inner->MoreItemsRequested()(scroller, Platform::Runtime::EventArgs{});
  inner->SelectedIndex(0);
  // The five entries are those from before the unloading: two clicks, two selections and one
  // request.
  EXPECT_EQ(log.size(), 5u);
  EXPECT_FALSE(list->IsMoreItemsRequested());
}

TEST_F(ExpandableListTest, TheApplicationsTemplatesLoad) {
  auto defaultList = std::make_shared<ExpandableListViewV2>();
  auto button = std::make_shared<InfoButton>();
  button->Content(Value(std::string("Help")));
  // Set while the button is not yet shown; the name still has to arrive at the icon inside the
  // template, which is checked below.
  button->ResourceName("LockIcon");
  auto panel = std::make_shared<StackPanel>();
  panel->Children().Append(defaultList);
  panel->Children().Append(button);
  Show(panel);
  defaultList->ItemsCollection(Value(std::static_pointer_cast<Platform::Runtime::Object>(Letters(6))));
  dispatcher->RunUntilIdle();
  // Six letters are over the limit, so the collapsed list shows four and the toggle has the style
  // with the expander.
  EXPECT_EQ(Part<ListView>(*defaultList, "MainListView")->ItemCount(), 4u);
  EXPECT_EQ(Part<ToggleButton>(*defaultList, "Expander")->Style(), AppStyle("ExplorerExpanderHeaderStyle"));
  // The template's icon is the packaged vector icon the button names, and it takes the pointer.
  auto icon = Part<LumivaPro::CustomControl::VectorResource>(*button, "VectorResource");
  EXPECT_TRUE(icon->IsHitTestVisible());
  ASSERT_TRUE(icon->ContextFlyout());
  EXPECT_EQ(icon->ResourceName(), "LockIcon");
  // A Canvas as content shows that the name was found in the dictionary and the icon was really
  // made.
  EXPECT_TRUE(icon->Content().Is<std::shared_ptr<Canvas>>());
}

class InfoButtonTest : public Lumiva::Testing::UiTest {};

// The pointer takes three steps: onto the icon, which opens the flyout, onto the flyout's content,
// which keeps it open, and onto an empty part of the host, which closes it.
TEST_F(InfoButtonTest, TheFlyoutStaysOpenFromTheIconOntoItsContentAndClosesElsewhereUnderTheHost) {
  auto button = std::dynamic_pointer_cast<InfoButton>(XamlReader::LoadText(std::string("<cc:InfoButton ") + kHead + R"( Content="Help">
      <cc:InfoButton.Template>
        <ControlTemplate TargetType="cc:InfoButton">
          <Grid x:Name="RootGrid">
            <t:StandInIcon x:Name="VectorResource" Width="20" Height="20" Background="Red" IsHitTestVisible="True">
              <t:StandInIcon.ContextFlyout>
                <Flyout Placement="Bottom">
                  <ContentPresenter x:Name="ContentPresenter" Width="80" Height="40" Content="{TemplateBinding Content}"/>
                </Flyout>
              </t:StandInIcon.ContextFlyout>
            </t:StandInIcon>
          </Grid>
        </ControlTemplate>
      </cc:InfoButton.Template>
    </cc:InfoButton>)", "ms-appx:///Views/Info.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(button);
  // Aligned to the top left, the button keeps to the corner of the host and leaves the far corner
  // free for the last move.
  button->HorizontalAlignment(HorizontalAlignment::Left);
  button->VerticalAlignment(VerticalAlignment::Top);
  auto panel = std::make_shared<StackPanel>();
  panel->Children().Append(button);
  auto host = Box(400, 300);
  host->Child(panel);
  Show(host);
  auto icon = Part<ExpandableSamples::StandInIcon>(*button, "VectorResource");
  ASSERT_TRUE(icon);
  auto flyout = std::dynamic_pointer_cast<Flyout>(icon->ContextFlyout());
  ASSERT_TRUE(flyout);
  auto content = std::dynamic_pointer_cast<ContentPresenter>(flyout->Content());
  ASSERT_TRUE(content);
  // The element is the host, the outermost one shown, and not the panel directly around the
  // button. Pointer input over it is still delivered while the flyout is open, which the closing
  // move relies on.
  EXPECT_EQ(flyout->OverlayInputPassThroughElement(), host);

  Move(CentreOf(Bounds(*icon)));
  dispatcher->RunUntilIdle();
  // Asserted rather than expected, because the bounds of the content taken next mean nothing while
  // the flyout is closed.
  ASSERT_TRUE(flyout->IsOpen());
  Point onContent = CentreOf(Bounds(*content));
  Move(onContent);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(flyout->IsOpen());
  // Inside the 400 by 300 host, but away from the 20 by 20 icon in the corner and the 80 by 40
  // content below it.
  Move({350, 250});
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(flyout->IsOpen());
}

}  // namespace
