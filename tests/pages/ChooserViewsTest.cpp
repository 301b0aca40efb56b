/*
 * Runs the image chooser and its source pages in a real window and checks the view models behind
 * them. Selections, taps and typed text go in through the views, and the results are read from the
 * chooser, its shown page or the page's SelectedCollection; some tests go the other way and change
 * the model to see the view follow. File picking is answered by a scripted picker and web requests
 * by handlers set in the test, and both must be in place before the action that asks for them.
 * Layout and the dispatcher are run by hand between steps, because item containers, sizes and page
 * changes are read right afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/Views/Chooser/ChooserItemView.h"
#include "pages/Views/Chooser/ComputerUploadsView.h"
#include "pages/Views/Chooser/DefaultChooser.h"
#include "pages/Views/Chooser/ImageChooser.h"
#include "pages/Views/Chooser/ImageURLView.h"
#include "pages/Views/Chooser/UserCollectionView.h"
#include "pages/Views/Chooser/UserPicsView.h"
#include "platform/storage/FilePicker.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "start/ItemsSizeChangeManager.h"
#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "start/chooser/UserCollectionViewModel.h"
#include "start/chooser/UserPicsViewModel.h"
#include "tests/start/ChooserTesting.h"
#include "tests/support/Pictures.h"
#include "tests/support/Taps.h"

namespace {

using namespace LumivaPro::Views;
using Lumiva::FrameworkElementExtensions;
using Lumiva::ViewModels::ImageChooserViewModel;

// The first T found below `root`, or null. The tests use it to ask which kind of page is on show,
// so a null result is an answer and not an error.
template <class T>
std::shared_ptr<T> Shown(const std::shared_ptr<Platform::UI::FrameworkElement>& root) {
  auto found = FrameworkElementExtensions::GetChildrenRecursive<T>(root);
  return found.empty() ? nullptr : found.front();
}

class ChooserViewsTest : public Lumiva::Testing::ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
    // The picker service is shared by the whole process, so TearDown has to take this one out
    // again or it would reach later tests.
    Platform::Storage::FilePickers::SetService(picker);
  }
  void TearDown() override {
    // The view is unloaded and its queued work run while the picker and the base fixture are still
    // there; only then are they taken away.
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    Platform::Storage::FilePickers::SetService(nullptr);
    ChooserTest::TearDown();
  }

  // The chooser's view in the window, opened on its first entry.
  std::shared_ptr<ImageChooser> ShowChooser(const std::shared_ptr<ImageChooserViewModel>& chooser) {
    auto view = ImageChooser::Create();
    view->ImageChooserViewModel(chooser);
    // The entry is chosen and the chooser made visible before the view enters the window, so the
    // first layout already has a page to show.
    chooser->SelectedModel((*chooser->MenuCollection())[0]);
    chooser->IsControlVisible(true);
    window->Content(view);
    window->UpdateLayout();
    // Work queued by loading is finished here, so callers can read the shown page at once.
    dispatcher->RunUntilIdle();
    return view;
  }

  void Show(const std::shared_ptr<Platform::UI::FrameworkElement>& view) {
    window->Content(view);
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Platform::Storage::ScriptedFilePicker> picker;
};

}  // namespace

TEST_F(ChooserViewsTest, TheCellSizeComesFromTheWidthsOnceTheyAreKnown) {
  auto chooser = MakeChooser();
  // Before any layout the widths are 0: the size stays as it was.
  auto hidden = ImageChooser::Create();
  hidden->ImageChooserViewModel(chooser);
  // Asks for the size directly, since a view outside the window gets no size change of its own.
  hidden->ForceSizeChangedCall();
  EXPECT_EQ(chooser->ItemSize(), 0);

  auto view = ShowChooser(chooser);
  struct Case {
    double width;
    int columns;
  };
  // The menu takes 180 and the page's margin 8 of the chooser's width.
  for (const Case c : {Case{1100, 4}, Case{900, 3}, Case{650, 2}, Case{480, 1}}) {
    view->Width(c.width);
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
    const double content = view->ChooserControl()->ActualWidth();
    EXPECT_DOUBLE_EQ(content, c.width - 188) << c.width;
    // The column count follows the width of the whole view, while the cell size below is worked
    // out from the narrower page area.
    EXPECT_EQ(Lumiva::AppManager::ItemsSizeChangeManager::Instance()->GetColumn(view->ActualWidth()), c.columns);
    // The page area loses 8 once and 8 more for each column, and the rest is shared out. At 1100
    // it is 912 wide, so four cells get (912 - 8 - 32) / 4 = 218; at 480 it is 292, so the one
    // cell gets 292 - 8 - 8 = 276.
    EXPECT_DOUBLE_EQ(chooser->ItemSize(), (content - 8 - 8.0 * c.columns) / c.columns) << c.width;
    // The chooser passes its size on to the page on show, so the two must agree after each resize.
    EXPECT_DOUBLE_EQ(chooser->ShownPage()->ItemSize(), chooser->ItemSize());
  }
  // A width that leaves no room for a cell keeps the last size.
  const double last = chooser->ItemSize();
  // The page area would be 190 - 188 = 2 wide, and even a single column would come out at 2 - 8 -
  // 8 = -14. The size from the 480 case, 276, has to stay.
  view->Width(190);
  window->UpdateLayout();
  EXPECT_EQ(chooser->ItemSize(), last);
}

TEST_F(ChooserViewsTest, ThePageAreaShowsTheViewOfTheShownPageAndNextFollowsItsSelection) {
  auto chooser = MakeChooser();
  auto view = ShowChooser(chooser);
  EXPECT_TRUE(Shown<DefaultChooser>(view));
  EXPECT_FALSE(view->NextBtn()->IsEnabled());
  // Here the choice starts in the menu and must reach the chooser; further down it starts in the
  // chooser and must reach the page area.
  view->MenuPanel()->SelectedItem(Platform::Runtime::Value((*chooser->MenuCollection())[3]));
  window->UpdateLayout();
  EXPECT_EQ(chooser->SelectedModel(), (*chooser->MenuCollection())[3]);
  auto urlView = Shown<ImageURLView>(view);
  ASSERT_TRUE(urlView);
  // The page view has to work on the chooser's own page object, or its selection would not reach
  // the Next button.
  EXPECT_EQ(urlView->ViewModel(), chooser->ShownPage());
  // The value goes straight into the page's selection, past the view. One entry of any content is
  // enough to enable Next, without an address being checked.
  chooser->ShownPage()->AddToCollection(std::vector<Platform::Runtime::Value>{Platform::Runtime::Value(std::string("a"))});
  EXPECT_TRUE(view->NextBtn()->IsEnabled());
  chooser->SelectedModel((*chooser->MenuCollection())[2]);
  window->UpdateLayout();
  EXPECT_TRUE(Shown<UserCollectionView>(view));
  EXPECT_FALSE(Shown<ImageURLView>(view));
  // Next goes by the page now shown: the entry picked on the address page does not carry over.
  EXPECT_FALSE(view->NextBtn()->IsEnabled());
  // The close button hides the chooser and resets the page.
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->CloseBtn()));
  EXPECT_FALSE(chooser->IsControlVisible());
}

TEST_F(ChooserViewsTest, UploadingNothingGoesBackToTheFirstSourceButEarlierPicksStay) {
  auto chooser = MakeChooser();
  auto view = ShowChooser(chooser);
  // The answer is scripted before the upload starts, because the upload asks the picker while it
  // runs.
  picker->CancelOpen();
  Await(view->UploadFromComputer());
  // Nothing has been uploaded yet, so there is no upload page worth showing and the chooser
  // returns to its first entry.
  EXPECT_EQ(chooser->SelectedModel(), (*chooser->MenuCollection())[0]);

  const auto picked = folders.Local() / "picked.png";
  // A real PNG, 5 by 4 pixels, is written before its path is handed out as the picked file.
  Lumiva::Testing::WriteBytes(picked, Lumiva::Testing::EncodedGradient(5, 4, Platform::Imaging::ImageFormat::Png));
  picker->AnswerOpen({picked});
  Await(view->UploadFromComputer());
  window->UpdateLayout();
  EXPECT_EQ(chooser->SelectedModel(), chooser->UploadEntry());
  EXPECT_TRUE(Shown<ComputerUploadsView>(view));
  picker->CancelOpen();
  Await(view->UploadFromComputer());
  // The same cancel as at the start, but now one earlier upload exists, so the upload entry stays
  // selected.
  EXPECT_EQ(chooser->SelectedModel(), chooser->UploadEntry());
  auto uploads = std::dynamic_pointer_cast<Lumiva::ViewModels::ComputerUploadsViewModel>(chooser->ShownPage());
  // The second, cancelled upload neither added a file nor dropped the one already there.
  EXPECT_EQ(uploads->Collection()->Count(), 1u);
}

TEST_F(ChooserViewsTest, ThePageAreaDisposesItsPageWhenItUnloads) {
  auto chooser = MakeChooser();
  auto view = ShowChooser(chooser);
  chooser->SelectedModel((*chooser->MenuCollection())[3]);
  // The test keeps its own hold on the page, so it can still be examined after the view has let it
  // go.
  auto page = chooser->ShownPage();
  page->AddToCollection(std::vector<Platform::Runtime::Value>{Platform::Runtime::Value(std::string("a"))});
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  // The emptied selection is what shows from outside that the page was disposed.
  EXPECT_TRUE(page->SelectedCollection()->Empty());
}

TEST_F(ChooserViewsTest, TheAddressViewTellsOnlyTheNewestVerdictAndSizesNarrowGrids) {
  // The answer has no body; the status and the content type are all that this handler gives the
  // check to go by.
  server.Handle("HEAD", "/a.png", [](const auto&, httplib::Response& reply) {
    reply.status = 200;
    reply.set_header("Content-Type", "image/png");
  });
  auto model = std::make_shared<Lumiva::ViewModels::ImageURLViewModel>(services);
  // The check is replaced before the view gets the model, so the first typed text already goes
  // through it.
  model->AddressCheck(LocalAddressCheck());
  auto view = ImageURLView::Create();
  view->ViewModel(model);
  view->Width(250);
  Show(view);
  EXPECT_DOUBLE_EQ(model->ItemSize(), 113);

  auto colourOf = [&] {
    // A foreground that is missing or not a solid brush gives the default colour, so the
    // comparisons fail plainly instead of reading through a null pointer.
    auto brush = std::dynamic_pointer_cast<Platform::UI::SolidColorBrush>(view->CorrectTextBlock()->Foreground());
    return brush ? brush->Color() : Platform::UI::Color{};
  };
  // Three stages of typing: one that is no address yet, an address without a file ending, and one
  // whose ending is cut short.
  for (const std::string text : {"h", "https://x.example.org/a", "https://x.example.org/a.p"}) {
    view->UrlBox()->Text(text);
    // Setting the text starts a check that ends later. Waiting for the newest one makes sure the
    // verdict read next belongs to this text.
    Await(view->LastCheck());
    EXPECT_EQ(view->CorrectTextBlock()->Text(), "Link is incorrect") << text;
  }
  EXPECT_EQ(colourOf(), Platform::UI::Color::FromArgb(0xFF, 0xDE, 0x29, 0x29));
  view->UrlBox()->Text("https://x.example.org/a.png");
  Await(view->LastCheck());
  EXPECT_EQ(view->CorrectTextBlock()->Text(), "Link is correct");
  EXPECT_EQ(colourOf(), Platform::UI::Color::FromArgb(0xFF, 0x2E, 0xCD, 0x71));
  // Only the accepted address was added to the list; the three refused texts left nothing behind.
  EXPECT_EQ(model->ImagesList()->Count(), 1u);
  // Clearing the box leaves the verdict as it was.
  view->UrlBox()->Text("");
  Await(view->LastCheck());
  EXPECT_EQ(view->CorrectTextBlock()->Text(), "Link is correct");

  view->Width(300);
  window->UpdateLayout();
  // Widening from 250 to 300 leaves the size found at the narrower width.
  EXPECT_DOUBLE_EQ(model->ItemSize(), 113);
}

TEST_F(ChooserViewsTest, TheUserPhotosReportAPickedPhotoOnlyInTheEditor) {
  // The signed-in user has to exist before the photos are asked for and stay until the end of the
  // test; its id, u1, is part of the path served below.
  Lumiva::Testing::SignedIn user("u1", "K");
  server.Handle("GET", "/api/users/photos/show/u1.json", [](const auto&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success","response":[{"id":"1","url":"https://x.org/1.jpg"},)"
                      R"({"id":"2","url":"https://x.org/2.jpg"}]})",
                      "application/json");
  });
  auto model = std::make_shared<Lumiva::ViewModels::UserPicsViewModel>(services, true);
  // Both photos are waited for before the view is made, so they can be selected by position.
  Await(model->FirstPage());
  ASSERT_EQ(model->Collection()->Count(), 2u);
  auto view = UserPicsView::Create();
  view->ViewModel(model);
  Show(view);
  std::vector<std::string> reported;
  // A photo without an address would be recorded as an empty string, so a wrong report still shows
  // up in the comparison.
  view->OnItemClick.add([&](const auto&, const auto& args) { reported.push_back(args->Url.value_or("")); });
  const auto first = Platform::Runtime::Value((*model->Collection())[0]);
  const auto second = Platform::Runtime::Value((*model->Collection())[1]);

  model->VisualState("ChooserMode");
  view->PhotosView()->SelectedItem(first);
  // In this mode the selection still reaches the page; only the event stays silent.
  EXPECT_EQ(model->SelectedCollection()->Count(), 1u);
  EXPECT_TRUE(reported.empty());
  model->VisualState("EditorMode");
  view->PhotosView()->SelectedItem(second);
  // One entry only: switching the mode does not report the photo picked earlier.
  EXPECT_EQ(reported, std::vector<std::string>{"https://x.org/2.jpg"});
  // Loaded again, it answers once per change, not twice.
  window->Content(nullptr);
  Show(view);
  view->PhotosView()->SelectedItem(first);
  // The second address appears once, so loading the view again did not leave two handlers on the
  // list.
  EXPECT_EQ(reported, (std::vector<std::string>{"https://x.org/2.jpg", "https://x.org/1.jpg"}));
}

TEST_F(ChooserViewsTest, ACollectionOpensWithItsTitleAndBackShowsTheListAgain) {
  auto model = std::make_shared<Lumiva::ViewModels::UserCollectionViewModel>(services);
  model->VisualState("ChooserMode");
  auto view = UserCollectionView::Create();
  view->ViewModel(model);
  Show(view);
  // The collection has to exist once the view is shown, because the albums below are added to it
  // directly.
  ASSERT_NE(model->Collection(), nullptr);
  EXPECT_TRUE(model->IsCollectionVisible());
  for (const char* id : {"11", "12"}) {
    auto item = std::make_shared<LumivaPro::Network::UserCollectionItem>();
    item->id = id;
    item->title = std::string("Album ") + id;
    model->Collection()->Add(item);
  }
  // The row containers for the added albums are made during layout, and ContainerFromIndex needs
  // them.
  window->UpdateLayout();
  auto tapCollection = [&](std::size_t index) {
    auto container = view->CollectionsView()->ContainerFromIndex(index);
    // A failed ASSERT in the lambda returns from the lambda only, not from the test.
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(Lumiva::Testing::TapCentre(*container));
    window->UpdateLayout();
  };
  tapCollection(0);
  // The title is made from the fixed start and the tapped album's own title, here "Album 11" for
  // id 11.
  EXPECT_EQ(model->Title(), "Collections > Album 11");
  EXPECT_FALSE(model->IsCollectionVisible());
  EXPECT_TRUE(model->IsItemVisible());
  // The two flags swap together: the list of collections and the opened collection are never both
  // visible at the points checked here.
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->BackBtn()));
  window->UpdateLayout();
  EXPECT_TRUE(model->IsCollectionVisible());
  EXPECT_FALSE(model->IsItemVisible());
  tapCollection(1);
  EXPECT_EQ(model->Title(), "Collections > Album 12");
  // In the editor the picked photo is also the view's SelectedItem.
  model->VisualState("EditorMode");
  auto photo = std::make_shared<LumivaPro::Network::Photo>();
  photo->PhotoUrl("https://x.org/9.jpg");
  // Added to the model by hand, so the opened collection needs no server answer to have a photo to
  // pick.
  model->PhotoCollection()->Add(photo);
  window->UpdateLayout();
  view->ImagesListView()->SelectedItem(Platform::Runtime::Value(photo));
  EXPECT_EQ(view->SelectedItem(), photo);
  // The photo goes into the page's selection as well as into the view's SelectedItem.
  EXPECT_EQ(model->SelectedCollection()->Count(), 1u);
  // Unloaded, the view lets the lists go.
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(model->Collection()->Empty());
}

TEST_F(ChooserViewsTest, TheUploadPageHandsItsListSelectionToItsPage) {
  auto model = std::make_shared<Lumiva::ViewModels::ComputerUploadsViewModel>(services);
  // With both counts at 2 the page becomes usable at exactly two picks: one leaves IsEnable false,
  // two turn it on.
  model->MinFixedCount(2);
  model->FixedCount(2);
  for (int i = 0; i < 2; ++i) {
    const auto path = folders.Local() / ("upload" + std::to_string(i) + ".png");
    // The files upload0.png and upload1.png are written before a VFile is made for either of them.
    Lumiva::Testing::WriteBytes(path, Lumiva::Testing::EncodedGradient(5, 4, Platform::Imaging::ImageFormat::Png));
    model->Collection()->Add(std::make_shared<Lumiva::IO::VFile>(path.string()));
  }
  auto view = ComputerUploadsView::Create();
  view->ViewModel(model);
  Show(view);
  view->PhotosListView()->SelectedItem(Platform::Runtime::Value((*model->Collection())[0]));
  EXPECT_EQ(model->SelectedCollection()->Count(), 1u);
  EXPECT_FALSE(model->IsEnable());
  // One photo is already selected, so this must add only the other: the count is 2 and not 3.
  view->PhotosListView()->SelectAll();
  EXPECT_EQ(model->SelectedCollection()->Count(), 2u);
  EXPECT_TRUE(model->IsEnable());
}
