#include "catalogues/explorers/StickerExplorerViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/records/StickerItemModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "shell/recents/IRecentItems.h"
#include "start/RecentItemsManager.h"
#include "tests/support/FileText.h"
#include "tests/support/Pictures.h"

using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::AppManager::Recents::RecentItemType;
using Lumiva::Editor::Categories::Category;
using Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel;
using LumivaPro::Network::StickerItemModel;
using Platform::Imaging::ImageFormat;

namespace {

using Lumiva::Testing::StandInShop;

// Used both to script the replies and to look up the queries, so the two cannot drift apart.
constexpr const char kSearchPath[] = "/stickers/mixed/freetoedit/search.json";
constexpr const char kSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#ff0000"/></svg>)";

using DiscoverList = LumivaPro::Catalogues::IncrementalLoadingCollectionV2<StickerItemModel>;

class StickerExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // A default reply of two stickers with no further page. Tests that need other pages call
    // Answer for the same path again.
    Answer(kSearchPath, Page({"s1", "s2"}, "null"));
    explorer = std::make_shared<StickerExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }

  // Builds a search reply. The next argument is pasted in as raw JSON, so callers pass either null
  // or an address with its own quotes. For the ids a and b the response array becomes
  // {"id":"a"},{"id":"b"}, and no ids give an empty array. Ids are not escaped.
  static std::string Page(const std::vector<std::string>& ids, const std::string& next) {
    std::string items;
    for (const auto& id : ids) items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + id + "\"}";
    return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":)" + next + "}}";
  }

  void Load() { Await(explorer->LoadAsync()); }
  // Valid after a load, and it relies on Discover being the first entry. Gives null if that entry
  // is not a Category, which is what a test then checks.
  std::shared_ptr<Category> Discover() {
    return std::dynamic_pointer_cast<Category>((*explorer->StickerCategory()->Collection())[0]);
  }
  std::shared_ptr<DiscoverList> Children() { return std::dynamic_pointer_cast<DiscoverList>(Discover()->Children()); }
  // The Discover list's first page, fetched as the list view would; its query.
  std::string SearchSent() {
    // Counts before and after, so a load that sends nothing or sends twice is reported. The check
    // is EXPECT and not ASSERT because a fatal assertion cannot be used in a function that returns
    // a value.
    const auto before = QueriesTo(kSearchPath).size();
    Await(Children()->LoadMoreItemsAsync(30));
    const auto queries = QueriesTo(kSearchPath);
    EXPECT_EQ(queries.size(), before + 1);
    return queries.empty() ? "" : queries.back();
  }
  // DataUrl stays unset, so a test of the premium path has to fill it in itself.
  static std::shared_ptr<StickerItemModel> Sticker(std::string url, std::string license = "") {
    auto sticker = std::make_shared<StickerItemModel>();
    sticker->Url = std::move(url);
    sticker->License = std::move(license);
    return sticker;
  }
  // Sets the selection and lets the click flow run to its end.
  void Click(std::shared_ptr<Platform::Runtime::Object> item) {
    explorer->SelectedItem(std::move(item));
    // The view model puts the selection back to null by itself, for failed and ignored clicks too,
    // and that reset is what this waits for.
    dispatcher->RunUntil([this] { return explorer->SelectedItem() == nullptr; });
    Settle();
  }
  // Asks the recents store and not the explorer's list, so it shows what was really kept.
  std::size_t RecentCount() { return Await(IRecentItems::Current()->GetRecent(RecentItemType::Sticker)).size(); }

  std::shared_ptr<StickerExplorerViewModel> explorer;
};

std::vector<std::string> Chips(const Category& category) { return category.StickerHashtags()->Items(); }

}  // namespace

TEST_F(StickerExplorerTest, TheLoadListsRecentsThenDiscoverThenTheShopsPackages) {
  auto shop = std::make_shared<StandInShop>();
  // Two packages plus Discover give the three entries expected below. The shop has to be installed
  // before Load, which asks it once.
  shop->packages = {std::make_shared<StandInShop::Package>(), std::make_shared<StandInShop::Package>()};
  Lumiva::AppManager::IShopPackageSource::Current(shop);
  Load();
  EXPECT_EQ(shop->asked, (std::vector<std::string>{"stickers/Sticker"}));
  ASSERT_NE(explorer->RecentlyUsedItems(), nullptr);
  EXPECT_EQ(explorer->StickerCategory()->Collection()->Count(), 3u);
  EXPECT_EQ(explorer->StickerCategory()->ItemsCount(), 10);
  auto discover = Discover();
  ASSERT_NE(discover, nullptr);
  EXPECT_EQ(discover->name, "Discover");
  EXPECT_EQ(discover->IconPath, "KDiscoverSticker");
  EXPECT_EQ(discover->category(), "Discover");
  EXPECT_TRUE(discover->SearchItemBlock());
  EXPECT_EQ(discover->CurrentHashTag(), "All");
  // Nothing is searched until the list view asks.
  EXPECT_TRUE(QueriesTo(kSearchPath).empty());
}

// The shop's failure is swallowed by the load and logged once. Discover remains as the single
// category, and the recents are still listed.
TEST_F(StickerExplorerTest, AFailingShopLeavesDiscoverAndTheRecents) {
  auto shop = std::make_shared<StandInShop>();
  shop->fails = true;
  Lumiva::AppManager::IShopPackageSource::Current(shop);
  Load();
  ASSERT_NE(explorer->StickerCategory(), nullptr);
  EXPECT_EQ(explorer->StickerCategory()->Collection()->Count(), 1u);
  EXPECT_NE(Discover(), nullptr);
  EXPECT_NE(explorer->RecentlyUsedItems(), nullptr);
  EXPECT_EQ(LogEntries(), 1u);
}

TEST_F(StickerExplorerTest, ChipsAreAllThenTheFirstSixShuffledTags) {
  // The chip count is one for "All" plus at most six tags: 0 tags give 1, 3 give 4, and 10 give 7.
  struct Case {
    const char* name;
    int tags;  // -1: no settings at all
    std::size_t chips;
  };
  for (const Case& c : {Case{"no settings", -1, 1}, Case{"no tags", 0, 1}, Case{"three", 3, 4}, Case{"ten", 10, 7}}) {
    serverSettings->settings = c.tags < 0 ? nullptr : std::make_shared<LumivaPro::Network::TandemSettings>();
    if (c.tags > 0) {
      serverSettings->settings->popular_tags = std::make_shared<Platform::Runtime::ObservableCollection<std::string>>();
      for (int i = 0; i < c.tags; ++i) serverSettings->settings->popular_tags->Add("tag" + std::to_string(i));
    }
    // A new view model for each case, so that no chips from the case before can show up.
    auto fresh = std::make_shared<StickerExplorerViewModel>();
    std::vector<std::string> raised;
    // Subscribed before the load, because the change of SelectedHashtag is raised while loading.
    fresh->PropertyChanged().add([&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
      raised.push_back(args.PropertyName());
    });
    Await(fresh->LoadAsync());
    auto discover = std::dynamic_pointer_cast<Category>((*fresh->StickerCategory()->Collection())[0]);
    auto chips = Chips(*discover);
    // Fatal on purpose: it guards chips[0], and with a single chip the loop below does not run, so
    // the null settings of the first case are not dereferenced.
    ASSERT_EQ(chips.size(), c.chips) << c.name;
    EXPECT_EQ(chips[0], "All") << c.name;
    // The tags were read once: the chips follow the order that one read left behind.
    for (std::size_t i = 1; i < chips.size(); ++i) EXPECT_EQ(chips[i], (*serverSettings->settings->popular_tags)[i - 1]) << c.name;
    EXPECT_EQ(fresh->SelectedHashtag(), "All") << c.name;
    EXPECT_NE(std::find(raised.begin(), raised.end(), "SelectedHashtag"), raised.end()) << c.name;
  }
  EXPECT_TRUE(QueriesTo(kSearchPath).empty());
}

TEST_F(StickerExplorerTest, HashtagsAndSearchesRunTheRecordedQueries) {
  // Before the load there is no Discover: nothing happens.
  explorer->SelectedHashtag("cats");
  explorer->SearchText("dogs");
  EXPECT_TRUE(server.Requests().empty());
  Load();
  // There is no q here, so the hashtag and the search tried before the load were dropped and not
  // saved for later.
  EXPECT_EQ(SearchSent(), "repeat_value=3&photos_offset=0&photos_limit=30");

  // The last field is checked for tag steps alone, and search steps leave it empty.
  struct Step {
    const char* action;  // "tag" or "search"
    const char* value;
    const char* query;
    const char* currentHashTag;
    const char* selectedHashtag;
    const char* categorySearchText;
  };
  // The steps build on each other. The search for "red fox" sets the category back to "All" but
  // leaves the explorer's own hashtag at "cats", which shows the two are separate. The space is
  // sent as a plus sign, and "All" or an empty search sends no q.
  const Step steps[] = {
      {"tag", "cats", "repeat_value=3&q=cats&photos_offset=0&photos_limit=30", "cats", "cats", ""},
      // The same chip again searches again.
      {"tag", "cats", "repeat_value=3&q=cats&photos_offset=0&photos_limit=30", "cats", "cats", ""},
      {"search", "red fox", "repeat_value=3&q=red+fox&photos_offset=0&photos_limit=30", "All", "cats", ""},
      {"tag", "All", "repeat_value=3&photos_offset=0&photos_limit=30", "All", "All", ""},
      {"search", "", "repeat_value=3&photos_offset=0&photos_limit=30", "All", "All", ""},
  };
  for (const auto& step : steps) {
    const std::string action = step.action;
    // Plants a text in the category before each search step, so the tag step that follows has
    // something to clear.
    if (action == "search") Discover()->SearchText(std::string("left over"));
    if (action == "tag") {
      explorer->SelectedHashtag(step.value);
    } else {
      explorer->SearchText(step.value);
    }
    SCOPED_TRACE(action + " " + step.value);
    // The list is looked up anew for each fetch, and an offset of 0 shows that each step starts
    // again at the first page.
    EXPECT_EQ(SearchSent(), step.query);
    EXPECT_EQ(Discover()->CurrentHashTag(), step.currentHashTag);
    EXPECT_EQ(explorer->SelectedHashtag(), step.selectedHashtag);
    if (action == "tag") {
      // The fallback "?" matches no expected text, so a search text that is unset fails too: a tag
      // must leave it empty but present.
      EXPECT_EQ(Discover()->SearchText().value_or("?"), step.categorySearchText);
    }
  }
  for (const auto& request : server.Requests()) EXPECT_EQ(request.Header("platform"), "windows");
}

TEST_F(StickerExplorerTest, TheSecondPageFollowsTheLinkAlsoWhenTwoRequestsOverlap) {
  // The link leads back to the same path, and the reply is the same whatever the query. Both loads
  // therefore bring one sticker, which gives the count of 2 below.
  Answer(kSearchPath, Page({"a"}, "\"" + Url(kSearchPath) + "?repeat_value=3&photos_limit=30&photos_offset=30\""));
  Answer("/page3", Page({"c"}, "null"));
  Load();
  auto list = Children();
  // Two asks before either reply is read: the second waits for the first and its link.
  auto first = list->LoadMoreItemsAsync(30);
  auto second = list->LoadMoreItemsAsync(30);
  Await(second);
  Await(first);
  const auto queries = QueriesTo(kSearchPath);
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0], "repeat_value=3&photos_offset=0&photos_limit=30");
  // Just the offset is checked. Without waiting, the second load would have had no link yet and
  // asked for offset 0 again.
  EXPECT_NE(queries[1].find("photos_offset=30"), std::string::npos) << queries[1];
  EXPECT_EQ(list->Count(), 2u);
}

TEST_F(StickerExplorerTest, PagesOfOneListAppendInOrderAndEachLinkIsFetchedOnce) {
  Answer(kSearchPath, Page({"a"}, "\"" + Url("/page2") + "?x=1\""));
  Answer("/page2", Page({"b"}, "\"" + Url("/page3") + "?x=1\""));
  Answer("/page3", Page({"c"}, "null"));
  Load();
  auto list = Children();
  // Takes the first page straight from the list's source. The items go to the caller and are not
  // appended, so the list ends up with b and c from the two loads that follow.
  auto direct = list->GetPagedItems();
  auto viewLoad = list->LoadMoreItemsAsync(30);
  auto third = list->LoadMoreItemsAsync(30);
  Await(third);
  Await(viewLoad);
  auto page = Await(direct);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ((*page)[0]->ItemId, "a");
  std::vector<std::string> ids;
  for (const auto& item : *list) ids.push_back(item->ItemId.value_or(""));
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c"}));
  // One request per link shows that the three overlapping calls queued up, each taking the link
  // left by the one before.
  EXPECT_EQ(server.CountRequests(kSearchPath), 1u);
  EXPECT_EQ(server.CountRequests("/page2"), 1u);
  EXPECT_EQ(server.CountRequests("/page3"), 1u);
}

TEST_F(StickerExplorerTest, ASearchResultIsDownloadedHandedOverAndTopsTheRecents) {
  AnswerBytes("/plain.png", Lumiva::Testing::EncodedGradient(20, 10, ImageFormat::Png), "image/png");
  AnswerBytes("/premium.png", Lumiva::Testing::EncodedGradient(8, 8, ImageFormat::Png), "image/png");
  Load();
  // Both addresses are set to different pictures, so the counts below tell which one was used: the
  // premium sticker loads DataUrl and leaves its Url alone.
  auto premium = Sticker(Url("/plain.png"), "premium");
  premium->DataUrl = Url("/premium.png");
  Click(Sticker(Url("/plain.png")));
  Click(premium);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(server.CountRequests("/plain.png"), 1u);
  EXPECT_EQ(server.CountRequests("/premium.png"), 1u);
  const auto& record = *groups[1]->ResourceItems.at(0);
  EXPECT_EQ(handedSystemIds, (std::vector<std::optional<std::string>>{Url("/plain.png"), Url("/premium.png")}));
  EXPECT_EQ(record.ItemVFile->Type(), "Sticker");
  EXPECT_EQ(static_cast<int>(record.ResourceItemType), 10);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::StickerToolModel);
  EXPECT_FALSE(groups[1]->GroupTitle.has_value());
  const auto& settings = *record.ResourceInitialSettings;
  EXPECT_EQ(settings.Item("Opacity").As<std::int32_t>(), 100);
  EXPECT_EQ(settings.Item("StrokeColor").As<std::string>(), "#ffffff");
  // Each click makes a group of its own, even for the same kind of sticker.
  EXPECT_NE(groups[0]->ResourceItems.at(0)->ResourceGroupId, record.ResourceGroupId);
  EXPECT_EQ(explorer->RecentlyUsedItems()->Count(), 2u);
  EXPECT_EQ(explorer->SelectedItem(), nullptr);
  // Once for each of the two downloads.
  EXPECT_EQ(indicator->TimesShown(), 2);
}

TEST_F(StickerExplorerTest, AnSvgAnywhereInTheAddressIsConvertedAndThePngTopsTheRecents) {
  Answer("/x.svg", kSvg, 200, "image/svg+xml");
  AnswerBytes("/older.png", Lumiva::Testing::EncodedGradient(8, 8, ImageFormat::Png), "image/png");
  Load();
  Click(Sticker(Url("/older.png")));
  // The address ends in a query and not in .svg, so a check of the ending alone would miss it.
  Click(Sticker(Url("/x.svg?a=1")));
  ASSERT_EQ(groups.size(), 2u);
  const auto& file = groups[1]->ResourceItems.at(0)->ItemVFile;
  const auto bytes = Lumiva::Testing::ReadBytes(file->FileFullPath());
  // Guards the read of bytes 1 to 3, which spell PNG in the signature of a PNG file.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // The id stays the original address with its query, although the file handed over is the
  // converted PNG.
  EXPECT_EQ(handedSystemIds.back(), Url("/x.svg?a=1"));
  auto recents = explorer->RecentlyUsedItems();
  ASSERT_EQ(recents->Count(), 2u);
  // The newest recent comes first. The older sticker was clicked beforehand so that position 0
  // means something.
  auto top = Await(IRecentItems::Current()->GetRecentDetail((*recents)[0], {}));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(top->FileFullPath()), bytes);
}

TEST_F(StickerExplorerTest, AFailedClickHandsNothingOverAndLogsOnce) {
  Answer("/broken.svg", "<svg this is not", 200, "image/svg+xml");
  AnswerBytes("/fine.png", Lumiva::Testing::EncodedGradient(8, 8, ImageFormat::Png), "image/png");
  Load();
  // A recent whose kept picture went away.
  Click(Sticker(Url("/fine.png")));
  ASSERT_EQ(groups.size(), 1u);
  auto gone = (*explorer->RecentlyUsedItems())[0];
  // Removes the kept pictures but not the entry, so clicking the recent fails when its file is
  // looked for.
  std::filesystem::remove_all(folders.Local() / Lumiva::AppManager::Recents::RecentItemsManager::ImageCacheFolder);
  groups.clear();

  struct Case {
    const char* name;
    // A function, so each item is built when its row runs.
    std::function<std::shared_ptr<Platform::Runtime::Object>()> item;
    std::optional<std::string> handlerFailure;
    std::size_t handedOver;
  };
  const Case cases[] = {
      {"404", [&] { return Sticker(Url("/missing.png")); }, std::nullopt, 0},
      {"broken svg", [&] { return Sticker(Url("/broken.svg")); }, std::nullopt, 0},
      {"gone recent", [&] { return gone; }, std::nullopt, 0},
      {"empty address", [&] { return Sticker(""); }, std::nullopt, 0},
      {"throwing handler", [&] { return Sticker(Url("/fine.png")); }, std::string("the editor refused"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The baselines are taken again for each row, because the log, the indicator and the recents
    // carry over from one row to the next.
    const auto recentsBefore = RecentCount();
    const auto entriesBefore = LogEntries();
    const auto shownBefore = indicator->TimesShown();
    groups.clear();
    // Assigned in each row, so that a failure set for one row cannot leak into another.
    handlerFailure = c.handlerFailure;
    Click(c.item());
    // The throwing handler counts as one hand-off because the group is recorded before the
    // failure. The other rows fail earlier and record none.
    EXPECT_EQ(groups.size(), c.handedOver);
    EXPECT_EQ(explorer->SelectedItem(), nullptr);
    EXPECT_FALSE(indicator->IsShown());
    // The indicator comes up once per failed click, even for an empty address, and is hidden again
    // afterwards.
    EXPECT_EQ(indicator->TimesShown(), shownBefore + 1);
    EXPECT_EQ(RecentCount(), recentsBefore);
    EXPECT_EQ(LogEntries(), entriesBefore + 1);
  }
}

TEST_F(StickerExplorerTest, ARecentIsHandedOverAsItIsAndAgainOnASecondClick) {
  AnswerBytes("/fine.png", Lumiva::Testing::EncodedGradient(8, 8, ImageFormat::Png), "image/png");
  Load();
  Click(Sticker(Url("/fine.png")));
  auto recent = (*explorer->RecentlyUsedItems())[0];
  // Drops the hand-off of the download, so the two groups counted below come from the recent.
  groups.clear();
  Click(recent);
  Click(recent);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NE(groups[0]->ResourceItems.at(0)->ResourceGroupId, groups[1]->ResourceItems.at(0)->ResourceGroupId);
  // Using a recent again does not add a second entry for it.
  EXPECT_EQ(RecentCount(), 1u);
  EXPECT_EQ(LogEntries(), 0u);
}

TEST_F(StickerExplorerTest, ALocalFileGoesAtOnceAndAnythingElseIsIgnored) {
  Load();
  auto file = TempFile("local.png", Lumiva::Testing::EncodedGradient(8, 8, ImageFormat::Png));
  Click(file);
  // A Category is not something that can be placed, so this click adds no group and no log check
  // is needed to see it pass quietly.
  Click(std::make_shared<Category>());
  ASSERT_EQ(groups.size(), 1u);
  // The same file object is handed over, with no copy made. A local file also shows no indicator
  // and is not added to the recents.
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->ItemVFile, file);
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_EQ(RecentCount(), 0u);
}

TEST_F(StickerExplorerTest, DisposeForgetsDiscover) {
  Load();
  // Keeps the category list alive past Dispose, so the test can see that it was emptied and not
  // merely let go.
  auto list = explorer->StickerCategory();
  explorer->Dispose();
  EXPECT_EQ(list->Count(), 0u);
  // With Discover gone a hashtag has nothing to search, just as before the first load.
  explorer->SelectedHashtag("cats");
  EXPECT_TRUE(server.Requests().empty());
}
