/*
 * Checks the list of recently used items, which lives in two disk caches: one for the pictures and
 * one for their thumbnails. An addition stores a copy in both under the same time-based key,
 * listing reads the thumbnail side, and picking an item fetches the picture. The fixture works
 * with a controlled clock and temporary folders, and it can end and reopen the manager on the same
 * folders to show what survives a restart. Init has to finish before the manager can be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/io/MetaFile.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "shell/recents/IRecentItems.h"
#include "shell/recents/RecentViewItemData.h"
#include "start/RecentItemsManager.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::AppManager::Recents::RecentItemData;
using Lumiva::AppManager::Recents::RecentItemsManager;
using Lumiva::AppManager::Recents::RecentItemType;
using Lumiva::AppManager::Recents::RecentViewItemData;
using Lumiva::IO::VFile;
using Platform::Imaging::ImageFormat;

namespace {

using Items = std::vector<std::shared_ptr<RecentItemData>>;
using File = std::shared_ptr<VFile>;

// SHA-256 of "abc", from FIPS 180-2.
constexpr const char* AbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Opens a manager for every test. A test that needs the state before Init can't use this class,
// because SetUp already calls it.
class RecentItemsManagerTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Has to come before Open, so that what Init registers belongs to this run and goes with it.
    run.emplace();
    manager = Open();
  }
  void TearDown() override {
    // Ends the run while the base class is still set up; its own teardown follows.
    run.reset();
    DispatcherTest::TearDown();
  }

  // The process ends and starts again on the same folders.
  void Restart() {
    // Clears the registered manager first. If it were still there, Init would keep it, and the
    // test would go on with the old state in memory instead of reading the folders again.
    run.reset();
    ASSERT_EQ(RecentItemsManager::Instance(), nullptr);
    run.emplace();
    manager = Open();
  }

  std::shared_ptr<RecentItemsManager> Open() {
    Await(RecentItemsManager::Init());
    return RecentItemsManager::Instance();
  }

  // A file of the temporary folder, as a producer hands it over.
  File Source(const std::string& name, const std::vector<std::uint8_t>& bytes, const std::string& type,
              std::optional<std::string> systemId) {
    // Writes below the "Temp" folder, and the file object then names the same place by its
    // relative path. Using a name twice overwrites the bytes on disk but gives a new object.
    Lumiva::Testing::WriteBytes(folders.Temporary() / "Temp" / name, bytes);
    auto file = std::make_shared<VFile>("Temp\\" + name);
    file->Type(type);
    file->SystemId(std::move(systemId));
    return file;
  }
  // Photos made here have the same bytes whatever their name, so only the identity or the key can
  // tell them apart.
  File Photo(const std::string& name, std::optional<std::string> systemId) {
    return Source(name, Png(), "Photo", std::move(systemId));
  }

  static const std::vector<std::uint8_t>& Png() {
    return Lumiva::Testing::EncodedGradient(40, 30, ImageFormat::Png);
  }
  // Differs from Png in size and format, so a test can see which of two sources a stored copy came
  // from.
  static const std::vector<std::uint8_t>& Jpeg() {
    return Lumiva::Testing::EncodedGradient(64, 48, ImageFormat::Jpeg);
  }

  // Each addition a second after the one before, as a person works.
  void Add(const File& file, const File& icon = nullptr) {
    // Without an icon the manager makes the thumbnail itself.
    Await(manager->AddToRecent(file, icon));
    clock->Advance(std::chrono::seconds(1));
  }
  Items List(RecentItemType type) { return Await(manager->GetRecent(type)); }
  // ImagePath of a listed item holds its cache key, not a path. The keys come back in the order of
  // the list, newest first.
  std::vector<std::string> Keys(RecentItemType type) {
    std::vector<std::string> keys;
    for (const auto& item : List(type)) keys.push_back(item->ImagePath().value_or(""));
    return keys;
  }
  // Gives the bytes of the stored picture, or nothing when the picture is gone. Asking for it
  // counts as a use and so affects which items survive the next start-up.
  std::vector<std::uint8_t> Detail(const std::shared_ptr<RecentItemData>& item) {
    auto file = Await(manager->GetRecentDetail(item, {}));
    if (!file) return {};
    return Lumiva::Testing::ReadBytes(file->FileFullPath());
  }

  fs::path ImageFolder() const { return folders.Local() / RecentItemsManager::ImageCacheFolder; }
  fs::path ThumbnailFolder() const { return folders.Local() / RecentItemsManager::ThumbnailCacheFolder; }
  static std::size_t CountFiles(const fs::path& folder) {
    // A folder that was never made counts as empty; iterating over it would throw.
    if (!fs::exists(folder)) return 0;
    // Counts regular files whatever their extension, so metafiles are included beside the stored
    // copies.
    return static_cast<std::size_t>(std::count_if(fs::directory_iterator(folder), fs::directory_iterator{},
                                                   [](const auto& entry) { return entry.is_regular_file(); }));
  }
  static std::vector<Lumiva::IO::MetaFile> MetaFiles(const fs::path& folder) {
    std::vector<Lumiva::IO::MetaFile> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
      // The stored copies lie in the same folder and are not JSON, so only files with the metafile
      // extension are parsed.
      if (entry.path().extension() != Lumiva::IO::MetaFile::CacheFileExtenstion) continue;
      auto read = Platform::Json::Deserialize<Lumiva::IO::MetaFile>(Lumiva::Testing::ReadText(entry.path()));
      if (read) entries.push_back(*read);
    }
    return entries;
  }

  // Declared before the run and the manager, so the folders are destroyed after both. They also
  // stay in place across Restart.
  Lumiva::Testing::AppFolders folders;
  // One run of the process: what it registered goes when it ends.
  std::optional<Lumiva::Testing::RestoreGlobalSlots> run;
  std::shared_ptr<RecentItemsManager> manager;
};

}  // namespace

TEST_F(RecentItemsManagerTest, TheManagerExistsOnlyAfterInitAndASecondInitKeepsIt) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(IRecentItems::Current(), manager);
  // A second Init must not replace the manager, since others may already hold it.
  Await(RecentItemsManager::Init());
  EXPECT_EQ(RecentItemsManager::Instance(), manager);
  EXPECT_EQ(IRecentItems::Current(), manager);
  EXPECT_EQ(manager->RecentDiskCache()->MaxItemCount(), 60);
  EXPECT_EQ(manager->RecentDiskCacheThumb()->MaxItemCount(), 60);
}

// Uses no fixture, as its SetUp would already have called Init.
TEST(RecentItemsManagerLifecycleTest, NoManagerBeforeInit) {
  Lumiva::Testing::RestoreGlobalSlots slots;
  EXPECT_EQ(RecentItemsManager::Instance(), nullptr);
  EXPECT_EQ(IRecentItems::Current(), nullptr);
}

TEST_F(RecentItemsManagerTest, ItemsAreListedByKindNewestFirstFromTheThumbnailCopies) {
  std::vector<File> photos = {Photo("one.png", "abc"), Source("two.jpg", Jpeg(), "Photo", "https://x/two"),
                              Photo("three.png", "three")};
  // Added between the second and third photo below, so its key must lie between theirs, although
  // it is listed separately.
  auto sticker = Source("sticker.png", Png(), "Sticker", "sticker");
  Add(photos[0]);
  Add(photos[1]);
  Add(sticker);
  Add(photos[2]);

  auto listed = List(RecentItemType::Photo);
  ASSERT_EQ(listed.size(), 3u);
  // The keys are strings of digits of the same length, so comparing them as text gives their order
  // in time.
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_GT(*listed[i - 1]->ImagePath(), *listed[i]->ImagePath());
  // Newest first: the third photo, then the second, then the first.
  EXPECT_EQ(Detail(listed[0]), Png());
  // The only JPEG among the three, which makes the middle position recognisable by content.
  EXPECT_EQ(Detail(listed[1]), Jpeg());
  EXPECT_EQ(Detail(listed[2]), Png());
  for (const auto& item : listed) {
    ASSERT_TRUE(std::dynamic_pointer_cast<RecentViewItemData>(item));
    EXPECT_EQ(item->Id(), 0);
    EXPECT_EQ(item->UId(), std::nullopt);
    EXPECT_FALSE(item->IsLocal());
    // The kind is not repeated on the item, although it was used to select it; the id, the local
    // flag and the time stamp are left at their defaults too.
    EXPECT_EQ(item->RecItemType(), RecentItemType::None);
    EXPECT_EQ(item->TimeStamp(), std::nullopt);
    // The thumbnail is a small picture of its own in the thumbnail cache of the local folder.
    fs::path icon = item->IconPath().value_or("");
    EXPECT_EQ(icon.parent_path(), ThumbnailFolder());
    auto thumbnail = Lumiva::Testing::DecodeFile(icon);
    // The thumbnail is expected at a tenth of the frame that the picture would be shown in, not of
    // the picture itself. The JPEG is 64 x 48 and the others 40 x 30.
    auto frame = VFile::FullSizeFrame(Detail(item) == Jpeg() ? 64 : 40, Detail(item) == Jpeg() ? 48 : 30);
    // One pixel of tolerance covers the rounding to whole pixels.
    EXPECT_NEAR(thumbnail.Width, frame.Width / 10, 1.0);
    EXPECT_NEAR(thumbnail.Height, frame.Height / 10, 1.0);
  }

  auto stickers = List(RecentItemType::Sticker);
  ASSERT_EQ(stickers.size(), 1u);
  EXPECT_GT(*stickers[0]->ImagePath(), *listed[1]->ImagePath());
  EXPECT_LT(*stickers[0]->ImagePath(), *listed[0]->ImagePath());
  for (auto kind : {RecentItemType::Font, RecentItemType::None, RecentItemType::Mask, RecentItemType::Sketch}) {
    EXPECT_TRUE(List(kind).empty()) << static_cast<int>(kind);
  }

  // The producer's file object now carries the identity, which both metafiles record.
  EXPECT_EQ(photos[0]->SystemId(), AbcDigest);
  for (const auto& folder : {ImageFolder(), ThumbnailFolder()}) {
    auto entries = MetaFiles(folder);
    // Three photos and one sticker.
    ASSERT_EQ(entries.size(), 4u);
    auto abc = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.SystemId == AbcDigest; });
    ASSERT_NE(abc, entries.end()) << folder;
    EXPECT_EQ(abc->Type, "Photo");
    // The same key in both caches is what links a listed thumbnail to its picture.
    EXPECT_EQ(abc->Key, listed[2]->ImagePath());
  }
  // Both caches lie in the local folder.
  EXPECT_TRUE(fs::is_directory(ImageFolder()));
  EXPECT_TRUE(fs::is_directory(ThumbnailFolder()));
}

TEST_F(RecentItemsManagerTest, AddingAKnownIdentityAgainMovesItsItemUpAndKeepsTheFirstCopies) {
  Add(Photo("first.png", "same"));
  Add(Photo("other.png", "other"));
  auto before = List(RecentItemType::Photo);
  ASSERT_EQ(before.size(), 2u);
  // The list is newest first, so index 1 is the item added first, the one with the identity
  // "same".
  const std::string oldKey = *before[1]->ImagePath();
  const std::size_t images = CountFiles(ImageFolder());
  const std::size_t thumbnails = CountFiles(ThumbnailFolder());

  // A new sketch of the same photo: different content, same identity.
  auto again = Source("second.jpg", Jpeg(), "Photo", "same");
  Add(again);

  auto after = List(RecentItemType::Photo);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_GT(*after[0]->ImagePath(), *before[0]->ImagePath());
  EXPECT_NE(*after[0]->ImagePath(), oldKey);
  // The item moved up under a new key but kept its thumbnail file.
  EXPECT_EQ(after[0]->IconPath(), before[1]->IconPath());
  // The second source was a JPEG, so getting the PNG back shows that the first picture was kept.
  EXPECT_EQ(Detail(after[0]), Png());
  // The new key takes the place of the old one, so neither a copy nor a metafile is added.
  EXPECT_EQ(CountFiles(ImageFolder()), images);
  EXPECT_EQ(CountFiles(ThumbnailFolder()), thumbnails);
  EXPECT_EQ(again->SystemId(), VFile::ComputeSha256Hash("same"));
}

// The bytes and the file name are the same throughout, so nothing but the identity could join two
// additions. An empty or absent identity matches nothing, not even another one like it.
TEST_F(RecentItemsManagerTest, IdentitiesAloneDecideWhatIsOneItem) {
  struct Case {
    std::optional<std::string> first;
    std::optional<std::string> second;
  };
  // One picture under two addresses; two pictures without an identity, empty or absent.
  const Case cases[] = {{"https://a/x.png", "https://b/x.png"}, {"", ""}, {std::nullopt, std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    // The cases share one manager and their items pile up, so each case counts from what it finds.
    const auto count = List(RecentItemType::Mask).size();
    Add(Source("mask.png", Png(), "Mask", c.first));
    Add(Source("mask.png", Png(), "Mask", c.second));
    EXPECT_EQ(List(RecentItemType::Mask).size(), count + 2) << c.first.value_or("(null)");
  }
}

TEST_F(RecentItemsManagerTest, ThumbnailsAreTheCallersOwnOrMadeHereAndOnlyTheOnesMadeHereAreDeleted) {
  // A caller's thumbnail is kept byte for byte and carries the item's kind and identity.
  const std::vector<std::uint8_t> iconBytes = {'i', 'c', 'o', 'n'};
  auto sketch = Source("sketch.png", Png(), "Sketch", "sketch");
  // Has no kind and no identity of its own, so the values checked below can only come from the
  // item it was added with.
  auto icon = Source("icon.bin", iconBytes, "", std::nullopt);
  Add(sketch, icon);
  auto sketches = List(RecentItemType::Sketch);
  ASSERT_EQ(sketches.size(), 1u);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(*sketches[0]->IconPath()), iconBytes);
  EXPECT_EQ(icon->SystemId(), VFile::ComputeSha256Hash("sketch"));
  EXPECT_EQ(icon->Type(), "Sketch");
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp" / "icon.bin"));

  // An undecodable picture is its own thumbnail, and the caller's file stays.
  const std::vector<std::uint8_t> broken = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  Add(Source("broken.png", broken, "Sticker", "broken"));
  auto stickers = List(RecentItemType::Sticker);
  ASSERT_EQ(stickers.size(), 1u);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(*stickers[0]->IconPath()), broken);
  EXPECT_EQ(Detail(stickers[0]), broken);
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp" / "broken.png"));

  // A thumbnail made here is gone once stored: only the sources are left in the temporary folder.
  Add(Photo("photo.png", "photo"));
  // Lets work that is still queued finish, so that the made thumbnail has been removed before the
  // folder is read.
  dispatcher->RunUntilIdle();
  // A thumbnail left behind would appear here as an additional name.
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folders.Temporary() / "Temp")) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"sketch.png", "icon.bin", "broken.png", "photo.png"}));
}

TEST_F(RecentItemsManagerTest, KeysAreFileTimesThatStrictlyIncrease) {
  // From 2100-01-01 00:00 UTC on, a day later at each run of the test: later than any key the
  // process made before.
  static std::uint64_t run = 0;
  const std::uint64_t seconds = 4102444800ULL + 86400ULL * run++;
  clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)));
  const std::string first = RecentItemsManager::GenerateTimestamp();
  // File times count steps of 100 nanoseconds from 1601. 11,644,473,600 seconds lie between that
  // start and 1970, and each second has 10,000,000 steps. For the first run this gives
  // 157469184000000000.
  EXPECT_EQ(first, std::to_string((seconds + 11644473600ULL) * 10000000ULL));

  // Frozen, then set back: each key still follows the one before.
  std::vector<std::string> keys = {first};
  keys.push_back(RecentItemsManager::GenerateTimestamp());
  clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(seconds - 3600)));
  keys.push_back(RecentItemsManager::GenerateTimestamp());
  Add(Photo("a.png", "a"));
  Add(Photo("b.png", "b"));
  // The list is newest first, so b comes before a. Inserting each at position 3, behind the three
  // keys made directly, turns them round: b goes in, then a in front of it, and the whole vector
  // is ascending.
  for (const auto& key : Keys(RecentItemType::Photo)) keys.insert(keys.begin() + 3, key);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].size(), 18u) << keys[i];
    EXPECT_TRUE(std::all_of(keys[i].begin(), keys[i].end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (i > 0) {
      // A comparison of strings, valid as an order in time because the size check above holds them
      // all to 18 digits.
      EXPECT_GT(keys[i], keys[i - 1]);
    }
  }
}

TEST_F(RecentItemsManagerTest, ARestartKeepsTheSixtyItemsUsedLastInEachCache) {
  // The first run: 61 items, all listed at once, and listed again before the process ends.
  for (int i = 0; i < 61; ++i) Add(Photo("p" + std::to_string(i) + ".png", "id" + std::to_string(i)));
  auto added = Keys(RecentItemType::Photo);
  ASSERT_EQ(added.size(), 61u);
  clock->Advance(std::chrono::seconds(5));
  // Listing again touches the items at one and the same moment, and this must not blur which of
  // them is the oldest.
  EXPECT_EQ(Keys(RecentItemType::Photo), added);
  Restart();

  auto kept = Keys(RecentItemType::Photo);
  // Only the last entry, the oldest, is missing after the restart: 61 items against a limit of 60.
  // The limit is applied when the caches are opened again, since all 61 were still listed before.
  EXPECT_EQ(kept, std::vector<std::string>(added.begin(), added.end() - 1));
  EXPECT_EQ(Await(manager->RecentDiskCache()->AllKeysAsync()).size(), 60u);
  EXPECT_EQ(Await(manager->RecentDiskCacheThumb()->AllKeysAsync()).size(), 60u);
  // A key made now still follows every kept one.
  EXPECT_GT(RecentItemsManager::GenerateTimestamp(), kept.front());
}

TEST_F(RecentItemsManagerTest, ReAddingAndPickingCountAsUseAtTheNextStartUp) {
  // Two more than the limit, so without further use id0 and id1 would be the ones to go.
  for (int i = 0; i < 62; ++i) Add(Photo("p" + std::to_string(i) + ".png", "id" + std::to_string(i)));
  auto listed = List(RecentItemType::Photo);
  // The oldest is picked, the second oldest added again.
  ASSERT_NE(Await(manager->GetRecentDetail(listed.back(), {})), nullptr);
  // Separates the pick from the addition that follows, so that the two uses have different times.
  clock->Advance(std::chrono::seconds(1));
  Add(Photo("again.png", "id1"));
  Restart();

  for (const auto& cache : {manager->RecentDiskCache(), manager->RecentDiskCacheThumb()}) {
    std::set<std::string> identities;
    for (const auto& [key, identity] : cache->GetMetaFilesAsync()) identities.insert(identity.value_or(""));
    EXPECT_EQ(identities.size(), 60u);
    // id0 was picked, id1 was added again and id61 is the newest. Since they stay, the two places
    // are given up by id2 and id3, now the ones unused for longest.
    for (const char* used : {"id0", "id1", "id61"}) EXPECT_TRUE(identities.contains(VFile::ComputeSha256Hash(used))) << used;
    for (const char* unused : {"id2", "id3"}) EXPECT_FALSE(identities.contains(VFile::ComputeSha256Hash(unused))) << unused;
  }
  auto now = List(RecentItemType::Photo);
  ASSERT_EQ(now.size(), 60u);
  EXPECT_EQ(Detail(now.back()), Png());
}

TEST_F(RecentItemsManagerTest, ItemsWhosePictureOrThumbnailIsGoneAreTreatedAsGone) {
  Add(Photo("a.png", "a"));
  Add(Photo("b.png", "b"));
  Add(Photo("c.png", "c"));
  auto listed = List(RecentItemType::Photo);
  ASSERT_EQ(listed.size(), 3u);

  // The picture's entry dropped (as by a trim) or its file deleted: still listed, nothing to pick.
  Await(manager->RecentDiskCache()->DeleteAsync(*listed[0]->ImagePath()));
  // Fetches the stored file to learn its path. Deleting it directly leaves the cache entry behind,
  // unlike DeleteAsync above.
  auto picture = Await(manager->RecentDiskCache()->GetObjectAsync(*listed[1]->ImagePath(), {}));
  fs::remove(picture->FileFullPath());
  // A thumbnail deleted: the item is no longer listed.
  fs::remove(*listed[2]->IconPath());

  auto now = List(RecentItemType::Photo);
  // Listing relies on the thumbnails, so only the item without one disappears.
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0]->ImagePath(), listed[0]->ImagePath());
  EXPECT_EQ(now[1]->ImagePath(), listed[1]->ImagePath());
  for (const auto& item : now) EXPECT_EQ(Await(manager->GetRecentDetail(item, {})), nullptr);
  // No item gives no picture and does not throw.
  EXPECT_EQ(Await(manager->GetRecentDetail(nullptr, {})), nullptr);
}

TEST_F(RecentItemsManagerTest, StoredPathsThatLeaveTheirCacheFolderAreNotHandedOut) {
  Add(Photo("a.png", "a"));
  Add(Photo("b.png", "b"));
  // Outside files a damaged or planted metafile might name.
  Lumiva::Testing::WriteText(folders.Local() / "secret.txt", "secret");
  Lumiva::Testing::WriteText(folders.Local() / "recentLocalDetailsLM" / "elsewhere.chxx", "other cache");
  // The first path lies outside the cache folder, the second gets out of it through "..", and the
  // third points into the other cache's folder. The doubled backslashes are JSON escapes for
  // single ones. The keys are higher than real ones, so an accepted entry would be listed first.
  const char* planted[] = {R"({"CachedFilePath":"secret.txt","Key":"999999999999999991","Type":"Photo"})",
                           R"({"CachedFilePath":"recentLocalIconDetailsLM\\..\\secret.txt","Key":"999999999999999992","Type":"Photo"})",
                           R"({"CachedFilePath":"recentLocalDetailsLM\\elsewhere.chxx","Key":"999999999999999993","Type":"Photo"})"};
  int n = 0;
  for (const char* text : planted)
    Lumiva::Testing::WriteText(ThumbnailFolder() / ("planted" + std::to_string(n++) + ".c76xt"), text);
  // A damaged metafile beside them.
  Lumiva::Testing::WriteText(ThumbnailFolder() / "damaged.c76xt", "{\"Key\":");

  // Opens the caches again so that they meet the planted metafiles on disk.
  Restart();
  auto listed = List(RecentItemType::Photo);
  ASSERT_EQ(listed.size(), 2u);
  for (const auto& item : listed) EXPECT_EQ(fs::path(*item->IconPath()).parent_path(), ThumbnailFolder());
  // Refusing an entry must not delete the file it names.
  EXPECT_TRUE(fs::exists(folders.Local() / "secret.txt"));
}

TEST_F(RecentItemsManagerTest, AdditionsOfOneIdentityStartedTogetherMakeOneItem) {
  // Started but not awaited, so the three additions can overlap: two begin on the test's thread
  // and one on a pool thread.
  auto fromInterface = manager->AddToRecent(Photo("ui.png", "together"));
  auto self = manager;
  auto pooled = Photo("pool.png", "together");
  // The lambda holds its own references to the manager and the file, which therefore stay alive
  // until the task is done.
  auto fromPool = Platform::Threading::TaskFactory::Run([self, pooled] { return self->AddToRecent(pooled); });
  auto third = manager->AddToRecent(Source("third.jpg", Jpeg(), "Photo", "together"));
  Await(fromInterface);
  Await(fromPool);
  Await(third);
  auto listed = List(RecentItemType::Photo);
  ASSERT_EQ(listed.size(), 1u);
  // The picture cache is counted as well, since a second copy there would not show in the list.
  EXPECT_EQ(Await(manager->RecentDiskCache()->AllKeysAsync()).size(), 1u);
}

TEST_F(RecentItemsManagerTest, APictureCopyThatDoesNotLandFailsTheAdditionAndListsNothing) {
  // The picture cache's folder cannot be made: a file stands in its place.
  Lumiva::Testing::WriteText(ImageFolder(), "in the way");
  auto photo = Photo("a.png", "a");
  // The error reaches the caller through the awaited task.
  EXPECT_THROW(Await(manager->AddToRecent(photo)), Platform::Runtime::IOException);
  EXPECT_TRUE(List(RecentItemType::Photo).empty());
  // No thumbnail may stay behind without its picture, because the thumbnails decide what is
  // listed.
  EXPECT_EQ(CountFiles(ThumbnailFolder()), 0u);
  // The next addition runs all the same.
  fs::remove(ImageFolder());
  Add(Photo("b.png", "b"));
  EXPECT_EQ(List(RecentItemType::Photo).size(), 1u);
}
