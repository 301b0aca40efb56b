/*
 * Checks which list the sketch view shows in each of its modes (packaged drawings, recent
 * sketches, styles) and what a click on an item hands over. The fixture points the AI service's
 * configuration at the fake server, ties a real explorer to the view and records the handed
 * resources in `groups`. The tests set the explorer's state, show or reload the view, and compare
 * the items in the list with the explorer's own collections. State changed while the view is
 * showing takes effect at the next reload, which several tests depend on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/SketchExplorerViewModel.h"
#include "editor/document/ResourceContext.h"
#include "pages/Views/ElementExplorers/SketchExplorerView.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/storage/AppConfig.h"
#include "shell/recents/IRecentItems.h"
#include "shell/recents/RecentViewItemData.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel;
using LumivaPro::Views::ElementExplorers::SketchExplorerView;
using Platform::UI::ListViewSelectionMode;

// The sketch view over the real explorer, with the AI service's sketch answered on 127.0.0.1.
class SketchExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  SketchExplorerViewTest() : ExplorerViewTest(Lumiva::Testing::ExplorerPage::Unbounded) {}

 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    // Both variables must be set before Reload, which makes the configuration pick them up.
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", server.BaseUrl());
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_MATTINGKEY", "sketch-word");
    Platform::Storage::AppConfig::Reload();
    server.Handle("GET", "/sketch.png", [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      const auto& png = Lumiva::Testing::EncodedGradient(40, 30, Platform::Imaging::ImageFormat::Png);
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Answers any method under /sketch/ with a link to the picture served above. The raw string is
    // split around the server's base address, so a base of B gives the url B/sketch.png. That path
    // does not itself match the pattern, so the download reaches the other handler.
    server.Handle("*", "/sketch/*", [this](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(R"({"status":"success","code":0,"data":{"url":")" + server.BaseUrl() + R"(/sketch.png"}})",
                        "application/json");
    });
    photo = TempFile("photo.png", Lumiva::Testing::EncodedGradient(64, 48, Platform::Imaging::ImageFormat::Png));
    // Set before the view is shown, so that the first click is already recorded.
    explorer->ItemSelectedHandler = Recording();
    view = SketchExplorerView::Create();
    view->ViewModel(explorer);
  }
  // The variables belong to the process and would reach later tests. They are removed first, and
  // the reload then makes the configuration forget them too.
  void TearDown() override {
    ExplorerViewTest::TearDown();
    for (const char* name : {"LUMIVA_CONFIG_AISERVICE_BASEURL", "LUMIVA_CONFIG_AISERVICE_MATTINGKEY"})
      folders.SetEnvironment(name, std::nullopt);
    Platform::Storage::AppConfig::Reload();
  }
  // The items the list shows, as the explorer's own items or texts.
  std::vector<Platform::Runtime::Value> Shown() const {
    // Reads the list control rather than the explorer, so a comparison with the explorer's
    // collection tests what the view really shows.
    std::vector<Platform::Runtime::Value> shown;
    for (std::size_t i = 0; i < view->ParentListView()->ItemCount(); ++i) shown.push_back(view->ParentListView()->ItemAt(i));
    return shown;
  }
  template <class List>
  static std::vector<Platform::Runtime::Value> ValuesOf(const List& list) {
    // Wraps the items in the type that Shown returns, so that two lists compare by length, order
    // and item.
    std::vector<Platform::Runtime::Value> values;
    for (const auto& item : list->Items()) values.push_back(Platform::Runtime::Value(item));
    return values;
  }
  // `groupsAfter` is the total expected in `groups`, not the number added by this click. Waiting
  // for the indicator to go as well covers clicks that fetch a sketch from the server. A failed
  // tap ends only this helper, so callers check `groups` themselves.
  void Click(std::size_t index, std::size_t groupsAfter) {
    ASSERT_TRUE(TapItem(*view->ParentListView(), index));
    dispatcher->RunUntil([&] { return groups.size() >= groupsAfter && !indicator->IsShown(); }, std::chrono::seconds(10));
    Settle();
  }
  void AddRecentSketch() {
    // The 8 by 8 picture differs from the fixture's others, so a test can recognise it by its
    // bytes. Its type is set before it is added, as the recents are later asked for by the sketch
    // type.
    auto made = TempFile("made.png", Lumiva::Testing::EncodedGradient(8, 8, Platform::Imaging::ImageFormat::Png));
    made->Type("Sketch");
    Await(Lumiva::AppManager::Recents::IRecentItems::Current()->AddToRecent(made));
  }

  std::shared_ptr<Lumiva::IO::VFile> photo;
  std::shared_ptr<SketchExplorerViewModel> explorer = std::make_shared<SketchExplorerViewModel>();
  std::shared_ptr<SketchExplorerView> view;
};

TEST_F(SketchExplorerViewTest, ANormalStartWithoutRecentsShowsACopyOfTheDrawingsAndHandsAClickedOne) {
  Show(view);
  ASSERT_TRUE(explorer->DefaultSketches());
  EXPECT_EQ(Shown(), ValuesOf(explorer->DefaultSketches()));
  // Equal items but a different collection: the view must not list the explorer's own object.
  EXPECT_FALSE(view->ParentListView()->ItemsSource() == Platform::Runtime::Value(explorer->DefaultSketches()))
      << "a copy of the explorer's list";
  EXPECT_EQ(view->ParentListView()->SelectionMode(), ListViewSelectionMode::None);
  Click(2, 1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->ItemVFile->FilePath(), SketchExplorerViewModel::PackagedSketches()[2]);
  // An item of any other class is ignored.
  const auto entries = LogEntries();
  // Inserting the number 7 at the front moves the drawings down by one, so the tap on index 0 hits
  // the number. The group counted below is still the one from the earlier click.
  view->ParentListView()->ItemsSource().As<std::shared_ptr<Platform::Runtime::ObservableCollection<Platform::Runtime::Value>>>()->Insert(
      0, Platform::Runtime::Value(std::int32_t{7}));
  window->UpdateLayout();
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  Settle();
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(LogEntries(), entries);
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(SketchExplorerViewTest, EachShowingListsTheRecentsMadeMeanwhileAndARecentViewItemIsHandedAsARecent) {
  Show(view);
  EXPECT_EQ(Shown(), ValuesOf(explorer->DefaultSketches()));
  // A sketch made meanwhile: the recents show from the next showing on, as a list of their own.
  AddRecentSketch();
  auto listed = Lumiva::AppManager::Recents::IRecentItems::Current()->GetRecent(Lumiva::AppManager::Recents::RecentItemType::Sketch);
  const auto recents = Await(listed);
  ASSERT_EQ(recents.size(), 1u);
  // Goes into the explorer's list while the view is showing. The view still has the packaged
  // drawings, and the new entry appears only after Reload.
  explorer->RecentsSketch()->Add(std::make_shared<Lumiva::AppManager::Recents::RecentViewItemData>(*recents[0]));
  EXPECT_EQ(view->ParentListView()->ItemCount(), SketchExplorerViewModel::PackagedSketches().size());
  Reload(view);
  ASSERT_EQ(Shown(), ValuesOf(explorer->RecentsSketch()));
  // Emptying the explorer's list leaves one item in the view, and the click that follows must work
  // from that copy.
  explorer->RecentsSketch()->Clear();
  EXPECT_EQ(view->ParentListView()->ItemCount(), 1u) << "the shown list is a copy";
  Click(0, 1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(groups[0]->ResourceItems.at(0)->ItemVFile->FileFullPath()),
            Lumiva::Testing::EncodedGradient(8, 8, Platform::Imaging::ImageFormat::Png));
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(SketchExplorerViewTest, ACommandShowsTheStylesOnceAndAStyleClickSketchesTheLayerPhoto) {
  Show(view);
  // These are set after the first showing, so the styles appear with the Reload below.
  explorer->SourceImage(photo);
  explorer->IsSourceImageChange(true);
  explorer->IsCommand(true);
  Reload(view);
  EXPECT_EQ(Shown(), ValuesOf(explorer->SketchItems()));
  EXPECT_FALSE(explorer->IsCommand()) << "cleared once shown";
  EXPECT_EQ(view->ParentListView()->SelectionMode(), ListViewSelectionMode::None);
  Click(0, 1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups[0]->ResourceItems.at(0)->IsRecent) << "a new sketch through the editor's style click";
  // The next showing goes back to the drawings.
  Reload(view);
  EXPECT_EQ(Shown(), ValuesOf(explorer->DefaultSketches()));
}

TEST_F(SketchExplorerViewTest, AQuickStartShowsItsSixStylesSinglySelectableAndSketchesTheStartPhoto) {
  // Set before the first Show, together with the start photo, so the styles are there from the
  // beginning without a command or a reload.
  explorer->IsQuick(true);
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto start = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  start->ItemVFile = photo;
  explorer->StartResource->ResourceItems.push_back(start);
  Show(view);
  ASSERT_EQ(view->ParentListView()->ItemCount(), 6u);
  EXPECT_EQ(Shown(), ValuesOf(explorer->SketchItems()));
  EXPECT_EQ(view->ParentListView()->SelectionMode(), ListViewSelectionMode::Single);
  // Index 5 is the last of the six styles.
  Click(5, 1);
  ASSERT_EQ(groups.size(), 1u);
  // The style click after a command gives true here, so this flag tells the two ways of making a
  // sketch apart.
  EXPECT_FALSE(groups[0]->ResourceItems.at(0)->IsRecent) << "the quick start's own click";
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->ResourceItemType, LumivaPro::Editor::ResourceItemType::SketchBackground);
}

}  // namespace
