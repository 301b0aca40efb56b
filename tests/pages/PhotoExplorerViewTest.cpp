/*
 * Picks photos through each part of the photo explorer's view: the upload tile, the recents, the
 * user's photos, the collections and the free-to-edit browser. The fixture sets up the fake
 * answers, the chooser pages and the played file picker, then creates explorer and view and shows
 * them, so a test starts with the pages loaded. Each pick runs through the explorer to the
 * recording handler, and Settled waits for it by the total handed over so far. Pages are found by
 * position: recents at 0, the user's photos at 1, collections at 2.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "editor/workspace/IChooserPages.h"
#include "network/records/Photo.h"
#include "pages/Views/Chooser/UserCollectionView.h"
#include "pages/Views/Chooser/UserPicsView.h"
#include "pages/Views/ElementExplorers/PhotoExplorerView.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/chooser/ChooserPages.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/RecentsViewModel.h"
#include "start/chooser/UserPicsViewModel.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel;
using LumivaPro::Views::UserCollectionView;
using LumivaPro::Views::UserPicsView;
using LumivaPro::Views::ElementExplorers::PhotoExplorerView;
using Platform::Imaging::ImageFormat;

// The photo view over the start screen's real photo pages and free-to-edit browser, with the
// stock sources and the photos on a fake backend and the person at the file picker played.
class PhotoExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    for (const char* path : {"/stock.png", "/mine.png", "/kept.png"})
      AnswerBytes(path, Lumiva::Testing::EncodedGradient(40, 30, ImageFormat::Png), "image/png");
    // The only search that returns a photo; the mixed search and the collections answer with empty
    // lists. The free-to-edit browser therefore ends up with exactly one item, the count a test
    // waits for before tapping it.
    Answer("/photos/unsplash/search", R"({"status":"success","response":[{"original_url":")" + Url("/stock.png") +
                                          R"(","preview_url":")" + Url("/stock.png") + R"("}],"metadata":{"next_page":null}})");
    Answer("/photos/mixed/freetoedit/search.json", R"({"status":"success","response":[],"metadata":{"next_page":null}})");
    Answer("/collections", R"({"status":"success","response":[],"metadata":{"next_page":null}})");
    // The page source has to be current before the explorer is created and loads its pages. The
    // function makes a new free-to-edit view model each time it is called.
    LumivaPro::Explorers::IChooserPages::Current(std::make_shared<Lumiva::ViewModels::ChooserPages>([] {
      return std::make_shared<Lumiva::ViewModels::FreeToEditViewModel>(
          std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
    }));
    // Written to a folder beside the local one, not inside it, so the picked file starts outside
    // the application's own storage.
    const auto picked = folders.Local().parent_path() / "picks" / "own.png";
    Lumiva::Testing::WriteBytes(picked, Lumiva::Testing::EncodedGradient(20, 20, ImageFormat::Png));
    chooser->picks = {picked};
    explorer = PhotoExplorerViewModel::Create();
    explorer->ItemSelectedHandler = Recording();
    view = PhotoExplorerView::Create();
    view->ViewModel(explorer);
    Show(view);
    // The pages are filled in by a load that runs on the dispatcher, and the layout after it gives
    // them containers for Page to search.
    dispatcher->RunUntil([&] { return explorer->MyPhotosCollection() != nullptr; }, std::chrono::seconds(10));
    Layout();
  }

  template <class Part>
  std::shared_ptr<Part> Page(std::size_t index, const std::string& name = "") {
    return PartIn<Part>(*view->MyPhotosList(), index, name);
  }
  // Lets a pick run to its end: the explorer clears its selection and the indicator goes.
  void Settled(std::size_t handed) {
    dispatcher->RunUntil([&] { return groups.size() == handed && explorer->SelectedItem().IsEmpty() && !indicator->IsShown(); },
                         std::chrono::seconds(10));
    Settle();
    Layout();
  }

  std::shared_ptr<PhotoExplorerViewModel> explorer;
  std::shared_ptr<PhotoExplorerView> view;
};

TEST_F(PhotoExplorerViewTest, ThePagesShowInTheirEditorStateBesideTheBrowser) {
  ASSERT_EQ(view->MyPhotosList()->ItemCount(), 3u);
  auto recents = Page<Platform::UI::ListViewBase>(0, "RecentPhotos");
  ASSERT_TRUE(recents) << "the recents page";
  auto userPics = Page<UserPicsView>(1);
  ASSERT_TRUE(userPics) << "the user's photos";
  EXPECT_EQ(userPics->ViewModel()->VisualState(), "EditorMode");
  auto collections = Page<UserCollectionView>(2);
  ASSERT_TRUE(collections) << "the user's collections";
  EXPECT_NE(collections->ViewModel(), nullptr);
  // The browser must show the explorer's own view model, so that what is picked in the one is
  // known to the other.
  EXPECT_EQ(view->FreeToEditPhotos()->FTEViewModel(),
            std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(explorer->FreeToEditViewModel()));
}

TEST_F(PhotoExplorerViewTest, EachWayOfPickingAPhotoHandsItToTheEditor) {
  // The tile: the person picks a file of their own, which also becomes a recent photo.
  ASSERT_TRUE(Tap(*view->UploadBorder()));
  Settled(1);
  // The picker was opened once for the tap, and the file it returned is now the single entry of
  // the recents.
  ASSERT_EQ(chooser->askedTypes.size(), 1u);
  auto recents = Page<Platform::UI::ListViewBase>(0, "RecentPhotos");
  ASSERT_TRUE(recents);
  ASSERT_EQ(recents->ItemCount(), 1u);
  // A recent photo.
  ASSERT_TRUE(TapItem(*recents, 0));
  Settled(2);
  // A photo the user's photos page reports.
  auto userPics = Page<UserPicsView>(1);
  auto reported = std::make_shared<UserPicsView::PhotoSelectedEventArgs>();
  reported->Url = Url("/mine.png");
  // Raises the page's report directly with a chosen address, so the step needs no picture listed
  // in the user's photos, only the explorer's answer to the report.
  userPics->OnItemClick(userPics, reported);
  Settled(3);
  EXPECT_EQ(handedSystemIds.back(), Url("/mine.png"));
  // A photo selected in a collection; the page then shows none selected, so the same photo
  // selected again is picked again.
  auto photo = std::make_shared<LumivaPro::Network::Photo>();
  photo->PhotoUrl(Url("/kept.png"));
  auto collections = Page<UserCollectionView>(2);
  collections->SelectedItem(photo);
  Settled(4);
  EXPECT_EQ(handedSystemIds.back(), Url("/kept.png"));
  // Were the photo left selected, setting the same photo again would be no change and might go
  // unnoticed. The cleared selection is what lets the next step reach a total of 5 with the same
  // object.
  EXPECT_EQ(collections->SelectedItem(), nullptr);
  collections->SelectedItem(photo);
  Settled(5);
  // A free-to-edit photo.
  dispatcher->RunUntil([&] { return view->FreeToEditPhotos()->FreeToEditPhotos()->ItemCount() == 1; },
                       std::chrono::seconds(10));
  Layout();
  ASSERT_TRUE(TapItem(*view->FreeToEditPhotos()->FreeToEditPhotos(), 0));
  Settled(6);
  EXPECT_EQ(handedSystemIds.back(), Url("/stock.png"));
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(PhotoExplorerViewTest, AFailingPickIsLoggedOnceAndShownOnce) {
  // Makes the recording handler fail. The group is still recorded, which is why Settled waits for
  // a total of 1 here as well.
  handlerFailure = "The editor refused.";
  Lumiva::Testing::MessageDialogReader messages(window);
  // Taken before the tap, so entries logged while the view was loading do not count towards the
  // single one expected.
  const auto entries = LogEntries();
  ASSERT_TRUE(Tap(*view->UploadBorder()));
  Settled(1);
  EXPECT_EQ(LogEntries(), entries + 1);
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_TRUE(unhandled.empty());
  // The dialog is closed within the test and its closing pumped through, so nothing of it is left
  // open for the teardown.
  messages.Close();
  Settle();
}

TEST_F(PhotoExplorerViewTest, AViewShownAgainLoadsOnceAndAnswersTheTileOnce) {
  const auto pages = explorer->MyPhotosCollection();
  Reload(view);
  Reload(view);
  // The same collection object shows that two reloads did not load the pages again.
  EXPECT_EQ(explorer->MyPhotosCollection(), pages);
  ASSERT_TRUE(Tap(*view->UploadBorder()));
  Settled(1);
  // One tap after three showings opens the picker once. A tile handler added at every showing
  // would open it more often.
  EXPECT_EQ(chooser->askedTypes.size(), 1u);
  EXPECT_EQ(groups.size(), 1u);
}

}  // namespace
