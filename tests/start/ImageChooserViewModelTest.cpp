/*
 * Exercises the image chooser as a whole: its menu of sources, the page shown for the chosen
 * entry, the Next and upload buttons, closing and disposal. The fixture listens on the message
 * bus, so a test can see what the chooser hands over, and reads the event log to follow which
 * actions were recorded and in what order. Selecting an entry makes its page the shown one; photos
 * are then put into that page's selection, and Next downloads them and sends the files. Pictures
 * and user photos come from the local server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/DefaultChooserViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "start/chooser/UserCollectionViewModel.h"
#include "start/chooser/UserPicsViewModel.h"
#include "strings/AppResources.h"
#include "tests/start/ChooserTesting.h"

using Lumiva::ViewModels::ChooserItemViewModel;
using Lumiva::ViewModels::ImageChooserViewModel;
using Platform::Runtime::Value;

namespace {

class ImageChooserViewModelTest : public Lumiva::Testing::ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    // The number is never read; the pointer merely identifies the subscriber and is kept in a
    // member so that it lives as long as the test.
    target = std::make_shared<int>(0);
    bus->Subscribe<ImageChooserViewModel, ChooserItemViewModel::FileList>(
        target, [this](const auto&, const std::string& message, const auto& files) {
          sent.push_back(message);
          // Holds the files of the latest message, while sent keeps the text of each one, so a
          // repeated send shows up as a second entry.
          sentFiles = files;
        });
  }

  ImageChooserViewModel::Entry Entry(const std::shared_ptr<ImageChooserViewModel>& chooser, std::size_t index) {
    // Positions follow the menu: 0 images, 1 profile, 2 collections, 3 link. Not usable after
    // Dispose, when the menu collection is null.
    return (*chooser->MenuCollection())[index];
  }

  std::shared_ptr<int> target;
  std::vector<std::string> sent;
  std::shared_ptr<ChooserItemViewModel::FileList> sentFiles;
};

}  // namespace

TEST_F(ImageChooserViewModelTest, TheMenuHoldsFourSourcesSetUpForTheTileAndTheUploadEntryApart) {
  auto chooser = MakeChooser(2, 5, "origfte,person,people");
  ASSERT_EQ(chooser->MenuCollection()->Count(), 4u);
  std::vector<std::string> names;
  for (const auto& entry : chooser->MenuCollection()->Items()) {
    names.push_back(entry->MenuName());
    const auto& page = entry->Page();
    EXPECT_EQ(page->MinFixedCount(), 2);
    EXPECT_EQ(page->FixedCount(), 5);
    EXPECT_EQ(page->Filter(), "origfte,person,people");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Images", "My Profile", "My Collections", "Link ( URL)"}));
  EXPECT_EQ(Entry(chooser, 0)->Page()->VisualState(), "VisualState2");
  EXPECT_EQ(Entry(chooser, 1)->Page()->VisualState(), "ChooserMode");
  auto collections = std::dynamic_pointer_cast<Lumiva::ViewModels::UserCollectionViewModel>(Entry(chooser, 2)->Page());
  ASSERT_NE(collections, nullptr);
  EXPECT_EQ(collections->VisualState(), "ChooserMode");
  EXPECT_TRUE(collections->IsCollectionVisible());
  EXPECT_FALSE(collections->IsItemVisible());
  EXPECT_NE(std::dynamic_pointer_cast<Lumiva::ViewModels::ImageURLViewModel>(Entry(chooser, 3)->Page()), nullptr);

  const auto& upload = chooser->UploadEntry();
  EXPECT_TRUE(upload->MenuName().empty());
  // The upload entry has a page like the others but stays outside the menu, so code that walks the
  // menu has to treat it separately.
  EXPECT_FALSE(chooser->MenuCollection()->Contains(upload));
  EXPECT_NE(std::dynamic_pointer_cast<Lumiva::ViewModels::ComputerUploadsViewModel>(upload->Page()), nullptr);
  EXPECT_EQ(upload->Page()->FixedCount(), 5);

  // A new chooser is hidden and shows no page, and building it logs nothing; the first action
  // appears once an entry is selected.
  EXPECT_FALSE(chooser->IsControlVisible());
  EXPECT_EQ(chooser->SelectedModel(), nullptr);
  EXPECT_EQ(chooser->ShownPage(), nullptr);
  EXPECT_TRUE(chooser->IsUploadTextVisible());
  EXPECT_TRUE(ChooserActions().empty());
}

TEST_F(ImageChooserViewModelTest, ShowingAPageRenewsItsSelectionCopiesTheSizeAndLogsTheAlbum) {
  // With minimum and maximum both 2, exactly two photos enable the page: one more disables it
  // again.
  auto chooser = MakeChooser(2, 2);
  chooser->ItemSize(140);
  chooser->SelectedModel(Entry(chooser, 3));
  auto page = chooser->ShownPage();
  EXPECT_EQ(page, Entry(chooser, 3)->Page());
  EXPECT_EQ(page->ItemSize(), 140);
  EXPECT_FALSE(chooser->IsUploadTextVisible());

  page->AddToCollection(std::vector<Value>{Value(std::string("a")), Value(std::string("b"))});
  EXPECT_TRUE(page->IsEnable());
  page->AddToCollection(std::vector<Value>{Value(std::string("a")), Value(std::string("b")), Value(std::string("c"))});
  EXPECT_FALSE(page->IsEnable());
  // The call replaces the selection rather than adding to it. Were the two added to the three
  // before, the page would hold five and stay disabled.
  page->AddToCollection(std::vector<Value>{Value(std::string("a")), Value(std::string("b"))});

  // The same entry again changes nothing; another entry and back starts from an empty selection.
  chooser->SelectedModel(Entry(chooser, 3));
  EXPECT_TRUE(page->IsEnable());
  chooser->SelectedModel(Entry(chooser, 0));
  EXPECT_TRUE(chooser->IsUploadTextVisible());
  // The size is passed on to the shown page alone. The link page keeps 140 until it is shown again
  // and then takes over 96.
  chooser->ItemSize(96);
  EXPECT_EQ(Entry(chooser, 0)->Page()->ItemSize(), 96);
  EXPECT_EQ(page->ItemSize(), 140);
  chooser->SelectedModel(Entry(chooser, 3));
  EXPECT_FALSE(page->IsEnable());
  ASSERT_NE(page->SelectedCollection(), nullptr);
  EXPECT_TRUE(page->SelectedCollection()->Empty());
  EXPECT_EQ(page->ItemSize(), 96);
  // Choosing none keeps the shown entry.
  chooser->SelectedModel(nullptr);
  EXPECT_EQ(chooser->SelectedModel(), Entry(chooser, 3));
  // Three entries for five assignments: repeating the shown entry and assigning null log nothing.
  EXPECT_EQ(ChooserActions(), (std::vector<std::string>{"url|url", "gallery|gallery", "url|url"}));
}

// Each press logs two events: "upload" with the album shown at that moment, then the "gallery"
// event of the upload page being selected. With no page shown yet, the first press reports
// "gallery" as the album. Three presses and two menu choices make 3 * 2 + 2 = 8 events.
TEST_F(ImageChooserViewModelTest, TheUploadButtonLogsTheShownMenuThenAlwaysShowsAnEmptyUploadPage) {
  auto chooser = MakeChooser();
  chooser->SetUploadIsSelected();
  EXPECT_EQ(chooser->SelectedModel(), chooser->UploadEntry());
  chooser->SelectedModel(Entry(chooser, 1));
  chooser->SelectedModel(Entry(chooser, 3));
  EXPECT_FALSE(chooser->IsUploadTextVisible());
  chooser->SetUploadIsSelected();
  EXPECT_TRUE(chooser->IsUploadTextVisible());
  auto upload = chooser->ShownPage();
  upload->AddToCollection(std::vector<Value>{Value(std::string("picked"))});
  EXPECT_TRUE(upload->IsEnable());
  // Pressed again on the upload page: the selection steps run all the same.
  chooser->SetUploadIsSelected();
  EXPECT_FALSE(upload->IsEnable());
  EXPECT_TRUE(upload->SelectedCollection()->Empty());
  EXPECT_EQ(ChooserActions(), (std::vector<std::string>{"upload|gallery", "gallery|gallery", "profile|profile",
                                                        "url|url", "upload|url", "gallery|gallery", "upload|gallery",
                                                        "gallery|gallery"}));
}

TEST_F(ImageChooserViewModelTest, AlbumNamesStayEnglishInAnotherLanguage) {
  Lumiva::Testing::SignedIn user("u1", "K");
  server.Handle("GET", "/api/users/photos/show/u1.json", [](const auto&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success","response":[]})", "application/json");
  });
  // The culture must be set before the chooser is built, as the menu names keep that language
  // after it is reset two lines below. The check on the profile name proves that the language
  // really took effect.
  LocalizeRes::Resources::AppResources::Culture("de-DE");
  auto chooser = MakeChooser();
  LocalizeRes::Resources::AppResources::Culture(std::nullopt);
  EXPECT_NE(Entry(chooser, 1)->MenuName(), "My Profile");
  for (std::size_t i = 0; i < 4; ++i) chooser->SelectedModel(Entry(chooser, i));
  chooser->SetUploadIsSelected();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(ChooserActions(), (std::vector<std::string>{"gallery|gallery", "profile|profile", "collections|collections",
                                                        "url|url", "upload|url", "gallery|gallery"}));
}

TEST_F(ImageChooserViewModelTest, TheUserPhotosAreAskedForOnceWhenTheirPageFirstShows) {
  Lumiva::Testing::SignedIn user("u1", "K");
  const std::string path = "/api/users/photos/show/u1.json";
  server.Handle("GET", path, [](const auto&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success","response":[{"id":"7","url":"https://x.org/7.jpg"}]})",
                      "application/json");
  });
  auto chooser = MakeChooser();
  // A second chooser whose pages are never shown; it must not add to the request count checked at
  // the end.
  auto other = MakeChooser();
  auto pics = std::dynamic_pointer_cast<Lumiva::ViewModels::UserPicsViewModel>(Entry(chooser, 1)->Page());
  dispatcher->RunUntilIdle();
  // Building the chooser and letting the dispatcher run is not enough to start loading.
  EXPECT_EQ(pics->Collection(), nullptr);
  chooser->SelectedModel(Entry(chooser, 0));
  chooser->SelectedModel(Entry(chooser, 1));
  // Awaiting the page's own first load makes the result certain to be there before the collection
  // is read.
  Await(pics->FirstPage());
  ASSERT_NE(pics->Collection(), nullptr);
  ASSERT_EQ(pics->Collection()->Count(), 1u);
  EXPECT_EQ((*pics->Collection())[0]->PhotoUrl(), "https://x.org/7.jpg");
  chooser->SelectedModel(Entry(chooser, 0));
  chooser->SelectedModel(Entry(chooser, 1));
  Await(pics->FirstPage());
  EXPECT_EQ(server.CountRequests(path), 1u);
  const auto requests = server.Requests();
  // Counts requests to all paths, so it also rules out traffic from the other pages and from the
  // second chooser.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Field("photos_limit"), "30");
  EXPECT_EQ(requests[0].Field("photos_offset"), "0");
}

TEST_F(ImageChooserViewModelTest, NextWithEveryPhotoArrivedSendsOnceClosesAndLogs) {
  ServePicture("/a.png");
  ServePicture("/b.png");
  auto chooser = MakeChooser(1, 10);
  // The chooser starts hidden, so it has to be made visible for the later check on closing to mean
  // anything.
  chooser->IsControlVisible(true);
  chooser->SelectedModel(Entry(chooser, 3));
  auto page = chooser->ShownPage();
  page->AddToCollection(std::vector<Value>{Value(Url("/a.png")), Value(Url("/b.png"))});
  // Not awaited yet, so the two checks that follow see the state while downloads are pending: Next
  // is disabled against a second press and the indicator is up.
  auto next = chooser->NextBtnClick();
  EXPECT_FALSE(page->IsEnable());
  EXPECT_TRUE(indicator->IsShown());
  Await(next);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(sent, std::vector<std::string>{"Collection to editor"});
  ASSERT_NE(sentFiles, nullptr);
  ASSERT_EQ(sentFiles->Count(), 2u);
  // Each file carries its address as the id, which lets the test confirm that the files arrive in
  // the order of selection.
  EXPECT_EQ((*sentFiles)[0]->SystemId(), Url("/a.png"));
  EXPECT_EQ((*sentFiles)[1]->SystemId(), Url("/b.png"));
  EXPECT_FALSE(chooser->IsControlVisible());
  EXPECT_FALSE(indicator->IsShown());
  // Checked besides visibility, since each request to show the indicator needs a matching release.
  EXPECT_EQ(indicator->OpenRequests(), 0u);
  EXPECT_EQ(ChooserActions().back(), "next|url");
  EXPECT_FALSE(messages->OpenText());
}

// One of two photos is missing, and that fails the whole step: the photo that did arrive is not
// sent alone. The page is enabled again so that the user can retry, and the failure yields one
// crash record and one message.
TEST_F(ImageChooserViewModelTest, AFailedDownloadKeepsTheChooserOpenWithNextEnabledAndTellsOnce) {
  ServePicture("/a.png");
  auto chooser = MakeChooser(1, 10);
  chooser->IsControlVisible(true);
  chooser->SelectedModel(Entry(chooser, 3));
  auto page = chooser->ShownPage();
  page->AddToCollection(std::vector<Value>{Value(Url("/a.png")), Value(Url("/missing.png"))});
  Await(chooser->NextBtnClick());
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(chooser->IsControlVisible());
  EXPECT_TRUE(page->IsEnable());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(Logged(), 1u);
  EXPECT_EQ(messages->Texts().size(), 1u);
  // The last event is still the one from showing the page, so a failed Next is not logged as
  // "next".
  EXPECT_EQ(ChooserActions().back(), "url|url");
}

TEST_F(ImageChooserViewModelTest, AnEmptySelectionKeepsTheChooserOpenWithNextEnabled) {
  // A minimum of 0 puts an empty selection within the allowed range, so Next can be enabled with
  // nothing to send.
  auto chooser = MakeChooser(0, 3);
  chooser->IsControlVisible(true);
  chooser->SelectedModel(Entry(chooser, 0));
  Await(chooser->NextBtnClick());
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(chooser->IsControlVisible());
  EXPECT_TRUE(chooser->ShownPage()->IsEnable());
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(ImageChooserViewModelTest, CloseHidesAndResetsTheShownPage) {
  auto chooser = MakeChooser();
  chooser->IsControlVisible(true);
  chooser->SelectedModel(Entry(chooser, 3));
  auto url = std::dynamic_pointer_cast<Lumiva::ViewModels::ImageURLViewModel>(chooser->ShownPage());
  // Added straight to the page's list, without any check or download, as the test needs just
  // something for the reset to remove.
  url->ImagesList()->Add("https://x.org/a.png");
  chooser->CloseControl();
  EXPECT_FALSE(chooser->IsControlVisible());
  EXPECT_TRUE(url->ImagesList()->Empty());
}

TEST_F(ImageChooserViewModelTest, DisposeReleasesThePagesOnceAndLeavesTheChooserInert) {
  auto chooser = MakeChooser();
  chooser->SelectedModel(Entry(chooser, 3));
  auto page = chooser->ShownPage();
  page->AddToCollection(std::vector<Value>{Value(std::string("a"))});
  // Fetched before disposal, because the menu is gone afterwards and the test still needs a real
  // entry to assign.
  const auto first = Entry(chooser, 0);
  chooser->Dispose();
  EXPECT_TRUE(page->SelectedCollection()->Empty());
  EXPECT_EQ(chooser->MenuCollection(), nullptr);
  EXPECT_EQ(chooser->SelectedModel(), nullptr);
  EXPECT_EQ(chooser->ShownPage(), nullptr);
  // A second call must pass without effect or crash.
  chooser->Dispose();
  // Taken after both disposals, so the comparison at the end covers just the calls made on the
  // disposed chooser.
  const auto logged = ChooserActions().size();
  chooser->SelectedModel(first);
  chooser->SetUploadIsSelected();
  chooser->IsControlVisible(true);
  chooser->ItemSize(50);
  // The task must still complete, or awaiting it would hang.
  Await(chooser->NextBtnClick());
  EXPECT_EQ(chooser->SelectedModel(), nullptr);
  EXPECT_FALSE(chooser->IsControlVisible());
  EXPECT_EQ(chooser->ItemSize(), 0);
  EXPECT_EQ(ChooserActions().size(), logged);
}
