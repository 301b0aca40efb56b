/*
 * Checks the general shop manager from catalogue to installed package, against a test server that
 * counts requests. GetPackages fetches a catalogue and marks each package by what lies under
 * "shopresourcesLM/<type>/<id>"; DownloadPackage checks a package whole, then fills its
 * "Resources" and "IconResources" caches, and a marker file makes it count as installed.
 * GetShopCachedItemById serves items from those caches and fetches a missing one. Most checks
 * compare the folder or the request count before and after a call, so a write or a request too
 * many is noticed as well as a wrong result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "foundation/io/DiskCache.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "tests/catalogues/shop/ShopTesting.h"
#include "tests/support/FileText.h"

using Lumiva::AppManager::ShopManager;
using Lumiva::AppManager::ShopPackageModel;
using Lumiva::Testing::RecordedRequest;

namespace {

class ShopManagerTest : public Lumiva::Testing::ShopTest {
 protected:
  // The keys a fresh cache reads back from the folder.
  std::vector<std::string> KeysIn(const std::string& folder) {
    // Opens a cache of its own over the folder, so the keys come from disk and not from the memory
    // of the manager under test. Init has to finish before the keys are asked for.
    auto cache = std::make_shared<Lumiva::IO::DiskCache>(folder, 1000);
    Await(cache->Init());
    auto keys = Await(cache->AllKeysAsync());
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  std::size_t CountSent(const std::string& path) const { return server.CountRequests(path); }

  std::shared_ptr<ShopManager> manager = std::make_shared<ShopManager>();
};

// Covers three shapes of a package: one with an item, one with an empty item list and one with no
// list at all. The capital in "Pack2" serves the exact-match test.
const char* const kCatalogue = R"([
  {"type":"stickers","shop_item_uid":"pack1","name":"One","license":"free","icon":"http://x/1.png",
   "items":[{"id":"i1","url":"http://x/i1","preview_url":"http://x/p1"}]},
  {"type":"stickers","shop_item_uid":"Pack2","name":"Two","items":[]},
  {"type":"stickers","shop_item_uid":"pack3","name":"Three"}])";

// The marker is an empty file: its presence counts, not its content. The folder alone would not
// make the package installed.
void MarkInstalled(const std::filesystem::path& local, const std::string& type, const std::string& id) {
  std::filesystem::create_directories(local / "shopresourcesLM" / type / id);
  Lumiva::Testing::WriteText(local / "shopresourcesLM" / type / id / ShopManager::CompletionMarker, "");
}

}  // namespace

TEST_F(ShopManagerTest, TheCatalogueIsAskedForWithItsTypeAsOneSegmentAndTheShopsPlatformWord) {
  // The space in the type has to survive the trip as part of one path segment; the server reports
  // the path already decoded.
  ServeCatalogue("a b", kCatalogue);
  auto packages = Await(manager->GetAllPackagesByType("a b"));
  ASSERT_NE(packages, nullptr);
  ASSERT_EQ(packages->Count(), 3u);
  const auto& first = (*packages)[0];
  // The type comes from the reply, not from the request, which asked for "a b".
  EXPECT_EQ(first->CategoryType(), "stickers");
  EXPECT_EQ(first->ShopItemUid(), "pack1");
  EXPECT_EQ(first->Name(), "One");
  EXPECT_EQ(first->License(), "free");
  EXPECT_EQ(first->Icon(), "http://x/1.png");
  ASSERT_EQ(first->Items()->Count(), 1u);
  EXPECT_EQ((*first->Items())[0]->Id(), "i1");
  EXPECT_EQ((*first->Items())[0]->Url(), "http://x/i1");
  EXPECT_EQ((*first->Items())[0]->PreviewUrl(), "http://x/p1");
  EXPECT_TRUE(first->IsNotInstalled());
  EXPECT_FALSE(first->IsLoadingVisible());

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Path, "/shop/categories/a b");
  EXPECT_EQ(requests[0].Field("short"), "0");
  // Header names ignore case in HTTP, so both spellings are counted together: a second header that
  // differs only in case would make the count 2.
  int platforms = 0;
  for (const auto& [name, value] : requests[0].Headers) {
    if (name == "platform" || name == "Platform") {
      ++platforms;
      EXPECT_EQ(value, "apple");
    }
  }
  EXPECT_EQ(platforms, 1);
  EXPECT_TRUE(requests[0].Header("x-api-key").has_value() || requests[0].Header("deviceid").has_value());
}

TEST_F(ShopManagerTest, InstalledMeansAFolderWithItsMarkerAndNamesMatchExactly) {
  ServeCatalogue("stickers", kCatalogue);
  // No type folder at all: nothing is installed.
  auto packages = Await(manager->GetPackages("stickers", "Sticker"));
  for (const auto& package : *packages) EXPECT_TRUE(package->IsNotInstalled());

  MarkInstalled(folders.Local(), "Sticker", "pack1");
  MarkInstalled(folders.Local(), "Sticker", "pack2");  // not "Pack2"
  // Looks like a download that was cut short: the cache folder is there, the marker is not.
  std::filesystem::create_directories(folders.Local() / "shopresourcesLM" / "Sticker" / "pack3" / "Resources");
  // Counts "pack1" and "pack2". The second is a valid folder on disk although no catalogue entry
  // matches its lower-case name.
  EXPECT_EQ(Await(manager->GetCachedPackagesNames("Sticker")).size(), 2u);

  packages = Await(manager->GetPackages("stickers", "Sticker"));
  ASSERT_EQ(packages->Count(), 3u);
  EXPECT_FALSE((*packages)[0]->IsNotInstalled());
  EXPECT_TRUE((*packages)[1]->IsNotInstalled());
  EXPECT_TRUE((*packages)[2]->IsNotInstalled()) << "a folder without its marker is no installed package";
}

// An error status is thrown to the caller, while a success without "response" gives an empty list
// and not null, so a caller can loop over it without a check.
TEST_F(ShopManagerTest, CatalogueFailuresReachTheCallerAndAReplyWithoutAListGivesNone) {
  server.Handle("GET", "/shop/categories/broken", [](const RecordedRequest&, httplib::Response& reply) {
    reply.status = 500;
    reply.set_content(R"({"status":"error","reason":"down"})", "application/json");
  });
  EXPECT_ANY_THROW(Await(manager->GetPackages("broken", "Sticker")));
  server.Handle("GET", "/shop/categories/empty", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success"})", "application/json");
  });
  auto packages = Await(manager->GetPackages("empty", "Sticker"));
  ASSERT_NE(packages, nullptr);
  EXPECT_EQ(packages->Count(), 0u);
}

TEST_F(ShopManagerTest, UnsafeIdsAndTypesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string id;
    std::string type;
  };
  // Each id would leave or blur the package's own folder: an empty one or "." means the type
  // folder, ".." its parent, and separators, a colon or control characters change the path. The
  // length 3 keeps the zero byte inside the string; without it the text would end after "a".
  const std::vector<Case> cases = {{"", "Sticker"},    {".", "Sticker"},   {"..", "Sticker"},     {"a/b", "Sticker"},
                                   {"a\\b", "Sticker"}, {"c:", "Sticker"}, {"a\nb", "Sticker"},  {std::string("a\0b", 3), "Sticker"},
                                   {"pack", "../x"}};
  // The type folder exists beforehand, so "." and ".." would name real folders if they got
  // through, and a refusal cannot come from a missing folder.
  std::filesystem::create_directories(folders.Local() / "shopresourcesLM" / "Sticker");
  const auto before = LocalListing();
  for (const auto& [id, type] : cases) {
    auto package = Package("ok", {"i1"}, false);
    package->ShopItemUid(id);
    EXPECT_THROW(Await(manager->DownloadPackage(package, type)), Platform::Runtime::ArgumentException) << id << type;
    // Throws straight from the call, with no task to await, unlike the two calls around it.
    EXPECT_THROW(manager->InitShopDownloader(id, type), Platform::Runtime::ArgumentException) << id << type;
    EXPECT_THROW(Await(manager->GetShopCachedItemById((*package->Items())[0], type, id)),
                 Platform::Runtime::ArgumentException)
        << id << type;
    EXPECT_EQ(LocalListing(), before) << id << type;
  }
  // Asking for names with a bad type gives an empty list, where the calls above throw.
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("../x")).empty());
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("..")).empty());
  EXPECT_EQ(Sent(), 0u);
}

// Four packages, each with its own flaw: too many items, a file address, an empty id and a preview
// address of the wrong kind. None may cause a request, so the checks have to run over all items
// before the first download.
TEST_F(ShopManagerTest, APackageIsCheckedWholeBeforeAnyRequest) {
  auto tooMany = Package("big", {}, false);
  for (int i = 0; i < 501; ++i) {
    auto item = std::make_shared<Lumiva::AppManager::ShopPackageItemModel>();
    item->Id("i" + std::to_string(i));
    item->Url(At("/big/" + std::to_string(i)));
    tooMany->Items()->Add(item);
  }
  // The flaw sits in the second item and the first one is good, so checking each item just before
  // its download would already have sent a request.
  auto local = Package("local", {"i1", "i2"});
  (*local->Items())[1]->Url("file:///etc/passwd");
  auto noId = Package("noid", {"i1"});
  (*noId->Items())[0]->Id("");
  auto badPreview = Package("preview", {"i1"});
  (*badPreview->Items())[0]->PreviewUrl("ftp://x/p.png");
  const auto before = LocalListing();
  for (const auto& package : {tooMany, local, noId, badPreview}) {
    EXPECT_THROW(Await(manager->DownloadPackage(package, "Sticker")), Platform::Runtime::ArgumentException)
        << *package->ShopItemUid();
  }
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(LocalListing(), before);
}

// Tells an empty item list from one that was never set; both give false. DownloadPackageByType
// ends without an exception in that case, so its caller has to look at IsNotInstalled to learn
// that nothing was installed.
TEST_F(ShopManagerTest, APackageWithoutItemsIsNotDownloadedAndMakesNoFolder) {
  const auto before = LocalListing();
  auto empty = Package("empty", {});
  EXPECT_FALSE(Await(manager->DownloadPackage(empty, "Sticker")));
  auto missing = std::make_shared<ShopPackageModel>();
  missing->ShopItemUid("missing");
  EXPECT_FALSE(Await(manager->DownloadPackage(missing, "Sticker")));
  Await(manager->DownloadPackageByType(empty, "Sticker"));
  EXPECT_TRUE(empty->IsNotInstalled());
  EXPECT_EQ(LocalListing(), before);
}

TEST_F(ShopManagerTest, ADownloadedPackageLandsInItsCachesKeyedByItemId) {
  auto package = Package("pack1", {"a", "b", "c"});
  std::vector<std::thread::id> notified;
  package->PropertyChanged().add([&](const auto&, const auto& args) {
    // Keeps the thread of each notification for this one property; the vector's length then also
    // tells how often it was raised.
    if (args.PropertyName() == "IsNotInstalled") notified.push_back(std::this_thread::get_id());
  });
  Await(manager->DownloadPackageByType(package, "Sticker"));
  EXPECT_FALSE(package->IsNotInstalled());
  // Bound views hear of it on the user-interface thread.
  EXPECT_EQ(notified, std::vector<std::thread::id>{std::this_thread::get_id()});
  const std::vector<std::string> ids = {"a", "b", "c"};
  // Both caches use the item id as key, so the file and its preview differ by folder and not by
  // name.
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/pack1/Resources"), ids);
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/pack1/IconResources"), ids);
  EXPECT_EQ(Await(manager->GetCachedPackagesNames("Sticker")), std::vector<std::string>{"pack1"});
  const auto sent = Sent();
  // Three items with a file and a preview each make 3 * 2 = 6 requests.
  EXPECT_EQ(sent, 6u);

  // Served from the package's cache, by id, with nothing sent.
  for (const auto& item : *package->Items()) {
    auto file = Await(manager->GetShopCachedItemById(item, "Sticker", "pack1"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "file " + *item->Id());
  }
  EXPECT_EQ(Sent(), sent);

  // A manager of a later run finds them too.
  auto later = std::make_shared<ShopManager>();
  // This manager has downloaded nothing itself, so the file can come only from what the first one
  // left on disk.
  auto file = Await(later->GetShopCachedItemById((*package->Items())[1], "Sticker", "pack1"));
  EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "file b");
  EXPECT_EQ(Sent(), sent);
}

// After the download the manager's downloader stands on "pack10". Comparing by prefix would take
// "pack1" for the same package and return the wrong file for item "a".
TEST_F(ShopManagerTest, AnItemOfAnotherPackageSwitchesTheDownloaderEvenWhenItsIdIsAPrefix) {
  auto ten = Package("pack10", {"a"});
  ASSERT_TRUE(Await(manager->DownloadPackage(ten, "Sticker")));
  auto one = Package("pack1", {"a"});
  // Replaces the default body, which is "file a" for both packages, so that the content shows
  // which package the file came from.
  Serve("/pack1/a.bin", "file of pack1");
  auto file = Await(manager->GetShopCachedItemById((*one->Items())[0], "Sticker", "pack1"));
  EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "file of pack1");
  EXPECT_EQ(CountSent("/pack1/a.bin"), 1u);
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/pack1/Resources"), std::vector<std::string>{"a"});
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/pack10/Resources"), std::vector<std::string>{"a"});
  // A lookup is no installation.
  EXPECT_EQ(Await(manager->GetCachedPackagesNames("Sticker")), std::vector<std::string>{"pack10"});
}

// Items are fetched in order, so the failure at "b" means "c" is never asked for. What "a" stored
// stays in the caches, and the retry uses it: "a" is requested once over both attempts, "b" twice
// and "c" once.
TEST_F(ShopManagerTest, AFailedItemLeavesThePackageNotInstalledAndARetryFetchesOnlyWhatIsMissing) {
  auto package = Package("pack", {"a", "b", "c"});
  Serve("/pack/b.bin", "gone", 404);
  EXPECT_ANY_THROW(Await(manager->DownloadPackageByType(package, "Sticker")));
  EXPECT_TRUE(package->IsNotInstalled());
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("Sticker")).empty());
  EXPECT_EQ(CountSent("/pack/c.bin"), 0u);

  Serve("/pack/b.bin", "file b");
  Await(manager->DownloadPackageByType(package, "Sticker"));
  EXPECT_FALSE(package->IsNotInstalled());
  EXPECT_EQ(CountSent("/pack/a.bin"), 1u);
  EXPECT_EQ(CountSent("/pack/a.png"), 1u);
  EXPECT_EQ(CountSent("/pack/b.bin"), 2u);
  EXPECT_EQ(CountSent("/pack/c.bin"), 1u);
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/pack/Resources"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ShopManagerTest, OversizedFilesAreRefusedAndNothingIsCached) {
  auto package = Package("big", {"a"});
  server.Handle("GET", "/big/a.bin", [](const RecordedRequest&, httplib::Response& reply) {
    // Announces one byte more than the limit in the Content-Length header, so the size is known
    // before the body arrives.
    const std::size_t announced = Lumiva::AppManager::ShopDownloader::MaxItemFileSize + 1;
    reply.set_content_provider(announced, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      std::string chunk(65536, 'x');
      // Stops after 16 chunks of 65536 bytes, which is 1 MiB, so the test does not have to send
      // the whole announced size.
      return offset < 1048576 && sink.write(chunk.data(), chunk.size());
    });
  });
  EXPECT_ANY_THROW(Await(manager->DownloadPackage(package, "Sticker")));
  EXPECT_TRUE(KeysIn("shopresourcesLM/Sticker/big/Resources").empty());

  server.Handle("GET", "/big/a.bin", [](const RecordedRequest&, httplib::Response& reply) {
    // A chunked reply carries no Content-Length, so the limit can be noticed only by counting what
    // arrives. The provider runs past the limit by more than 1 MiB before it ends the reply.
    reply.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      if (offset > Lumiva::AppManager::ShopDownloader::MaxItemFileSize + 1048576) {
        sink.done();
        return true;
      }
      std::string chunk(1048576, 'x');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  EXPECT_ANY_THROW(Await(manager->DownloadPackage(package, "Sticker")));
  EXPECT_TRUE(KeysIn("shopresourcesLM/Sticker/big/Resources").empty());
  EXPECT_TRUE(Await(manager->GetCachedPackagesNames("Sticker")).empty());
}

// The second download starts before the first is awaited. Both use one manager, which switches its
// downloader between packages, so interleaved runs could store items in the other package's
// folder.
TEST_F(ShopManagerTest, OverlappingDownloadsRunOneAfterAnother) {
  auto first = Package("first", {"a", "b"});
  auto second = Package("second", {"a", "b"});
  auto one = manager->DownloadPackage(first, "Sticker");
  auto two = manager->DownloadPackage(second, "Sticker");
  EXPECT_TRUE(Await(one));
  EXPECT_TRUE(Await(two));
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/first/Resources"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(KeysIn("shopresourcesLM/Sticker/second/Resources"), (std::vector<std::string>{"a", "b"}));
  auto file = Await(manager->GetShopCachedItemById((*first->Items())[0], "Sticker", "first"));
  EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "file a");
}

TEST_F(ShopManagerTest, ShortDetailsHoldsTheFirstFourItems) {
  // Pairs of item count and expected size: below four, all items are taken, and from then on the
  // first four, so 6 and 10 both give 4.
  for (const auto& [count, expected] : std::vector<std::pair<int, std::size_t>>{{0, 0}, {2, 2}, {6, 4}, {10, 4}}) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("i" + std::to_string(i));
    auto package = Package("p", ids, false);
    auto details = package->ShortDetails();
    ASSERT_EQ(details->Count(), expected);
    for (std::size_t i = 0; i < expected; ++i) EXPECT_EQ((*details)[i], (*package->Items())[i]);
    // The short list is a separate list even when it holds all the items, so changing it does not
    // touch the package.
    EXPECT_NE(details, package->Items());
  }
  EXPECT_EQ(std::make_shared<ShopPackageModel>()->ShortDetails()->Count(), 0u);
}

// The installed package is there to show that opening the shop's object cache, twice, leaves
// package files alone.
TEST_F(ShopManagerTest, ShopObjectsOfAnEarlierRunAreFoundWithoutADownload) {
  auto package = Package("pack", {"a"});
  ASSERT_TRUE(Await(manager->DownloadPackage(package, "Sticker")));
  const auto packageFiles = LocalListing();
  Serve("/pattern.png", "pattern");
  {
    auto earlier = std::make_shared<Lumiva::Network::Shop::ShopDownloader>();
    // GetFromCacheAsync never goes to the network: an unknown address gives null and no request,
    // and GetObjectAsync has to fetch it first.
    EXPECT_EQ(Await(earlier->GetFromCacheAsync(At("/pattern.png"))), nullptr);
    EXPECT_EQ(CountSent("/pattern.png"), 0u);
    auto file = Await(earlier->GetObjectAsync(At("/pattern.png"), {}));
    EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "pattern");
  }
  // The first downloader is gone with its scope, so this one can know the address only from disk.
  // The count of 1 below is the earlier fetch.
  auto later = std::make_shared<Lumiva::Network::Shop::ShopDownloader>();
  auto file = Await(later->GetFromCacheAsync(At("/pattern.png")));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Lumiva::Testing::ReadText(file->FileFullPath()), "pattern");
  EXPECT_EQ(CountSent("/pattern.png"), 1u);
  for (const auto& path : packageFiles) EXPECT_TRUE(std::filesystem::exists(folders.Local() / path)) << path;
  EXPECT_EQ(Await(manager->GetCachedPackagesNames("Sticker")), std::vector<std::string>{"pack"});
}
