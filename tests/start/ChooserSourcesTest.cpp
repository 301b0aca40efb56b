/*
 * Exercises the sources a picture can be chosen from: a typed address, files picked on the
 * computer, the user's photos and collections, and the recents. The fixture swaps the system file
 * picker for a scripted one and sends address checks to the local server. A typical test scripts
 * an answer, awaits the page's method, then looks at the page's list, the requests made and the
 * files left in the temporary folder. Time comes from a clock the test advances itself, and the
 * scripted picker sits in a shared slot that TearDown must empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/FilePicker.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "start/chooser/ChoosePicFromGallery.h"
#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/ImageURLViewModel.h"
#include "start/chooser/RecentsViewModel.h"
#include "shell/recents/IRecentItems.h"
#include "start/chooser/UserCollectionViewModel.h"
#include "start/chooser/UserPicsViewModel.h"
#include "tests/start/ChooserTesting.h"
#include "tests/support/Gate.h"
#include "tests/support/Pictures.h"

using Lumiva::ViewModels::ImageURLViewModel;
using Platform::Imaging::ImageFormat;

namespace {

// A bottom-up 24-bit BMP of `width` × `height` whose pixel (x, y) is (blue x, green y, red 7).
std::vector<std::uint8_t> SmallBmp(std::uint32_t width, std::uint32_t height) {
  // BMP rows are padded to a multiple of four bytes. A width of 3 needs 9 bytes, so the stride is
  // (9 + 3) / 4 * 4 = 12, and a 3 by 2 picture takes 54 + 24 = 78 bytes.
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + stride * height;
  std::vector<std::uint8_t> bytes(size, 0);
  // Writes the value least significant byte first, as the format requires: 78 becomes 78, 0, 0, 0.
  auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, size);
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  // A positive height marks the rows as stored bottom-up, which the offset computed in the loop
  // below depends on.
  put32(22, height);
  // The plane count and the bit depth are 16-bit fields; the high bytes stay zero from the initial
  // fill.
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, stride * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // The top row is stored last. With height 2 and stride 12, pixel (1, 0) lands at 54 + 1 * 12
      // + 3 = 69.
      const std::size_t at = 54 + (height - 1 - y) * stride + x * 3;
      // Channels are stored blue, green, red. Coordinates are cut to a byte, so they repeat from
      // 256 on.
      bytes[at] = static_cast<std::uint8_t>(x);
      bytes[at + 1] = static_cast<std::uint8_t>(y);
      bytes[at + 2] = 7;
    }
  return bytes;
}

// Recents that list what they were given, newest first, and record what is added.
class ListedRecents final : public Lumiva::AppManager::Recents::IRecentItems {
 public:
  Platform::Threading::Task<void> AddToRecent(File file, File) override {
    // The second file is ignored; only the first argument is recorded, in call order.
    added.push_back(file);
    return Platform::Threading::Task<>::CompletedTask();
  }
  Platform::Threading::Task<std::vector<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>> GetRecent(
      Lumiva::AppManager::Recents::RecentItemType type) override {
    // The type is noted for the test but does not filter: the same list is returned whatever is
    // asked for.
    asked.push_back(type);
    return Platform::Threading::Task<>::FromResult(listed);
  }
  Platform::Threading::Task<File> GetRecentDetail(std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>,
                                                  Platform::Threading::CancellationToken) override {
    return Platform::Threading::Task<>::FromResult(File());
  }

  std::vector<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>> listed;
  std::vector<Lumiva::AppManager::Recents::RecentItemType> asked;
  std::vector<File> added;
};

class ChooserSourcesTest : public Lumiva::Testing::ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    // Pages find the picker through this shared slot, so the script must be installed before a
    // test asks one to pick.
    picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
    Platform::Storage::FilePickers::SetService(picker);
    urls = std::make_shared<ImageURLViewModel>(services);
    // The addresses typed are https; the pictures behind them are served here.
    urls->AddressCheck(LocalAddressCheck());
  }
  void TearDown() override {
    // A HEAD handler may still be blocked in slow.Wait() when the test ends. Opening the gate
    // before the base teardown lets that handler finish instead of holding up the server.
    slow.Open();
    Platform::Storage::FilePickers::SetService(nullptr);
    ChooserTest::TearDown();
  }

  // Answers HEAD at `path` with `status` and, unless empty, `type`.
  void AnswerHead(const std::string& path, int status, const std::string& type) {
    server.Handle("HEAD", path, [status, type](const auto&, httplib::Response& reply) {
      reply.status = status;
      // An empty type leaves the header out altogether, which differs from sending a type that is
      // not a picture.
      if (!type.empty()) reply.set_header("Content-Type", type);
    });
  }

  std::filesystem::path Fixture(const std::string& name, std::span<const std::uint8_t> bytes) {
    // Originals live in their own folder, apart from the one TemporaryFiles counts, so they never
    // show up as copies.
    const auto path = folders.Local() / "picked" / name;
    Lumiva::Testing::WriteBytes(path, bytes);
    return path;
  }

  std::size_t TemporaryFiles() const {
    const auto folder = folders.Temporary() / "Temp";
    // Iterating over a missing folder would throw, and a folder not yet created simply holds no
    // copies.
    if (!std::filesystem::exists(folder)) return 0;
    // Counts the direct entries by walking to the default-constructed iterator, which is the end;
    // subfolders are not entered.
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
  }

  std::vector<std::string> Listed() const { return urls->ImagesList()->Items(); }

  std::shared_ptr<Platform::Storage::ScriptedFilePicker> picker;
  std::shared_ptr<ImageURLViewModel> urls;
  Lumiva::Testing::Gate slow;
};

}  // namespace

TEST_F(ChooserSourcesTest, TheAddressPatternIsFoundAnywhereButOnlyInHttpsPictureAddresses) {
  struct Case {
    std::string text;
    bool matches;
  };
  // The pattern is searched for, not matched against the whole text, so leading words and a
  // trailing letter as in ".pngx" still pass. The extension's case does not matter, but http,
  // ".webp" and a host without a dot fail.
  const Case cases[] = {
      {"https://images.example.org/photos/cat.JPG?w=1&h=2", true},
      {"https://example.org/a.png", true},
      {"https://a-b.example.org/dir/sub dir/x.Jpeg", true},
      {"http://example.org/a.jpg", false},
      {"https://example.org/a.gif and some more text", true},
      {"see https://example.org/a.bmp", true},
      {"https://example.org/a.pngx", true},
      {"https://example.org/a.webp", false},
      {"https://example/a.png", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageURLViewModel::MatchesImageAddress(c.text), c.matches) << c.text;
  }
  // A hostile text is refused by the length limit, never by a long search.
  EXPECT_FALSE(ImageURLViewModel::MatchesImageAddress("https://example.org" + std::string(2000, '/')));
  const std::string longAddress = "https://example.org/" + std::string(2100, 'a') + ".png";
  // This address has the right shape, so its length alone refuses it: 20 + 2100 + 4 = 2124
  // characters.
  EXPECT_FALSE(ImageURLViewModel::MatchesImageAddress(longAddress));
}

TEST_F(ChooserSourcesTest, AReachablePictureIsListedOnceWithoutItsQuery) {
  AnswerHead("/p/cat.JPG", 200, "image/png");
  EXPECT_TRUE(Await(urls->IsCorrectUrl("https://pictures.example.org/p/cat.JPG?w=1")));
  // The query is cut off for the list, while the path keeps the case it was typed in.
  EXPECT_EQ(Listed(), std::vector<std::string>{"https://pictures.example.org/p/cat.JPG"});
  // Typing on in the query asks again but lists the address once.
  EXPECT_TRUE(Await(urls->IsCorrectUrl("https://pictures.example.org/p/cat.JPG?w=12")));
  EXPECT_EQ(Listed().size(), 1u);
  // Both checks reached the server, so an address already listed is still asked about again.
  EXPECT_EQ(server.CountRequests("/p/cat.JPG"), 2u);
  EXPECT_EQ(server.Requests()[0].Method, "HEAD");
  // No identifying header reaches the user's address.
  EXPECT_FALSE(server.Requests()[0].Header("x-api-key"));
  EXPECT_FALSE(server.Requests()[0].Header("deviceid"));
}

TEST_F(ChooserSourcesTest, AnAddressThatDoesNotAnswerWithAReadablePictureIsIncorrect) {
  AnswerHead("/gone.png", 404, "image/png");
  AnswerHead("/page.png", 200, "text/html; charset=utf-8");
  // The address pattern accepts ".gif", so here it is the reported content type that makes the
  // check fail.
  AnswerHead("/anim.gif", 200, "image/gif");
  AnswerHead("/untyped.jpg", 200, "");
  server.Handle("HEAD", "/moved.png", [](const auto&, httplib::Response& reply) {
    reply.status = 302;
    reply.set_header("Location", "/there.png");
  });
  // The target of the redirect above; its status and type decide the check for "/moved.png".
  AnswerHead("/there.png", 200, "image/jpeg");
  EXPECT_FALSE(Await(urls->IsCorrectUrl("https://x.example.org/gone.png")));
  EXPECT_FALSE(Await(urls->IsCorrectUrl("https://x.example.org/page.png")));
  EXPECT_FALSE(Await(urls->IsCorrectUrl("https://x.example.org/anim.gif")));
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(Await(urls->IsCorrectUrl("http://x.example.org/there.png")));
  // Three requests, one for each https address so far: the http address was refused before
  // anything was sent.
  EXPECT_EQ(server.Requests().size(), 3u);
  // A reply without a content type is accepted, unlike one that names a wrong type.
  EXPECT_TRUE(Await(urls->IsCorrectUrl("https://x.example.org/untyped.jpg")));
  EXPECT_TRUE(Await(urls->IsCorrectUrl("https://x.example.org/moved.png")));
  // The newest entry comes first, and a redirected picture is listed under the address typed, not
  // the one it led to.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"https://x.example.org/moved.png", "https://x.example.org/untyped.jpg"}));
}

TEST_F(ChooserSourcesTest, ANewerCheckSupersedesAnOlderOneAndASlowAnswerEndsAfterTenSeconds) {
  server.Handle("HEAD", "/slow.png", [this](const auto&, httplib::Response& reply) {
    // Blocks the handler until the gate opens in TearDown, so this address never answers while the
    // test body runs.
    slow.Wait();
    reply.status = 200;
    reply.set_header("Content-Type", "image/png");
  });
  AnswerHead("/fast.png", 200, "image/png");
  // Both checks are started before either is awaited; the second has to overtake one that is still
  // pending.
  auto older = urls->IsCorrectUrl("https://x.example.org/slow.png");
  auto newer = urls->IsCorrectUrl("https://x.example.org/fast.png");
  EXPECT_TRUE(Await(newer));
  // The older check ends as false although its server has not replied, so being superseded is
  // enough to finish it.
  EXPECT_FALSE(Await(older));
  EXPECT_EQ(Listed(), std::vector<std::string>{"https://x.example.org/fast.png"});

  // The query makes this a different text but leaves the path alone, so the request meets the same
  // blocked handler.
  auto waiting = urls->IsCorrectUrl("https://x.example.org/slow.png?second");
  // Lets the check get under way before the clock moves, so that the seconds below count against
  // its time limit.
  dispatcher->RunUntilIdle();
  clock->Advance(std::chrono::seconds(9));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(waiting.IsCompleted());
  // Nine seconds plus this one reach the limit of ten, and the pending check ends as false with
  // nothing added to the list.
  clock->Advance(std::chrono::seconds(1));
  EXPECT_FALSE(Await(waiting));
  EXPECT_EQ(Listed().size(), 1u);
  // An empty text is no address; Reset forgets the list.
  EXPECT_FALSE(Await(urls->IsCorrectUrl("")));
  urls->Reset();
  EXPECT_TRUE(Listed().empty());
}

TEST_F(ChooserSourcesTest, PickedPicturesArriveAsCopiesEachPickAddingToTheLast) {
  auto page = std::make_shared<Lumiva::ViewModels::ComputerUploadsViewModel>(services);
  const auto png = Fixture("one.png", Lumiva::Testing::EncodedGradient(5, 4, ImageFormat::Png));
  const auto jpeg = Fixture("two.jpg", Lumiva::Testing::EncodedGradient(6, 4, ImageFormat::Jpeg));
  const auto bmpBytes = SmallBmp(3, 2);
  const auto bmp = Fixture("three.bmp", bmpBytes);
  // Each scripted answer serves one pick: two files now, then one more for the second call.
  picker->AnswerOpen({png, jpeg});
  Await(page->UploadFromComputer());
  picker->AnswerOpen({bmp});
  Await(page->UploadFromComputer());
  ASSERT_EQ(page->Collection()->Count(), 3u);
  EXPECT_EQ(TemporaryFiles(), 3u);
  const std::vector<std::filesystem::path> picked{png, jpeg, bmp};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& file = (*page->Collection())[i];
    EXPECT_EQ(file->Type(), "Photo");
    EXPECT_EQ(file->AbsolutePathFromComp(), picked[i].string());
    // Small pictures are copied byte for byte. The original path is kept in AbsolutePathFromComp,
    // while FileFullPath points at the copy.
    EXPECT_EQ(Lumiva::Testing::ReadBytes(file->FileFullPath()), Lumiva::Testing::ReadBytes(picked[i]));
    EXPECT_NE(file->FileFullPath(), picked[i].string());
  }
  const auto requests = picker->OpenRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].FileTypeFilter, (std::vector<std::string>{".jpeg", ".jpg", ".png", ".bmp"}));
  EXPECT_TRUE(requests[0].Multiple);
  // The BMP copy reads as the picture it is.
  const auto decoded = Platform::Imaging::BitmapDecoder::CreateFromFile((*page->Collection())[2]->FileFullPath());
  EXPECT_EQ(decoded.Format(), ImageFormat::Bmp);
  ASSERT_EQ(decoded.PixelWidth(), 3u);
  ASSERT_EQ(decoded.PixelHeight(), 2u);
  const auto pixels = decoded.GetPixels();
  // SmallBmp wrote the coordinates into the channels, so pixel (2, 1) must read 2, 1, 7, with
  // alpha 255 because a 24-bit picture has none of its own. A flipped row order or a wrong stride
  // would show up here.
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 3; ++x)
      EXPECT_EQ(Lumiva::Testing::PixelAt(pixels, x, y), (Lumiva::Testing::Pixel{std::uint8_t(x), std::uint8_t(y), 7, 255}))
          << x << "," << y;
  // A cancelled pick adds nothing and keeps the earlier files.
  picker->CancelOpen();
  Await(page->UploadFromComputer());
  EXPECT_EQ(page->Collection()->Count(), 3u);
  EXPECT_FALSE(indicator->IsShown());
  // Three calls account for three showings, the cancelled pick included, and the line above checks
  // that the indicator is hidden again.
  EXPECT_EQ(indicator->TimesShown(), 3);
  page->Reset();
  EXPECT_TRUE(page->Collection()->Empty());
}

TEST_F(ChooserSourcesTest, AnEmptyFileInAPickGivesNothingAndLeavesNoCopy) {
  auto page = std::make_shared<Lumiva::ViewModels::ComputerUploadsViewModel>(services);
  const auto first = Fixture("first.png", Lumiva::Testing::EncodedGradient(5, 4, ImageFormat::Png));
  // Placed in the middle of the pick, so there is a good file both before and after the failing
  // one.
  const auto empty = Fixture("empty.png", std::vector<std::uint8_t>{});
  const auto third = Fixture("third.png", Lumiva::Testing::EncodedGradient(5, 4, ImageFormat::Png));
  picker->AnswerOpen({first, empty, third});
  Await(page->UploadFromComputer());
  // Lets any work still queued finish, so that the counts below are final.
  dispatcher->RunUntilIdle();
  // One empty file fails the whole pick: the two good pictures are not added either, and no copy
  // of them stays on disk.
  EXPECT_TRUE(page->Collection()->Empty());
  EXPECT_EQ(TemporaryFiles(), 0u);
  EXPECT_EQ(Logged(), 1u);
  EXPECT_FALSE(indicator->IsShown());
  // A failure must also close its request to the indicator, or the indicator would stay up after
  // the pick.
  EXPECT_EQ(indicator->OpenRequests(), 0u);
}

TEST_F(ChooserSourcesTest, APictureAboveTheFourKAreaArrivesReducedWithItsAspectRatio) {
  auto page = std::make_shared<Lumiva::ViewModels::ComputerUploadsViewModel>(services);
  // 9000 by 6000 is 54 million pixels, far above the limit of 3840 * 2160 = 8294400.
  const auto big = Fixture("big.jpg", Lumiva::Testing::EncodedGradient(9000, 6000, ImageFormat::Jpeg));
  picker->AnswerOpen({big});
  Await(page->UploadFromComputer());
  ASSERT_EQ(page->Collection()->Count(), 1u);
  const auto decoded = Platform::Imaging::BitmapDecoder::CreateFromFile((*page->Collection())[0]->FileFullPath());
  const double area = double(decoded.PixelWidth()) * decoded.PixelHeight();
  EXPECT_LE(area, 8294400.0);
  // The lower bound shows that the picture shrinks no further than needed. A scale of about 0.392
  // gives roughly 3527 by 2351, or 8.29 million pixels.
  EXPECT_GT(area, 8200000.0);
  // Rounding each side to whole pixels shifts the ratio slightly, hence the tolerance around 9000
  // / 6000 = 1.5.
  EXPECT_NEAR(double(decoded.PixelWidth()) / decoded.PixelHeight(), 1.5, 0.01);
}

TEST_F(ChooserSourcesTest, AFontPickPassesUnchanged) {
  const std::vector<std::uint8_t> fontBytes{0, 1, 0, 0, 0, 4, 0, 0x80};
  const auto font = Fixture("face.ttf", fontBytes);
  picker->AnswerOpen({font});
  auto chooser = std::make_shared<Lumiva::AppManager::ChoosePicFromGallery>();
  auto files = Await(chooser->ChooseFile({".ttf"}, Lumiva::AppManager::Recents::RecentItemType::Font));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->Type(), "Font");
  // The bytes must match exactly, so a file picked as a font is not put through the picture
  // reduction.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(files[0]->FileFullPath()), fontBytes);
}

TEST_F(ChooserSourcesTest, NobodySignedInGivesAnEmptyPhotoListWithoutARequest) {
  auto pics = std::make_shared<Lumiva::ViewModels::UserPicsViewModel>(services, true);
  Await(pics->FirstPage());
  // The list must exist even with nobody signed in: empty, not null.
  ASSERT_NE(pics->Collection(), nullptr);
  EXPECT_TRUE(pics->Collection()->Empty());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(pics->CategoryName(), "My Profile");
  pics->Dispose();
  // A second Dispose must do no harm.
  pics->Dispose();
}

TEST_F(ChooserSourcesTest, CollectionsOpenWithTheirTitleAndTheCellSizeFollowsTheState) {
  auto page = std::make_shared<Lumiva::ViewModels::UserCollectionViewModel>(services);
  std::vector<std::string> changed;
  page->PropertyChanged().add([&](const auto&, const auto& args) {
    // Other property changes are left out, so that the count at the end concerns the cell size
    // alone.
    if (args.PropertyName() == "CollectionItemSize") changed.push_back(args.PropertyName());
  });
  page->InitUserCollection();
  ASSERT_NE(page->Collection(), nullptr);
  EXPECT_TRUE(server.Requests().empty());
  page->InitCollectionItems("12", "Trips");
  EXPECT_EQ(page->Title(), "Collections > Trips");
  // Kept to show that opening another collection builds a new photo list and does not refill this
  // one.
  const auto first = page->PhotoCollection();
  page->SetVisibility(false);
  // The two flags are opposites: hiding the collections shows the items of the opened one.
  EXPECT_FALSE(page->IsCollectionVisible());
  EXPECT_TRUE(page->IsItemVisible());
  page->SetVisibility(true);
  page->InitCollectionItems("13", "Food");
  EXPECT_EQ(page->Title(), "Collections > Food");
  EXPECT_NE(page->PhotoCollection(), first);

  page->ItemSize(140);
  EXPECT_EQ(page->CollectionItemSize(), 140);
  page->VisualState("EditorMode");
  // In this state the cell size is fixed at 264, so the later ItemSize of 100 does not change it,
  // whereas 140 was passed through before.
  EXPECT_EQ(page->CollectionItemSize(), 264);
  page->ItemSize(100);
  EXPECT_EQ(page->CollectionItemSize(), 264);
  // As many notifications as there were setter calls: 140, the state change, and the ItemSize of
  // 100 that leaves the result at 264.
  EXPECT_EQ(changed.size(), 3u);
  page->Dispose();
  EXPECT_TRUE(page->Collection()->Empty());
}

TEST_F(ChooserSourcesTest, TheRecentsPageListsTheRecentPhotosInTheirOrder) {
  auto page = std::make_shared<Lumiva::ViewModels::RecentsViewModel>(services);
  EXPECT_EQ(page->Kind(), LumivaPro::Explorers::ChooserPageKind::Recents);
  EXPECT_EQ(page->CategoryName(), "Recents");
  // With the slot empty the page has no recents to ask, and GetRecents reports that by throwing.
  Lumiva::AppManager::Recents::IRecentItems::Current(nullptr);
  EXPECT_THROW(Await(page->GetRecents()), Platform::Runtime::ArgumentNullException);

  auto recents = std::make_shared<ListedRecents>();
  // Two separate objects with equal content; the list compares pointers, so a swapped order would
  // be noticed.
  recents->listed = {std::make_shared<Lumiva::AppManager::Recents::RecentItemData>(),
                     std::make_shared<Lumiva::AppManager::Recents::RecentItemData>()};
  Lumiva::AppManager::Recents::IRecentItems::Current(recents);
  Await(page->GetRecents());
  ASSERT_NE(page->RecentlyUsedItems(), nullptr);
  EXPECT_EQ(page->RecentlyUsedItems()->Items(), recents->listed);
  // One entry, of type Photo: the page asked once and the failed call above did not reach this
  // object.
  EXPECT_EQ(recents->asked, std::vector{Lumiva::AppManager::Recents::RecentItemType::Photo});
  auto a = std::make_shared<Lumiva::IO::VFile>();
  auto b = std::make_shared<Lumiva::IO::VFile>();
  // AddRecents is static and finds the recents through the shared slot, so it needs the object
  // installed above. Files are added in the order given.
  Await(Lumiva::ViewModels::RecentsViewModel::AddRecents({a, b}));
  EXPECT_EQ(recents->added, (std::vector<std::shared_ptr<Lumiva::IO::VFile>>{a, b}));
  page->Dispose();
  EXPECT_TRUE(page->RecentlyUsedItems()->Empty());
}
