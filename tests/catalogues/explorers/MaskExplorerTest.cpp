#include "catalogues/explorers/MaskExplorerViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IShopPackageSource.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "shell/recents/IRecentItems.h"
#include "tests/support/Gate.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::AppManager::Recents::RecentItemData;
using Lumiva::AppManager::Recents::RecentItemType;
using Lumiva::Editor::Categories::Category;
using Lumiva::Editor::Categories::Detail;
using Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel;
using EditorStartedContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

using Lumiva::Testing::StandInShop;

// The masks of the fixture's first category, in order.
enum MaskIndex { kTwoLayers = 0, kEmpty = 1, kHeld = 2, kBroken = 3 };

// Holds four masks that cover the cases of a pick: two good layers, no layers, one layer whose
// answer the test can hold back, and one good layer followed by one that fails. The enum values
// above are positions in that list, so the two must change together.
class MaskExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
    const auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(16, 16), Platform::Imaging::ImageFormat::Png);
    for (const char* path : {"/m/a.png", "/m/b.png"}) AnswerBytes(path, png, "image/png");
    // The handler blocks until the gate opens, which keeps a download unfinished for as long as a
    // test needs. The image is captured by value because the local variable is gone by the time a
    // request arrives.
    server.Handle("GET", "/m/held.png", [this, png](const auto&, httplib::Response& reply) {
      held.Wait();
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // The server's address is known only at run time, so the catalogue text is cut open wherever
    // an address starts and this prefix is put in.
    const std::string u = server.BaseUrl() + "/m/";
    // The broken mask lists a good image before one for which no answer is registered, so its
    // first layer succeeds and its second fails. The second category has no items; it only takes
    // part in the listing.
    Catalogue(R"([{"name": "One", "category": "One", "items": [
        {"name": "Two layers", "items": [
          {"resource_url": ")" + u + R"(a.png", "stretch": "UniformToFill", "blending": "Multiply"},
          {"resource_url": ")" + u + R"(b.png", "stretch": "Uniform", "blending": "Overlay"}]},
        {"name": "Empty"},
        {"name": "Held", "items": [{"resource_url": ")" + u + R"(held.png", "stretch": "Fill", "blending": "Screen"}]},
        {"name": "Broken", "items": [
          {"resource_url": ")" + u + R"(a.png", "stretch": "Fill", "blending": "Screen"},
          {"resource_url": ")" + u + R"(missing.png", "stretch": "Fill", "blending": "Screen"}]}]},
      {"name": "Two", "category": "Two", "items": []}])");
    shop = std::make_shared<StandInShop>();
    Lumiva::AppManager::IShopPackageSource::Current(shop);
    explorer = std::make_shared<MaskExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }
  // The gate opens before the base class tears down, since a request handler may still be waiting
  // on it and would never return otherwise.
  void TearDown() override {
    held.Open();
    ExplorerTest::TearDown();
  }

  // Replaces the whole catalogue, so a test can call it again to swap in other text, even text
  // that does not parse.
  void Catalogue(const std::string& json) {
    Lumiva::Testing::WriteBytes(package.Path() / "Assets" / "jsons" / "Categories" / "Mask.json",
                                std::vector<std::uint8_t>(json.begin(), json.end()));
  }
  void Load() { Await(explorer->LoadAsync()); }
  // Looks only in the first listed category, so it needs a finished load and the fixture's own
  // catalogue. An index out of range throws instead of reading past the end.
  std::shared_ptr<Detail> Mask(int index) {
    auto category = std::dynamic_pointer_cast<Category>(explorer->MaskCategory()->Collection()->Items().at(0));
    return category->items()->Items().at(static_cast<std::size_t>(index));
  }
  // Sets the selection and lets the pick run to its end.
  void Pick(std::shared_ptr<Platform::Runtime::Object> item) {
    explorer->SelectedItem(std::move(item));
    // The explorer sets the selection back to null by itself, and that is the sign waited for
    // here. An object the explorer ignores must clear it too, or this wait would not end normally.
    dispatcher->RunUntil([this] { return explorer->SelectedItem() == nullptr; });
    Settle();
  }
  std::size_t RecentMasks() { return Await(IRecentItems::Current()->GetRecent(RecentItemType::Mask)).size(); }
  // Turns each setting into "key=value", taking a value that is not a string as a 32-bit integer.
  // The pairs keep the order in which the settings are iterated, so a comparison with a list also
  // checks that order.
  static std::vector<std::string> Settings(const EditorStartedContext& record) {
    std::vector<std::string> shown;
    for (const auto& [key, value] : *record.ResourceInitialSettings) {
      shown.push_back(key + "=" +
                      (value.Is<std::string>() ? value.As<std::string>() : std::to_string(value.As<std::int32_t>())));
    }
    return shown;
  }

  Lumiva::Testing::TempDirectory package;
  Lumiva::Testing::Gate held;
  std::shared_ptr<StandInShop> shop;
  std::shared_ptr<MaskExplorerViewModel> explorer;
};

}  // namespace

TEST_F(MaskExplorerTest, TheLoadListsThePackagedCategoriesThenTheShopsPackagesThenTheRecents) {
  shop->packages = {std::make_shared<StandInShop::Package>()};
  Load();
  EXPECT_EQ(shop->asked, (std::vector<std::string>{"masks/Mask"}));
  const auto& listed = explorer->MaskCategory()->Collection()->Items();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(std::dynamic_pointer_cast<Category>(listed[0])->name, "One");
  EXPECT_EQ(std::dynamic_pointer_cast<Category>(listed[1])->name, "Two");
  EXPECT_EQ(listed[2], shop->packages[0]);
  // This is ten although three entries are listed: it matches the size of a page, not the length
  // of the collection.
  EXPECT_EQ(explorer->MaskCategory()->ItemsCount(), 10);
  ASSERT_NE(explorer->RecentlyUsedItems(), nullptr);
  EXPECT_EQ(LogEntries(), 0u);
}

TEST_F(MaskExplorerTest, OneFailingSourceHidesNoOther) {
  struct Case {
    const char* name;
    bool shopFails;
    bool noShop;
    bool catalogueReadable;
    std::size_t listed;
  };
  shop->packages = {std::make_shared<StandInShop::Package>()};
  // With every source working the list has three entries: two categories and one package. Losing
  // the shop leaves 2, losing the catalogue leaves 1. The unreadable catalogue comes last because
  // it overwrites the file and nothing restores it.
  for (const Case& c : {Case{"a failing shop", true, false, true, 2}, Case{"no shop", false, true, true, 2},
                        Case{"an unreadable catalogue", false, false, false, 1}}) {
    SCOPED_TRACE(c.name);
    // Work left over from the previous round finishes first, so that its log entries are cleared
    // with the rest and not counted for this case.
    Settle();
    log->records.clear();
    shop->fails = c.shopFails;
    Lumiva::AppManager::IShopPackageSource::Current(c.noShop ? nullptr : shop);
    if (!c.catalogueReadable) Catalogue("[{");
    // A new explorer for each case starts with empty lists, so entries of an earlier load cannot
    // hide a missing source.
    explorer = std::make_shared<MaskExplorerViewModel>();
    Load();
    EXPECT_EQ(explorer->MaskCategory()->Collection()->Count(), c.listed);
    EXPECT_NE(explorer->RecentlyUsedItems(), nullptr);
    EXPECT_EQ(LogEntries(), 1u);
  }
}

TEST_F(MaskExplorerTest, TheListShowsTenEntriesAtATime) {
  // The 23 packages join the two catalogue categories, which makes 25 entries.
  for (int k = 0; k < 23; ++k) shop->packages.push_back(std::make_shared<StandInShop::Package>());
  Load();
  auto shown = explorer->MaskCategory();
  std::vector<std::uint32_t> pages;
  // Each call asks for one entry and still gets a whole page. The 25 entries come as 10, 10 and 5,
  // and a further call reports 0.
  for (int k = 0; k < 4; ++k) pages.push_back(Await(shown->LoadMoreItemsAsync(1)).Count);
  EXPECT_EQ(pages, (std::vector<std::uint32_t>{10, 10, 5, 0}));
  EXPECT_EQ(shown->Count(), 25u);
}

TEST_F(MaskExplorerTest, ACatalogueMaskIsOneGroupOfItsLayersInOrderEachARecent) {
  Load();
  Pick(Mask(kTwoLayers));
  ASSERT_EQ(groups.size(), 1u);
  const auto& records = groups[0]->ResourceItems;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Settings(*records[0]), (std::vector<std::string>{"Stretch=UniformToFill", "BlendingMode=Multiply", "Opacity=100"}));
  EXPECT_EQ(Settings(*records[1]), (std::vector<std::string>{"Stretch=Uniform", "BlendingMode=Overlay", "Opacity=100"}));
  for (const auto& record : records) {
    EXPECT_EQ(record->Type, LumivaPro::Editor::ToolKind::MaskToolModel);
    EXPECT_EQ(record->ResourceItemType, LumivaPro::Editor::ResourceItemType::Mask);
    // Both layers carry the id the explorer still holds after the pick, so one pick means one id.
    EXPECT_TRUE(record->ResourceGroupId == explorer->GroupId());
    ASSERT_NE(record->ItemVFile, nullptr);
    EXPECT_EQ(record->ItemVFile->Type(), "Mask");
  }
  EXPECT_FALSE(explorer->GroupId() == Platform::Security::Guid());
  std::vector<std::string> fetched;
  for (const auto& request : server.Requests()) fetched.push_back(request.Path);
  // The requests are compared in order, which shows that the layers are fetched in catalogue
  // order, once each.
  EXPECT_EQ(fetched, (std::vector<std::string>{"/m/a.png", "/m/b.png"}));
  EXPECT_EQ(RecentMasks(), 2u);
  EXPECT_EQ(explorer->RecentlyUsedItems()->Count(), 2u);
  // Two downloads share a single showing of the indicator.
  EXPECT_EQ(indicator->TimesShown(), 1u);

  // The same mask again is picked again.
  Pick(Mask(kTwoLayers));
  ASSERT_EQ(groups.size(), 2u);
  // The reference taken from the first group is still good here, because that group stays in the
  // list. The two picks of one mask must differ in their ids, or their layers would count as one
  // group.
  EXPECT_FALSE(groups[1]->ResourceItems[0]->ResourceGroupId == records[0]->ResourceGroupId);
}

TEST_F(MaskExplorerTest, AMaskWithoutLayersHandsAnEmptyGroupAfterTheRecentsReload) {
  Load();
  const auto before = explorer->RecentlyUsedItems();
  Pick(Mask(kEmpty));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups[0]->ResourceItems.empty());
  // A different list object than before shows that the recents were loaded anew, even though the
  // mask had no layer to add.
  EXPECT_NE(explorer->RecentlyUsedItems(), before);
}

TEST_F(MaskExplorerTest, ASecondPickDuringTheFirstsDownloadsGivesTwoWholeGroups) {
  Load();
  // The selection is set directly because Pick lets a pick run to its end, and this one cannot end
  // while the gate is shut.
  explorer->SelectedItem(Mask(kHeld));
  // Once the request has reached the server, the first pick is surely in the middle of its
  // download when the second one starts.
  dispatcher->RunUntil([&] { return server.CountRequests("/m/held.png") == 1; });
  explorer->SelectedItem(Mask(kTwoLayers));
  // The second pick overtakes the first, so the group at index 0 belongs to the second pick and
  // the one at index 1 to the held mask.
  dispatcher->RunUntil([&] { return groups.size() == 1; });
  held.Open();
  dispatcher->RunUntil([&] { return groups.size() == 2; });
  Settle();
  ASSERT_EQ(groups[0]->ResourceItems.size(), 2u);
  ASSERT_EQ(groups[1]->ResourceItems.size(), 1u);
  const auto second = groups[0]->ResourceItems[0]->ResourceGroupId;
  EXPECT_TRUE(groups[0]->ResourceItems[1]->ResourceGroupId == second);
  // The held pick finishes after another pick has drawn its own id, yet it must not take over that
  // later id.
  EXPECT_FALSE(groups[1]->ResourceItems[0]->ResourceGroupId == second);
  EXPECT_EQ(Settings(*groups[1]->ResourceItems[0]), (std::vector<std::string>{"Stretch=Fill", "BlendingMode=Screen", "Opacity=100"}));
}

TEST_F(MaskExplorerTest, AFailedDownloadHandsNothingAndKeepsTheEarlierLayersRecent) {
  Load();
  Pick(Mask(kBroken));
  EXPECT_TRUE(groups.empty());
  // The first layer was remembered as soon as it was downloaded, and the failure of the second
  // does not take it back. The group is handed over whole or not at all.
  EXPECT_EQ(RecentMasks(), 1u);
  EXPECT_EQ(unhandled.size(), 1u);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(MaskExplorerTest, ASingleImageIsOneFilledScreenLayerWithoutIndicatorOrRecents) {
  Load();
  auto file = TempFile("mine.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 8), Platform::Imaging::ImageFormat::Png));
  Pick(file);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const auto& record = *groups[0]->ResourceItems[0];
  // The record holds the very file object that was picked, not a copy of it.
  EXPECT_EQ(record.ItemVFile, file);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::MaskToolModel);
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Mask);
  EXPECT_FALSE(record.ResourceGroupId == Platform::Security::Guid());
  EXPECT_EQ(Settings(record), (std::vector<std::string>{"Stretch=Fill", "BlendingMode=Screen", "Opacity=100"}));
  EXPECT_EQ(RecentMasks(), 0u);
  EXPECT_EQ(indicator->TimesShown(), 0u);
}

TEST_F(MaskExplorerTest, ARecentMaskIsOneFilledScreenLayerAndOneWhoseFileIsGoneHandsNothing) {
  Load();
  Pick(Mask(kTwoLayers));
  groups.clear();
  ASSERT_EQ(explorer->RecentlyUsedItems()->Count(), 2u);
  Pick(explorer->RecentlyUsedItems()->Items()[0]);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  EXPECT_NE(groups[0]->ResourceItems[0]->ItemVFile, nullptr);
  // The layers came from the catalogue as Multiply and Overlay, but a recent item gets the fixed
  // Fill and Screen settings instead of the ones it was first used with.
  EXPECT_EQ(Settings(*groups[0]->ResourceItems[0]), (std::vector<std::string>{"Stretch=Fill", "BlendingMode=Screen", "Opacity=100"}));

  Settle();
  log->records.clear();
  auto gone = std::make_shared<RecentItemData>();
  gone->RecItemType(RecentItemType::Mask);
  gone->ImagePath(std::string("no-such-item"));
  Pick(gone);
  // The one group is left from the pick before; the item without a file adds none and leaves a
  // single log entry.
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(LogEntries(), 1u);
}

TEST_F(MaskExplorerTest, ACategoryAPackageOrAnyOtherObjectDoesNothing) {
  shop->packages = {std::make_shared<StandInShop::Package>()};
  Load();
  for (const auto& item : explorer->MaskCategory()->Collection()->Items()) {
    auto object = std::dynamic_pointer_cast<Platform::Runtime::Object>(item);
    ASSERT_NE(object, nullptr);
    Pick(object);
  }
  Pick(std::make_shared<Platform::Runtime::Object>());
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(indicator->TimesShown(), 0u);
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(MaskExplorerTest, ThePackagedMasksAreReadFromThePackage) {
  // The explorer was built while the variable still pointed at the temporary folder. Changing it
  // here works because the package is read at load time.
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
  Load();
  ASSERT_GE(explorer->MaskCategory()->Collection()->Count(), 2u);
  for (const auto& entry : explorer->MaskCategory()->Collection()->Items()) {
    auto category = std::dynamic_pointer_cast<Category>(entry);
    if (!category) continue;
    for (const auto& mask : category->items()->Items()) {
      SCOPED_TRACE(mask->name.value_or("?"));
      // Clearing before each pick lets every mask be checked against exactly one group.
      groups.clear();
      Pick(mask);
      ASSERT_EQ(groups.size(), 1u);
      ASSERT_EQ(groups[0]->ResourceItems.size(), mask->items->Count());
      for (const auto& record : groups[0]->ResourceItems) {
        auto stream = Await(record->ItemVFile->OpenExistingForReadAsync());
        ASSERT_NE(stream, nullptr) << record->ItemVFile->FilePath();
        EXPECT_GT(stream->Size(), 0u);
        stream->Close();
      }
    }
  }
  EXPECT_GT(RecentMasks(), 0u);
  // The packaged layers are remembered as recents too, but none of them may go through the server.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(unhandled.empty());
}
