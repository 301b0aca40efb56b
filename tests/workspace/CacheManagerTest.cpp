/*
 * Checks how CacheManager builds, holds and refreshes the pattern list and the background
 * categories. Catalogues are JSON files that a test writes into a temporary package folder, and
 * the shop is a fake registered as the current source. CacheManager and the current shop are both
 * reached through static calls, so RestoreGlobalSlots surrounds each test to keep one from
 * affecting the next. A test sets up files and shop first, then awaits the lists and looks at
 * their contents and at what the shop was asked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/CacheManager.h"
#include "editor/workspace/IShopPackageSource.h"
#include "editor/workspace/categories/Category.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/Pictures.h"
#include "platform/storage/PathResolver.h"

using Lumiva::AppManager::CacheManager;
using Lumiva::AppManager::IShopPackageSource;
using Lumiva::Editor::Categories::Category;
using Lumiva::Editor::Categories::IPackageSupport;
using Platform::Threading::Task;
using Platform::Threading::TaskFactory;

namespace {

// A package that carries only its place in the shop's answer, so that a test can check the order
// once the packages are mixed with the built-in category.
class ShopPackage : public Platform::Runtime::Object, public IPackageSupport {
 public:
  explicit ShopPackage(int number) : Number(number) {}
  int Number;
};

// The shop as the background panel asks it: what it was asked, and what it answers.
class FakeShop : public IShopPackageSource {
 public:
  Task<Packages> GetPackages(std::string category, std::string toolName) override {
    // Recorded before the failure check, so a request that fails is counted too.
    asked.emplace_back(std::move(category), std::move(toolName));
    // The failure travels inside the task and reaches the caller when the task is awaited, as a
    // lost connection would.
    if (failing) return TaskFactory::FromException<Packages>(std::make_exception_ptr(Platform::Runtime::IOException("offline")));
    return TaskFactory::FromResult(packages);
  }

  std::vector<std::pair<std::string, std::string>> asked;
  Packages packages;
  bool failing = false;
};

class CacheManagerTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Set up after the base class and undone before it in TearDown, so the slots are restored
    // while the dispatcher fixture is still in place.
    slots.emplace();
    // The folder starts out empty, so a catalogue exists only where the test has written one.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  }
  void TearDown() override {
    slots.reset();
    DispatcherTest::TearDown();
  }

  void Catalogue(const std::string& name, const std::string& json) {
    Lumiva::Testing::WriteText(package.Path() / "Assets" / "jsons" / "Categories" / name, json);
  }
  // Registers a shop with packages numbered from 0 and returns it, so the test can make it fail or
  // read what it was asked.
  std::shared_ptr<FakeShop> Shop(int packages) {
    auto shop = std::make_shared<FakeShop>();
    for (int i = 0; i < packages; ++i) shop->packages.push_back(std::make_shared<ShopPackage>(i));
    IShopPackageSource::Current(shop);
    return shop;
  }
  // Loads pages until there are no more; the number of items of each page.
  std::vector<std::uint32_t> LoadAll(const CacheManager::PackageList& list) {
    // The loop stops at ten pages, so a list that keeps promising more items cannot hang the test.
    std::vector<std::uint32_t> pages;
    while (list->HasMoreItems() && pages.size() < 10) pages.push_back(Await(list->LoadMoreItemsAsync(1)).Count);
    return pages;
  }
  // The built-in category is expected first. The list must not be empty; a first item of another
  // type gives null.
  static std::shared_ptr<Category> Custom(const CacheManager::PackageList& list) {
    return std::dynamic_pointer_cast<Category>(list->Collection()->Items().front());
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory package;
  std::optional<Lumiva::Testing::RestoreGlobalSlots> slots;
};

const char* const Backgrounds = R"([{"name":"grid","resource_url":"ms-appx:///Assets/Patterns/grid.png"},
                                    {"name":"dots","resource_url":"ms-appx:///Assets/Patterns/dots.png"}])";

}  // namespace

// A missing file and a cut-off one both give null, and neither result is held, so the next call
// reads the file again.
TEST_F(CacheManagerTest, PatternsComeFromTheirCatalogueAndAnUnreadableOneIsReadAgain) {
  EXPECT_EQ(Await(CacheManager::GetPatterns(false)), nullptr);
  Catalogue("Sketch_Background.json", "[{\"name\":");
  EXPECT_EQ(Await(CacheManager::GetPatterns(false)), nullptr);

  Catalogue("Sketch_Background.json", R"([{"name":"stripes"},{"name":"checks"}])");
  auto patterns = Await(CacheManager::GetPatterns(false));
  ASSERT_NE(patterns, nullptr);
  ASSERT_EQ(patterns->Count(), 2u);
  EXPECT_EQ((*patterns)[0]->name, "stripes");
  // Held from now on, until an update is asked for.
  Catalogue("Sketch_Background.json", R"([{"name":"new"}])");
  // The same pointer comes back although the file has changed, which shows that the held list was
  // used.
  EXPECT_EQ(Await(CacheManager::GetPatterns(false)), patterns);
  // Passing true reads the file again and replaces the held list.
  auto updated = Await(CacheManager::GetPatterns(true));
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ((*updated)[0]->name, "new");
}

TEST_F(CacheManagerTest, CustomPatternsComeFirstThenTheShopsPackagesTenAtATime) {
  Catalogue("Background.json", Backgrounds);
  auto shop = Shop(15);
  auto list = Await(CacheManager::GetBackgroundCategories(false));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(shop->asked, (std::vector<std::pair<std::string, std::string>>{{"backgrounds", "Canvas"}}));

  auto custom = Custom(list);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->title(), "Custom patterns");
  ASSERT_NE(custom->details, nullptr);
  ASSERT_EQ(custom->details->Count(), 2u);
  EXPECT_EQ((*custom->details)[1]->name, "dots");
  // Collection holds everything at once: the built-in category at index 0 and package i at index i
  // + 1, 16 items in all.
  const auto& all = list->Collection()->Items();
  ASSERT_EQ(all.size(), 16u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(std::dynamic_pointer_cast<ShopPackage>(all[i + 1])->Number, i);

  EXPECT_EQ(list->Count(), 0u);
  // Each call asks for one item, yet pages hold ten. The 16 items come as 10 and 6, and it takes a
  // further page of 0 before the list reports that there are no more.
  EXPECT_EQ(LoadAll(list), (std::vector<std::uint32_t>{10, 6, 0}));
  EXPECT_EQ(list->Items(), all);

  // Held: the next request gives the same list and does not ask the shop again.
  EXPECT_EQ(Await(CacheManager::GetBackgroundCategories(false)), list);
  EXPECT_EQ(shop->asked.size(), 1u);
}

TEST_F(CacheManagerTest, TheBuiltInCategoryStandsAloneWhenTheShopHasNothingOrIsAbsent) {
  for (bool registered : {true, false}) {
    // Restored at the end of each pass, so the shop registered in the first is gone in the second,
    // which tests having no shop at all.
    Lumiva::Testing::RestoreGlobalSlots run;
    if (registered) Shop(0);
    // An unreadable catalogue leaves the category without details.
    auto list = Await(CacheManager::GetBackgroundCategories(false));
    ASSERT_EQ(list->Collection()->Count(), 1u) << registered;
    EXPECT_EQ(Custom(list)->title(), "Custom patterns");
    EXPECT_EQ(Custom(list)->details, nullptr);
  }
}

TEST_F(CacheManagerTest, AShopFailureReachesTheCallerAndTheNextRequestTriesAgain) {
  Catalogue("Background.json", Backgrounds);
  auto shop = Shop(3);
  shop->failing = true;
  // The failure must not be held as an answer. The second request asks the shop again, which makes
  // two entries in `asked`.
  EXPECT_THROW(Await(CacheManager::GetBackgroundCategories(false)), Platform::Runtime::IOException);
  shop->failing = false;
  auto list = Await(CacheManager::GetBackgroundCategories(false));
  // The built-in category and the shop's three packages.
  EXPECT_EQ(list->Collection()->Count(), 4u);
  EXPECT_EQ(shop->asked.size(), 2u);
}

// Sets no package folder, unlike CacheManagerTest, so the real catalogues are read and not ones
// written by a test.
class PackagedCataloguesTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::RestoreGlobalSlots slots;
};

TEST_F(PackagedCataloguesTest, ThePatternCataloguesNamePicturesOfThePackage) {
  // Read from the application's own package.
  IShopPackageSource::Current(nullptr);
  auto patterns = Await(CacheManager::GetPatterns(false));
  auto backgrounds = Await(CacheManager::GetBackgroundCategories(false));
  ASSERT_NE(patterns, nullptr);
  // Without a shop only the built-in category is left.
  ASSERT_EQ(backgrounds->Collection()->Count(), 1u);
  auto custom = std::dynamic_pointer_cast<Category>(backgrounds->Collection()->Items().front());
  ASSERT_NE(custom->details, nullptr);
  for (const auto& list : {patterns, custom->details}) {
    EXPECT_GE(list->Count(), 2u);
    for (const auto& detail : *list) {
      EXPECT_EQ(detail->DetailType(), Lumiva::Editor::Categories::DetailType::Pattern);
      for (const auto& address : {detail->resource_url, detail->icon_url}) {
        // Both addresses are optional, so they are checked before being dereferenced; the
        // assertion ends the test at the first missing one.
        ASSERT_TRUE(address);
        auto path = Platform::Storage::PathResolver::FromApplicationUri(*address);
        // Decoding the file proves that the address leads to a real picture, which a check of its
        // form would not.
        EXPECT_TRUE(Lumiva::Testing::DecodeFile(path).Width > 0) << *address;
      }
    }
  }
}
