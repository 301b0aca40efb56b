#include "catalogues/explorers/PhotoExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IChooserPages.h"
#include "network/records/Photo.h"
#include "network/records/StickerItemModel.h"
#include "platform/imaging/BitmapDecoder.h"
#include "shell/recents/IRecentItems.h"
#include "tests/support/Pictures.h"

using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::AppManager::Recents::RecentItemType;
using Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel;
using LumivaPro::Explorers::ChooserPageKind;
using Platform::Imaging::ImageFormat;

namespace {

// The start screen's browser and pages, recording what the explorer asks of them.
class StandInBrowser : public Platform::Runtime::Object, public LumivaPro::Explorers::IFreeToEditBrowser {
 public:
  void IsAdvanced(bool value) override { isAdvanced = value; }
  void VisualState(std::string value) override { visualState = std::move(value); }
  // Returns a finished task, so the load never waits for the browser; the count tells how often it
  // was asked.
  Platform::Threading::Task<void> InitFreeToEditIfNeeded() override {
    ++inits;
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  // Hands out the field itself by reference, so the explorer subscribes to the same event that the
  // tests raise.
  Platform::Runtime::Event<std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs>>& PhotoSelected() override {
    return photoSelected;
  }
  Platform::Runtime::Event<std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs>> photoSelected;
  bool isAdvanced = false;
  std::string visualState;
  int inits = 0;
};

// Counts the calls that start a page's loading and does no work itself, so a test can tell a first
// load from a reload.
class StandInPage : public Platform::Runtime::Object, public LumivaPro::Explorers::IChooserPage {
 public:
  explicit StandInPage(ChooserPageKind kind) : kind_(kind) {}
  ChooserPageKind Kind() const override { return kind_; }
  void VisualState(std::string value) override { visualState = std::move(value); }
  Platform::Threading::Task<void> GetRecents() override {
    ++recentsLoads;
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  void InitUserPics() override { ++userPicsStarts; }
  std::string visualState;
  int recentsLoads = 0;
  int userPicsStarts = 0;

 private:
  ChooserPageKind kind_;
};

// Keeps everything it hands out. The tests reach the browser and each page through it after the
// explorer has taken them.
class StandInPages : public LumivaPro::Explorers::IChooserPages {
 public:
  std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> CreateFreeToEdit() override { return browser; }
  std::shared_ptr<LumivaPro::Explorers::IChooserPage> CreatePage(ChooserPageKind kind) override {
    // With recentsFirst off, a request for the recents page gets a page of kind UserCollection,
    // while other kinds are made as asked. The explorer then finds a first page that is not the
    // recents page.
    auto page = std::make_shared<StandInPage>(recentsFirst || kind != ChooserPageKind::Recents ? kind : ChooserPageKind::UserCollection);
    made.push_back(page);
    return page;
  }
  std::shared_ptr<StandInBrowser> browser = std::make_shared<StandInBrowser>();
  // Pages stand in the order of their creation, so index 0 is the first one the explorer asked
  // for, normally the recents page.
  std::vector<std::shared_ptr<StandInPage>> made;
  bool recentsFirst = true;
};

class PhotoExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // Has to come before the explorer is created below, or the explorer would find no browser to
    // set up.
    LumivaPro::Explorers::IChooserPages::Current(pages);
    AnswerBytes("/small.png", Lumiva::Testing::EncodedGradient(40, 30, ImageFormat::Png), "image/png");
    explorer = PhotoExplorerViewModel::Create();
    explorer->ItemSelectedHandler = Recording();
  }

  void Load() { Await(explorer->LoadAsync()); }
  std::size_t RecentPhotos() { return Await(IRecentItems::Current()->GetRecent(RecentItemType::Photo)).size(); }
  // Sets the selection and lets the click flow run to its end.
  void Click(Platform::Runtime::Value item) {
    explorer->SelectedItem(std::move(item));
    // The selection holds a value and not a pointer, so the end of the flow shows as an empty
    // value.
    dispatcher->RunUntil([this] { return explorer->SelectedItem().IsEmpty(); });
    Settle();
  }
  // Raises the event as the browser would after a choice. If the indicator was shown by it, a
  // download has begun and the dispatcher runs until the indicator is hidden again. An empty or
  // missing address leaves the count unchanged, so there is only the settling to do.
  void Choose(std::optional<std::string> url) {
    auto args = std::make_shared<LumivaPro::Explorers::PhotoSelectedEventArgs>();
    args->Url = std::move(url);
    const auto shown = indicator->TimesShown();
    pages->browser->photoSelected(args);
    if (indicator->TimesShown() > shown) dispatcher->RunUntil([this] { return !indicator->IsShown(); });
    Settle();
  }
  // Writes into a folder beside the local one, so the picture starts outside the explorer's own
  // storage. Tests pass different widths to tell the pictures apart later.
  std::filesystem::path PictureFile(const std::string& name, std::uint32_t width, std::uint32_t height) {
    const auto path = folders.Local().parent_path() / "picks" / name;
    Lumiva::Testing::WriteBytes(path, Lumiva::Testing::EncodedGradient(width, height, ImageFormat::Png));
    return path;
  }

  std::shared_ptr<StandInPages> pages = std::make_shared<StandInPages>();
  std::shared_ptr<PhotoExplorerViewModel> explorer;
};

}  // namespace

TEST_F(PhotoExplorerTest, TheExplorerHostsTheBrowserAndTheThreePages) {
  // These checks run before the load: the browser is configured when the explorer is created, and
  // only its initialisation waits for the load.
  EXPECT_TRUE(pages->browser->isAdvanced);
  EXPECT_EQ(pages->browser->visualState, "VisualState1");
  EXPECT_EQ(explorer->FreeToEditViewModel(), pages->browser);
  EXPECT_FALSE(explorer->IsOpen());
  EXPECT_FALSE(explorer->IsOpenFte());
  Load();
  EXPECT_EQ(pages->browser->inits, 1);
  ASSERT_EQ(explorer->MyPhotosCollection()->Count(), 3u);
  std::vector<ChooserPageKind> kinds;
  for (const auto& page : *explorer->MyPhotosCollection()) kinds.push_back(page->Kind());
  EXPECT_EQ(kinds, (std::vector<ChooserPageKind>{ChooserPageKind::Recents, ChooserPageKind::UserPics,
                                                 ChooserPageKind::UserCollection}));
  for (const auto& page : pages->made) EXPECT_EQ(page->visualState, "EditorMode");
  EXPECT_EQ(pages->made[0]->recentsLoads, 1);
  EXPECT_EQ(pages->made[1]->userPicsStarts, 1);
  EXPECT_EQ(explorer->Categories()->Count(), 0u);
}

TEST_F(PhotoExplorerTest, OpeningTheStockPopUpClosesTheOtherOne) {
  explorer->IsOpen(true);
  // Setting the property closes the other pop-up even when the value set is false.
  explorer->IsOpenFte(false);
  EXPECT_FALSE(explorer->IsOpen());
  explorer->IsOpen(true);
  explorer->FreeToEditPhotos();
  EXPECT_TRUE(explorer->IsOpenFte());
  EXPECT_FALSE(explorer->IsOpen());
  explorer->CloseFtePopup();
  EXPECT_FALSE(explorer->IsOpenFte());
}

TEST_F(PhotoExplorerTest, AStockPhotoIsDownloadedClosesThePopUpsIsHandedOverAndRemembered) {
  Load();
  explorer->FreeToEditPhotos();
  Choose(Url("/small.png"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_FALSE(explorer->IsOpenFte());
  EXPECT_FALSE(explorer->IsOpen());
  const auto& record = *groups[0]->ResourceItems.at(0);
  EXPECT_EQ(static_cast<int>(record.ResourceItemType), 1);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::PhotoToolModel);
  EXPECT_EQ(record.ResourceInitialSettings->Item("Opacity").As<std::int32_t>(), 100);
  EXPECT_EQ(record.ResourceInitialSettings->Item("Stretch").As<std::string>(), "Uniform 80");
  // The handler also receives the address the photo came from as its id.
  EXPECT_EQ(handedSystemIds, (std::vector<std::optional<std::string>>{Url("/small.png")}));
  // The bytes are compared, not just the size: a small photo is handed over exactly as the server
  // sent it, without being encoded again.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(record.ItemVFile->FileFullPath()),
            Lumiva::Testing::EncodedGradient(40, 30, ImageFormat::Png));
  EXPECT_EQ(RecentPhotos(), 1u);
  // One load of the recents page came from Load, the second follows the remembered photo.
  EXPECT_EQ(pages->made[0]->recentsLoads, 2);
  // An empty address, or none, does nothing.
  Choose(std::string());
  Choose(std::nullopt);
  EXPECT_EQ(groups.size(), 1u);
  // The count is still one, so the two empty choices did not even show the indicator.
  EXPECT_EQ(indicator->TimesShown(), 1);
}

TEST_F(PhotoExplorerTest, APhotoAbove4kReachesTheHandlerShrunk) {
  // A flat picture compresses to little, so the server sends a small file of 54 million pixels.
  const auto big = Lumiva::Testing::Encoded(Lumiva::Testing::Filled(9000, 6000, {30, 60, 90, 255}), ImageFormat::Jpeg);
  AnswerBytes("/big.jpg", big, "image/jpeg");
  Load();
  Click(Url("/big.jpg"));
  ASSERT_EQ(groups.size(), 1u);
  const auto picture = Lumiva::Testing::DecodeFile(groups[0]->ResourceItems.at(0)->ItemVFile->FileFullPath());
  EXPECT_GT(picture.Width, 0u);
  // The limit is 3840 times 2160 pixels. It bounds the area and not each side: at the ratio 1.5 a
  // picture of 3527 by 2351 has 8,291,977 pixels and just fits. The product is computed in 64 bits
  // so that it cannot wrap.
  EXPECT_LE(std::uint64_t{picture.Width} * picture.Height, 8'294'400u);
  // 9000 by 6000 gives 1.5. The tolerance leaves room for sides rounded to whole pixels.
  EXPECT_NEAR(static_cast<double>(picture.Width) / picture.Height, 1.5, 0.01);
}

TEST_F(PhotoExplorerTest, ClicksGoByKindAndClearTheSelection) {
  Load();
  auto photo = std::make_shared<LumivaPro::Network::Photo>();
  photo->PhotoUrl(Url("/small.png"));
  Click(photo);
  Click(Platform::Runtime::Value(Url("/small.png")));
  // A sticker is no photo, so this click adds no group and no log entry, but the selection is
  // still cleared.
  Click(std::make_shared<LumivaPro::Network::StickerItemModel>());
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_TRUE(explorer->SelectedItem().IsEmpty());
  EXPECT_EQ(server.CountRequests("/small.png"), 1u) << "the second click is served from the downloader's cache";
  EXPECT_EQ(LogEntries(), 0u);
}

TEST_F(PhotoExplorerTest, ARecentPhotoIsHandedOverWithoutTouchingTheRecents) {
  Load();
  Click(Platform::Runtime::Value(Url("/small.png")));
  AnswerBytes("/other.png", Lumiva::Testing::EncodedGradient(20, 20, ImageFormat::Png), "image/png");
  Click(Platform::Runtime::Value(Url("/other.png")));
  auto before = Await(IRecentItems::Current()->GetRecent(RecentItemType::Photo));
  ASSERT_EQ(before.size(), 2u);
  groups.clear();
  const auto loads = pages->made[0]->recentsLoads;
  // Picking the second entry and not the first makes a change of order visible: had the pick moved
  // it to the front, the first path below would differ.
  Click(before[1]);
  ASSERT_EQ(groups.size(), 1u);
  auto after = Await(IRecentItems::Current()->GetRecent(RecentItemType::Photo));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]->ImagePath(), before[0]->ImagePath());
  EXPECT_EQ(pages->made[0]->recentsLoads, loads);
}

TEST_F(PhotoExplorerTest, ComputerPhotosGoAsOneGroupWithAnIdEachAndAreRemembered) {
  Load();
  // The widths 10, 12 and 14 mark the files; finding 14 in the third record shows that the order
  // of the picks is kept.
  chooser->picks = {PictureFile("a.png", 10, 10), PictureFile("b.png", 12, 10), PictureFile("c.png", 14, 10)};
  explorer->IsOpen(true);
  Await(explorer->MyComputerPhotos());
  EXPECT_FALSE(explorer->IsOpen());
  EXPECT_EQ(chooser->askedTypes.back(), (std::vector<std::string>{".jpeg", ".jpg", ".png", ".bmp"}));
  EXPECT_EQ(chooser->askedKinds.back(), RecentItemType::Photo);
  ASSERT_EQ(groups.size(), 1u);
  const auto& records = groups[0]->ResourceItems;
  ASSERT_EQ(records.size(), 3u);
  // All three pairs are compared, because the photos share one group object but must each have an
  // id of their own.
  EXPECT_NE(records[0]->ResourceGroupId, records[1]->ResourceGroupId);
  EXPECT_NE(records[1]->ResourceGroupId, records[2]->ResourceGroupId);
  EXPECT_NE(records[0]->ResourceGroupId, records[2]->ResourceGroupId);
  EXPECT_EQ(Lumiva::Testing::DecodeFile(records[2]->ItemVFile->FileFullPath()).Width, 14u);
  EXPECT_EQ(RecentPhotos(), 3u);
  // A cancelled pick hands nothing over.
  chooser->picks.clear();
  groups.clear();
  Await(explorer->MyComputerPhotos());
  EXPECT_TRUE(groups.empty());
  // The count covers both calls, the one with three files and the cancelled one.
  EXPECT_EQ(indicator->TimesShown(), 2);
}

TEST_F(PhotoExplorerTest, RecentsAreTouchedOnlyWhenTheFirstPageIsTheRecentsPage) {
  // Set before the load, since that is when the pages are made.
  pages->recentsFirst = false;
  Load();
  chooser->picks = {PictureFile("a.png", 10, 10)};
  Await(explorer->MyComputerPhotos());
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(RecentPhotos(), 0u);
}

TEST_F(PhotoExplorerTest, WithoutPagesTheLoadCompletesAndAPickLogsOnce) {
  LumivaPro::Explorers::IChooserPages::Current(nullptr);
  LumivaPro::Explorers::IFileChooser::Current(nullptr);
  // A second explorer is needed, because the fixture's own took its browser when it was created.
  auto bare = PhotoExplorerViewModel::Create();
  bare->ItemSelectedHandler = Recording();
  EXPECT_EQ(bare->FreeToEditViewModel(), nullptr);
  Await(bare->LoadAsync());
  EXPECT_EQ(bare->MyPhotosCollection()->Count(), 0u);
  Await(bare->MyComputerPhotos());
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), 1u);
}

TEST_F(PhotoExplorerTest, AFailedDownloadOrAGoneRecentHandsNothingOverAndLogsOnce) {
  Load();
  for (const auto& url : {Url("/missing.png")}) {
    const auto entries = LogEntries();
    Click(Platform::Runtime::Value(url));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(LogEntries(), entries + 1);
    EXPECT_EQ(RecentPhotos(), 0u);
  }
  Click(Platform::Runtime::Value(Url("/small.png")));
  auto recent = Await(IRecentItems::Current()->GetRecent(RecentItemType::Photo)).at(0);
  // Removes the stored files while the recent record, fetched just before, stays in memory.
  // Clicking it then leads to a file that is gone.
  std::filesystem::remove_all(folders.Local() / "recentLocalDetailsLM");
  // Drops the group from the successful click, so that the check below sees only what the recent
  // item did.
  groups.clear();
  const auto entries = LogEntries();
  Click(recent);
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), entries + 1);
}

TEST_F(PhotoExplorerTest, TheBrowserDoesNotKeepAGoneExplorer) {
  std::weak_ptr<PhotoExplorerViewModel> weak = explorer;
  // The fixture held the only strong reference the test knows of. If the browser's subscription
  // kept another one, the weak pointer would not expire.
  explorer.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(pages->browser->photoSelected.HasHandlers());
  auto args = std::make_shared<LumivaPro::Explorers::PhotoSelectedEventArgs>();
  args->Url = Url("/small.png");
  // Raising the event with no explorer left must do nothing: no call into a destroyed object, no
  // group and no request.
  pages->browser->photoSelected(args);
  Settle();
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(server.CountRequests("/small.png"), 0u);
}
