// The settings panel's pickers (patterns, backgrounds, fonts, the photo explorer and the effect
// textures) loaded from their markup into the shell's root presenter, with a scripted chooser,
// font source and explorer standing in for the start screen, the shop and the catalogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SettingItemHelper.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/categories/Detail.h"
#include "editor/workspace/views/BackgroundControl.h"
#include "editor/workspace/views/BackgroundItemsGridView.h"
#include "editor/workspace/views/BrushesSettingSuggested.h"
#include "editor/workspace/views/EffectTextureSettingControl.h"
#include "editor/workspace/views/ImageChooserSetting.h"
#include "editor/workspace/views/LocalFontsControl.h"
#include "editor/workspace/views/PatternControl.h"
#include "foundation/io/VFile.h"
#include "platform/threading/Task.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "engine/core/SwapChainPanel.h"
#include "platform/ui/lists/ListViewBase.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/TempDirectory.h"
#include "tests/workspace/views/SettingPickerStandIns.h"
#include "tests/workspace/views/ShellHostTest.h"

namespace {

using Lumiva::AppManager::IInstalledFonts;
using Lumiva::Editor::Categories::Detail;
using Lumiva::Testing::PhotoGroupOf;
using Lumiva::Testing::ScriptedChooser;
using Lumiva::Testing::StandInFonts;
using Lumiva::Testing::StandInPhotoExplorer;
using LumivaPro::Editor::SettingItemHelper;
using LumivaPro::Explorers::ExplorerRegistry;
using LumivaPro::Explorers::IFileChooser;
using LumivaPro::Views::BackgroundControl;
using LumivaPro::Views::EffectTextureSettingControl;
using LumivaPro::Views::ImageChooserSetting;
using LumivaPro::Views::LocalFontsControl;
using LumivaPro::Views::PatternControl;
using Platform::Runtime::Value;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
using Platform::Threading::TaskFactory;
using ResourceContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

std::shared_ptr<Detail> PickerCatalogueItem(const std::string& address) {
  auto detail = std::make_shared<Detail>();
  detail->resource_url_1024 = address;
  return detail;
}

class SettingPickersTest : public Lumiva::Testing::ShellHostTest {
 protected:
  // Appends beside whatever the host already holds, so one test can show several controls.
  // Draining the dispatcher does not replace awaiting Loading(), which the tests do separately
  // when they need a filled list.
  template <class Control>
  std::shared_ptr<Control> Shown(std::shared_ptr<Control> control) {
    host->Children().Append(control);
    dispatcher->RunUntilIdle();
    return control;
  }
  // Looks the control up by pointer, since the host may hold other children, and does nothing if
  // it is not there. The dispatcher is drained afterwards so that unload work has run before a
  // test checks that handlers are gone.
  void Unshown(const std::shared_ptr<Platform::UI::UIElement>& control) {
    const auto& children = host->Children();
    for (std::size_t i = 0; i < children.Size(); ++i) {
      if (children.GetAt(i) == control) {
        host->Children().RemoveAt(i);
        // Removing a child moves the later ones down by one index, so the search ends here instead
        // of going on with a stale position.
        break;
      }
    }
    dispatcher->RunUntilIdle();
  }
  // Aims at the centre: bounds with X 10 and Width 40 are tapped at 30. The element must already
  // be laid out, and the work the tap queues is finished before the caller looks at the result.
  void TapOn(const Platform::UI::UIElement& element) {
    auto bounds = Bounds(element);
    Tap({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
    dispatcher->RunUntilIdle();
  }
  // The first element of type T at or below `element`, depth first.
  template <class T>
  static std::shared_ptr<T> FirstBelow(const std::shared_ptr<Platform::UI::UIElement>& element) {
    // The starting element itself counts as a match. It must not be null, because the child count
    // below is read through it.
    if (auto found = std::dynamic_pointer_cast<T>(element)) return found;
    const std::size_t count = Platform::UI::VisualTreeHelper::GetChildrenCount(*element);
    for (std::size_t i = 0; i < count; ++i)
      if (auto found = FirstBelow<T>(Platform::UI::VisualTreeHelper::GetChild(*element, i))) return found;
    return nullptr;
  }
  // Reads the display name from Icon, where StandInFonts stores it. A null list and an empty one
  // both give an empty vector, so tests that must tell them apart compare ShownFonts() with
  // nullptr.
  static std::vector<std::string> Names(const LocalFontsControl::FontList& list) {
    std::vector<std::string> names;
    if (list)
      for (const auto& font : list->Items()) names.push_back(font->Icon().value_or(""));
    return names;
  }
};

TEST_F(SettingPickersTest, APatternTapTakesTheItemsAddressAndOtherItemsAreIgnored) {
  auto control = Shown(PatternControl::Create());
  Await(control->Loading());
  ASSERT_TRUE(control->Patterns());
  // The test asks for a container by index next, so the dispatcher runs once more after the items
  // have loaded.
  dispatcher->RunUntilIdle();
  auto first = control->Patterns()->ContainerFromIndex(0);
  ASSERT_TRUE(first) << "the packaged patterns are listed";
  TapOn(*first);
  EXPECT_EQ(control->SelectedUrl(), "ms-appx:///Assets/Patterns/pattern_dots.png");

  // The argument carries a plain string, not a Detail. It looks like an address, yet the handler
  // has to keep the one already selected.
  const Platform::UI::ItemClickEventArgs notAnItem(Value(std::string("ms-appx:///elsewhere.png")));
  control->Pattern_ItemClick(nullptr, notAnItem);
  EXPECT_EQ(control->SelectedUrl(), "ms-appx:///Assets/Patterns/pattern_dots.png");

  // Unloaded, the list no longer answers taps: the handler is detached.
  control->SelectedUrl(std::nullopt);
  // The address was cleared just before, so a handler still attached would show by turning nullopt
  // into this item's address.
  const Platform::UI::ItemClickEventArgs item(Value(PickerCatalogueItem("ms-appx:///later.png")));
  Unshown(control);
  // The click event is raised directly, because a control taken out of the host can no longer be
  // tapped.
  control->Patterns()->ItemClick(control->Patterns(), item);
  EXPECT_EQ(control->SelectedUrl(), std::nullopt);
}

TEST_F(SettingPickersTest, ThePatternPickerTakesTheFirstPickedPictureAndAlwaysDismissesTheIndicator) {
  auto chooser = std::make_shared<ScriptedChooser>();
  IFileChooser::Current(chooser);
  auto control = Shown(PatternControl::Create());
  Lumiva::Testing::LoadingIndicatorReader indicator;

  // An unfinished task holds the picker open between the tap and the answer. With a ready answer
  // the indicator would already be gone when the test looks for it.
  chooser->pending.emplace();
  TapOn(*control->EditorAddImageIcon());
  EXPECT_TRUE(indicator.IsShown()) << "shown while the user picks";
  chooser->pending->SetResult(std::vector<IFileChooser::File>{std::make_shared<Lumiva::IO::VFile>("/home/u/Pictures/a.png"),
                               std::make_shared<Lumiva::IO::VFile>("/home/u/Pictures/b.png"),
                               std::make_shared<Lumiva::IO::VFile>("/home/u/Pictures/c.png")});
  // Without this reset the next tap would get the same completed task and its three files again,
  // not the scripted empty answer.
  chooser->pending.reset();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(control->SelectedUrl(), "/home/u/Pictures/a.png");
  EXPECT_FALSE(indicator.IsShown());
  ASSERT_EQ(chooser->asked.size(), 1u);
  // The comparison covers the order of the extensions as well as their presence.
  EXPECT_EQ(chooser->asked[0], (std::vector<std::string>{".jpeg", ".jpg", ".png", ".bmp"}));
  EXPECT_EQ(chooser->kinds[0], Lumiva::AppManager::Recents::RecentItemType::Photo);

  // Cancelled: no file, the address stays and the indicator goes.
  chooser->answer = {};
  TapOn(*control->EditorAddImageIcon());
  EXPECT_EQ(control->SelectedUrl(), "/home/u/Pictures/a.png");
  EXPECT_FALSE(indicator.IsShown());
  // The cancelled pick raised the indicator too: two taps give two showings, and no open request
  // is left behind.
  EXPECT_EQ(indicator.OpenRequests(), 0u);
  EXPECT_EQ(indicator.TimesShown(), 2);
}

// The count of zero showings means that the missing chooser is noticed before the indicator is
// raised, not that it is raised and then dismissed.
TEST_F(SettingPickersTest, WithoutAChooserThePatternButtonDoesNothingAndSaysSoOnce) {
  auto control = Shown(PatternControl::Create());
  Lumiva::Testing::LoadingIndicatorReader indicator;
  // Two taps are needed, since a single one could not tell a report made once from a report made
  // for each tap.
  TapOn(*control->EditorAddImageIcon());
  TapOn(*control->EditorAddImageIcon());
  EXPECT_EQ(indicator.TimesShown(), 0);
  EXPECT_EQ(control->SelectedUrl(), std::nullopt);
  EXPECT_EQ(Crashes(), 1u);
}

// The control is never added to the host, so this exercises the properties alone: SelectedItem
// determines SelectedUrl, from a catalogue item's address or from a file's path.
TEST_F(SettingPickersTest, TheBackgroundAddressComesFromTheSelectedItemAndIgnoresAnEmptyText) {
  auto control = BackgroundControl::Create();
  std::vector<std::string> notified;
  control->PropertyChanged().add([&](const auto&, const auto& e) { notified.push_back(e.PropertyName()); });

  control->SelectedItem(Value(PickerCatalogueItem("https://cdn.test/bg/1024.jpg")));
  EXPECT_EQ(control->SelectedUrl(), "https://cdn.test/bg/1024.jpg");
  // An empty text is not the same as no address: it is refused here, while an empty SelectedItem
  // further down does clear the address.
  control->SelectedUrl(std::string());
  EXPECT_EQ(control->SelectedUrl(), "https://cdn.test/bg/1024.jpg") << "an empty text keeps the address";

  control->SelectedItem(Value(std::make_shared<Lumiva::IO::VFile>("/home/u/bg.png")));
  EXPECT_EQ(control->SelectedUrl(), "/home/u/bg.png");
  control->SelectedItem(Value());
  EXPECT_EQ(control->SelectedUrl(), std::nullopt) << "no item, no address";
  // Three assignments to SelectedItem give three notifications. The address changes that follow
  // from them, and the refused empty text, are not announced through this event.
  EXPECT_EQ(notified, (std::vector<std::string>{"SelectedItem", "SelectedItem", "SelectedItem"}));

  // A bound sprite never hears of the empty text.
  control->SelectedUrl(std::string("ms-appx:///Assets/Patterns/pattern_grid.png"));
  std::vector<std::optional<std::string>> heard;
  control->RegisterPropertyChangedCallback(BackgroundControl::SelectedUrlProperty(), [&](auto& d, const auto&) {
    heard.push_back(static_cast<BackgroundControl&>(d).SelectedUrl());
  });
  control->SelectedUrl(std::string());
  // The loop passes if the callback never ran, and also if it ran with the old address. What it
  // rules out is a listener seeing the empty text.
  for (const auto& address : heard) EXPECT_EQ(address, "ms-appx:///Assets/Patterns/pattern_grid.png");
}

// The items sit in a grid nested inside a row of the category list, so a tap on the inner grid has
// to reach the outer control's SelectedItem, from which the address follows.
TEST_F(SettingPickersTest, ATappedBackgroundOfAnyCategoryIsTheSelectedItem) {
  auto control = Shown(BackgroundControl::Create());
  Await(control->Loading());
  ASSERT_TRUE(control->BackgroundCategories());
  EXPECT_GE(control->BackgroundCategories()->Collection()->Items().size(), 1u) << "the packaged backgrounds";
  ASSERT_TRUE(control->LoadCtrl());
  EXPECT_EQ(control->LoadCtrl()->Visibility(), Platform::UI::Visibility::Collapsed) << "hidden once loaded";

  dispatcher->RunUntilIdle();
  auto row = control->ParentListview()->ContainerFromIndex(0);
  ASSERT_TRUE(row) << "the packaged category is listed";
  // The grid is created from the row's template, so it is found by walking the visual tree under
  // the row's container.
  auto items = FirstBelow<LumivaPro::Views::BackgroundItemsGridView>(row);
  ASSERT_TRUE(items);
  auto second = items->ContainerFromIndex(1);
  ASSERT_TRUE(second);
  TapOn(*second);
  EXPECT_EQ(control->SelectedUrl(), "ms-appx:///Assets/Patterns/pattern_checks.png");
  // The selected value is the catalogue entry itself, not its address or the container that was
  // tapped.
  EXPECT_TRUE(control->SelectedItem().Is<std::shared_ptr<Detail>>());
}

TEST_F(SettingPickersTest, AFontSearchMatchesInsideTheNameIgnoringCase) {
  auto fonts = std::make_shared<StandInFonts>(std::vector<std::string>{"Arial", "Calibri Light", "Ébène Sans"});
  IInstalledFonts::Current(fonts);
  auto control = LocalFontsControl::Create();
  // Set before the control is shown, so there is no list to filter yet; the text has to be kept
  // until loading ends.
  control->SearchFontName(std::string("bri"));
  EXPECT_EQ(control->ShownFonts(), nullptr) << "a search before the list loaded shows nothing and fails nothing";

  Shown(control);
  Await(control->Loading());
  EXPECT_EQ(fonts->refreshed, 1);
  EXPECT_EQ(Names(control->ShownFonts()), (std::vector<std::string>{"Calibri Light"}))
      << "the search typed before the list loaded applies once it has";

  std::vector<std::string> notified;
  control->PropertyChanged().add([&](const auto&, const auto& e) { notified.push_back(e.PropertyName()); });
  // A match may start anywhere and ignores case: "LI" finds "Calibri Light" but not "Arial", and
  // "a" is in all three names. No match gives an empty list, and an empty text brings every font
  // back.
  const struct {
    std::string text;
    std::vector<std::string> found;
  } searches[] = {
      {"bri", {"Calibri Light"}},
      {"LI", {"Calibri Light"}},
      {"a", {"Arial", "Calibri Light", "Ébène Sans"}},
      {"zz", {}},
      {"", {"Arial", "Calibri Light", "Ébène Sans"}},
  };
  for (const auto& search : searches) {
    control->SearchFontName(search.text);
    EXPECT_EQ(Names(control->ShownFonts()), search.found) << "'" << search.text << "'";
  }
  // Five searches give five notifications, although the first repeats the "bri" that was set
  // before loading. Setting an equal text therefore still notifies.
  EXPECT_EQ(notified.size(), std::size(searches));
  EXPECT_EQ(notified.front(), "SearchFontName");

  // The list view shows the same list, and a click on a font makes it the font.
  EXPECT_EQ(control->FontsListView()->ItemsSource(), Value(control->ShownFonts()));
  dispatcher->RunUntilIdle();
  // The last search was the empty text, so all three fonts are listed again and index 1 is
  // "Calibri Light".
  auto second = control->FontsListView()->ContainerFromIndex(1);
  ASSERT_TRUE(second);
  TapOn(*second);
  ASSERT_TRUE(control->Font());
  EXPECT_EQ(control->Font()->Icon(), "Calibri Light");
}

TEST_F(SettingPickersTest, WithoutAFontSourceNothingIsListedAndThatIsLoggedOnce) {
  auto control = Shown(LocalFontsControl::Create());
  Await(control->Loading());
  // Searching after the failed load must neither create a list nor log a second time; ShownFonts()
  // stays null instead of becoming empty.
  control->SearchFontName(std::string(""));
  EXPECT_EQ(control->ShownFonts(), nullptr);
  EXPECT_EQ(Crashes(), 1u);
}

TEST_F(SettingPickersTest, TheImageChooserHandlerIsChainedOnceAndTakesTheFirstPhoto) {
  auto explorer = std::make_shared<StandInPhotoExplorer>();
  // Registration comes before Create(), because the control already has its view model when it is
  // checked below, before it is shown.
  ExplorerRegistry::Register(ImageChooserSetting::ExplorerName,
                             [explorer](const ExplorerRegistry::Argument&) { return explorer; });
  int editorChoices = 0;
  // This handler is in place before the control loads. The control has to wrap it and pass the
  // choice on, not replace it.
  explorer->ItemSelectedHandler = [&](std::shared_ptr<Platform::Runtime::Object>) {
    ++editorChoices;
    return TaskFactory::CompletedTask();
  };
  auto control = ImageChooserSetting::Create();
  EXPECT_EQ(control->ViewModel(), explorer);
  ASSERT_TRUE(control->ExplorerHost());

  // Loaded twice: one choice still applies once. Each application is consumed at once, so a
  // second one would show as a second change.
  Shown(control);
  // Unloading and loading again would stack a second handler if the first were not taken off, and
  // one choice would then apply twice.
  Unshown(control);
  Shown(control);
  EXPECT_EQ(control->ExplorerHost()->Content(), Value(explorer)) << "the explorer is the content";
  int applied = 0;
  control->RegisterPropertyChangedCallback(ImageChooserSetting::PhotoFileProperty(), [&](auto& d, const auto&) {
    auto& chooser = static_cast<ImageChooserSetting&>(d);
    // Clearing PhotoFile below changes the property and raises this callback again. Returning on
    // null keeps the reset from being counted or repeating itself.
    if (!chooser.PhotoFile()) return;
    ++applied;
    chooser.PhotoFile(nullptr);
  });
  auto first = std::make_shared<ResourceContext>();
  auto second = std::make_shared<ResourceContext>();
  auto choice = explorer->ItemSelectedHandler(PhotoGroupOf({first, second}));
  EXPECT_TRUE(choice.IsCompleted()) << "the handler completes at once";
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(editorChoices, 1) << "the handler that was there still hears the choice";

  Unshown(control);
  // The handler is read from the explorer again after unloading. It must still lead to the
  // editor's handler, whose count goes from 1 to 2 while applied stays at 1.
  explorer->ItemSelectedHandler(PhotoGroupOf({std::make_shared<ResourceContext>()}));
  EXPECT_EQ(applied, 1) << "unloaded, the control no longer takes choices";
  EXPECT_EQ(editorChoices, 2);
}

TEST_F(SettingPickersTest, AnEmptyPhotoGroupChangesNothing) {
  auto explorer = std::make_shared<StandInPhotoExplorer>();
  ExplorerRegistry::Register(ImageChooserSetting::ExplorerName,
                             [explorer](const ExplorerRegistry::Argument&) { return explorer; });
  auto control = Shown(ImageChooserSetting::Create());
  // A photo is set beforehand so that a handler that clears the property on an empty group would
  // be noticed, as well as one that reads a first photo that is not there.
  auto kept = std::make_shared<ResourceContext>();
  control->PhotoFile(kept);
  auto choice = explorer->ItemSelectedHandler(PhotoGroupOf({}));
  // A plain completion check would also accept a task that ended in failure, so success is asked
  // for explicitly.
  EXPECT_TRUE(choice.IsCompletedSuccessfully());
  EXPECT_EQ(control->PhotoFile(), kept);
}

TEST_F(SettingPickersTest, WithoutAPhotoExplorerTheChooserShowsNothingAndThatIsLoggedOnce) {
  auto control = Shown(ImageChooserSetting::Create());
  EXPECT_EQ(control->ViewModel(), nullptr);
  EXPECT_TRUE(control->ExplorerHost()->Content().IsEmpty());
  // Showing the control a second time looks for a repeated report; the crash count has to stay at
  // one.
  Unshown(control);
  Shown(control);
  EXPECT_EQ(Crashes(), 1u);
}

TEST_F(SettingPickersTest, TheEffectTexturesAreEveryCategorysEntriesInFileOrder) {
  // The controls' markup comes from the package; their catalogue from a fixture package.
  auto control = EffectTextureSettingControl::Create();
  auto broken = EffectTextureSettingControl::Create();
  auto missing = EffectTextureSettingControl::Create();
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory package;
  // From here on package files are looked up in the temporary folder, which holds only the
  // catalogue. The three controls are created above this point while their markup can still be
  // found, and shown below it so that they read the fixture.
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  const auto catalogue = package.Path() / "Assets" / "jsons" / "Categories" / "EffectTexture.json";
  // Two categories with the details t1, t2 and t3 flatten into one list in that order. The entries
  // t2 and t3 have no items and are listed all the same.
  Lumiva::Testing::WriteText(catalogue, R"([
    {"title": "one", "details": [{"name": "t1", "items": [{"resource_url": "ms-appx:///t1.png", "blending": "Multiply"}]},
                                 {"name": "t2"}]},
    {"title": "two", "details": [{"name": "t3"}]}
  ])");
  Shown(control);
  Await(control->Loading());
  std::vector<std::string> names;
  for (const auto& entry : control->Textures()->Items()) names.push_back(entry->Name().value_or(""));
  EXPECT_EQ(names, (std::vector<std::string>{"t1", "t2", "t3"}));
  EXPECT_EQ(control->TexturesListView()->ItemsSource(), Value(control->Textures()));

  // A tap in the list picks the texture, and a texture set from outside shows as picked.
  dispatcher->RunUntilIdle();
  auto second = control->TexturesListView()->ContainerFromIndex(1);
  ASSERT_TRUE(second);
  TapOn(*second);
  // This compares pointers: the picked texture is the very entry in the list, not an equal copy.
  EXPECT_EQ(control->Texture(), control->Textures()->Items()[1]);
  control->Texture(control->Textures()->Items()[2]);
  EXPECT_EQ(control->TexturesListView()->SelectedIndex(), 2);

  // The text stops in the middle of an object. Each control reads the catalogue when it is shown,
  // so the file is changed before the next one is added.
  Lumiva::Testing::WriteText(catalogue, "[{\"title\": ");
  Shown(broken);
  Await(broken->Loading());
  // A failed load gives a list that exists but is empty, unlike the font picker, whose list stays
  // null without a source.
  ASSERT_TRUE(broken->Textures());
  EXPECT_EQ(broken->Textures()->Size(), 0u) << "a broken catalogue lists nothing";
  std::filesystem::remove(catalogue);
  Shown(missing);
  Await(missing->Loading());
  ASSERT_TRUE(missing->Textures());
  EXPECT_EQ(missing->Textures()->Size(), 0u) << "a missing catalogue lists nothing";
}

TEST_F(SettingPickersTest, ThePackagedEffectTexturesHaveANoneEntryAndKnownBlends) {
  auto control = Shown(EffectTextureSettingControl::Create());
  Await(control->Loading());
  const auto& entries = control->Textures()->Items();
  // Without a minimum size the loops below would pass on an empty list and prove nothing.
  ASSERT_GE(entries.size(), 3u);
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e->TitleKey() == "None"; }));
  for (const auto& entry : entries) {
    for (const auto& item : entry->TextureItems()) {
      // The address is optional, so its presence is tested before it is read. Calling rfind with
      // position 0 matches only at the start, which makes this a prefix test.
      EXPECT_TRUE(item.resource_url && item.resource_url->rfind("ms-appx:///Assets/", 0) == 0) << entry->title();
      EXPECT_TRUE(item.blending == "Multiply" || item.blending == "Screen" || item.blending == "Overlay")
          << entry->title();
    }
  }
}

}  // namespace

namespace {

// The panel's templates place the controls by their names and set their properties by name.
TEST_F(SettingPickersTest, TemplatesPlaceEachControlByNameAndSetItsOwnProperties) {
  // The source uses the same element names that templates use, so it loads only if those names
  // resolve to the controls. The root comes back as a general type and is cast to Panel to reach
  // its children.
  const auto root = std::dynamic_pointer_cast<Platform::UI::Panel>(Platform::UI::XamlReader::LoadText(
      R"(<StackPanel xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
                     xmlns:views="using:LumivaPro.Views">
           <views:BrushesSettingSuggested Opacity="55" BrushSize="20" IsNeedHueJitterSlider="True"/>
           <views:PatternControl/>
           <views:BackgroundControl/>
           <views:LocalFontsControl/>
           <views:ImageChooserSetting/>
           <views:EffectTextureSettingControl/>
         </StackPanel>)",
      "ms-appx:///Views/SettingControlsPlaced.xaml", Platform::UI::XamlReader::Scope::Application));
  ASSERT_TRUE(root);
  const auto& children = root->Children();
  // The indices below follow the order in the markup, so the count has to be right before GetAt is
  // called.
  ASSERT_EQ(children.Size(), 6u);
  auto sample = std::dynamic_pointer_cast<LumivaPro::Views::BrushesSettingSuggested>(children.GetAt(0));
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->BrushInfo()->Opacity(), 55) << "the brush's opacity, not the element's";
  // The control has an Opacity of its own that hides the element's. The cast reaches the base
  // property, which must keep its default of 1 while the brush takes 55.
  EXPECT_EQ(static_cast<Platform::UI::UIElement&>(*sample).Opacity(), 1.0);
  EXPECT_TRUE(sample->IsNeedHueJitterSlider());
  ASSERT_TRUE(sample->SwapChain());
  // The panel from the markup has to present the same surface that the control hands out, or
  // frames drawn to one would not appear in the other.
  EXPECT_EQ(sample->SwapChain()->Surface(), sample->FrameSurface());
  // A failed cast gives null, so these checks show that each name created its own control type.
  // The controls are never put into the host, so no catalogue, font source or explorer has to be
  // set up.
  EXPECT_TRUE(std::dynamic_pointer_cast<PatternControl>(children.GetAt(1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<BackgroundControl>(children.GetAt(2)));
  EXPECT_TRUE(std::dynamic_pointer_cast<LocalFontsControl>(children.GetAt(3)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ImageChooserSetting>(children.GetAt(4)));
  EXPECT_TRUE(std::dynamic_pointer_cast<EffectTextureSettingControl>(children.GetAt(5)));
}

}  // namespace
