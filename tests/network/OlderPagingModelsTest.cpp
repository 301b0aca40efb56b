/*
 * Drives the paged lists against a local HTTP server and checks both what they hold afterwards and
 * which requests reached the server. A test registers a JSON reply for a path, builds a controller
 * whose callback turns the paging values into a query, hands it to a list and awaits loads one
 * after another. Data goes from reply to list items, while the paging position lives in the
 * controller and in the next-page link it is given. Connectivity is a process-wide override, and
 * some visibility values and the reload command depend on it. The last test works without a server
 * and shows what a load does when its thread has no dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/records/CardData.h"
#include "network/paging/IncrementalLoadingCollection.h"
#include "network/paging/IncrementalLoadingLocalCollection.h"
#include "network/paging/InfiniteDataModelLoader.h"
#include "network/accounts/ModelStates.h"
#include "network/paging/NetworkDataModel.h"
#include "network/paging/PagingRequestController.h"
#include "network/records/Photo.h"
#include "network/records/StickerItemModel.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Clock.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "network/requests/UrlText.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::RecordedRequest;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;
using Platform::UI::Visibility;

namespace {

// Each test starts as a connected device, because the error placeholder and the reload command
// behave differently without a connection. A test that needs another level overrides it itself.
class OlderPagingModelsTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  }
  void TearDown() override {
    // The override is static, so leaving it set would carry one test's connectivity into the next.
    NetworkInformation::SetOverride(std::nullopt);
    NetworkTest::TearDown();
  }

  // Answers `path` with `body` and `status`, once `gate` (when given) is open.
  void Answer(const std::string& path, std::string body, int status = 200, Lumiva::Testing::Gate* gate = nullptr) {
    // Registering a path again replaces its earlier reply, which is how tests change what the next
    // load gets. Only the path is matched, so one answer serves every query on it. The gate is
    // captured as a raw pointer, so it must outlive the requests that wait on it.
    server.Handle("GET", path, [body, status, gate](const RecordedRequest&, httplib::Response& reply) {
      if (gate) gate->Wait();
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  // Path and query of each request the server received, from the `from`-th on.
  std::vector<std::string> Queries(std::size_t from = 0) const {
    std::vector<std::string> queries;
    auto requests = server.Requests();
    // The server's list keeps growing during a test, so a loop passes the count it took beforehand
    // to see just its own requests.
    for (std::size_t i = from; i < requests.size(); ++i) queries.push_back(requests[i].Path + "?" + requests[i].RawQuery);
    return queries;
  }

  // A paged request for `path` on the backend, with the paging values in its query.
  static std::shared_ptr<PagingRequestController> Paged(std::string path) {
    // The callback reads RequestProperties when a request is built, so each send carries the
    // offset and limit of that moment.
    return std::make_shared<PagingRequestController>(
        [path](IRequestController& controller) { return path + "?" + UrlText::Query(controller.RequestProperties()); });
  }

  // The order of these members matters: backend is built from folders and server, so it must be
  // declared after them, and it is destroyed before them.
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl() + "/"};
};

std::vector<std::string> Ids(const Platform::Runtime::ObservableCollection<std::shared_ptr<StickerItemModel>>& list) {
  std::vector<std::string> ids;
  // An item without an id still yields an entry, so a missing id shows up in the comparison
  // instead of shortening the list.
  for (const auto& item : list) ids.push_back(item->ItemId.value_or(""));
  return ids;
}

std::vector<std::string> Ids(const Platform::Runtime::ObservableCollection<std::shared_ptr<Photo>>& list) {
  std::vector<std::string> ids;
  for (const auto& item : list) ids.push_back(item->id.value_or(""));
  return ids;
}

}  // namespace

TEST_F(OlderPagingModelsTest, StatesNotifyWhatTheyChangeAndShowThePlaceholderThatFits) {
  auto states = std::make_shared<ModelStates>();
  std::vector<std::string> changed;
  states->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });

  struct Step {
    std::function<void()> apply;
    std::vector<std::string> raised;
  };
  // The steps share one states object and run in order, so each expects what the earlier ones
  // left. ItemCount(0) raises nothing because the count is already 0. IsLoading and
  // LoadingVisibility are two views of one flag: after IsLoading(true), setting Visible changes
  // nothing, while Collapsed raises both names.
  for (const auto& step : std::vector<Step>{
           {[&] { states->ItemCount(0); }, {}},
           {[&] { states->ItemCount(3); },
            {"ItemCount", "ContentNoDataVisibility", "ContentErrorVisibility", "PagingErrorVisibility"}},
           {[&] { states->NetworkErrorVisibility(Visibility::Visible); },
            {"NetworkErrorVisibility", "ContentErrorVisibility", "PagingErrorVisibility"}},
           {[&] { states->IsLoading(true); }, {"IsLoading", "LoadingVisibility"}},
           {[&] { states->LoadingVisibility(Visibility::Visible); }, {}},
           {[&] { states->LoadingVisibility(Visibility::Collapsed); }, {"IsLoading", "LoadingVisibility"}},
           {[&] { states->PagingEnded(true); }, {"PagingEnded"}},
           {[&] { states->RefreshVisibility(Visibility::Visible); }, {"RefreshVisibility"}},
           {[&] { states->contentNoDataVisibilitydef(Visibility::Collapsed); },
            {"contentNoDataVisibilitydef", "ContentNoDataVisibility"}},
       }) {
    // Clearing first limits the comparison to this step. Names are compared in the order they were
    // raised, so reordering notifications fails the test too.
    changed.clear();
    step.apply();
    EXPECT_EQ(changed, step.raised);
  }

  // With 3 items and a network error, the error belongs to paging and not to the whole content.
  EXPECT_EQ(states->PagingErrorVisibility(), Visibility::Visible);
  EXPECT_EQ(states->ContentErrorVisibility(), Visibility::Collapsed);
  // Without items the paging error goes away, yet the content error stays hidden while the device
  // is connected. It appears once connectivity is None, with no setter called on states in
  // between.
  states->ItemCount(0);
  EXPECT_EQ(states->PagingErrorVisibility(), Visibility::Collapsed);
  EXPECT_EQ(states->ContentErrorVisibility(), Visibility::Collapsed);
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  EXPECT_EQ(states->ContentErrorVisibility(), Visibility::Visible);
  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  // The no-data placeholder shows here with a count of 0, no network error and
  // contentNoDataVisibilitydef set to Visible.
  states->NetworkErrorVisibility(Visibility::Collapsed);
  states->contentNoDataVisibilitydef(Visibility::Visible);
  EXPECT_EQ(states->ContentNoDataVisibility(), Visibility::Visible);
}

TEST_F(OlderPagingModelsTest, TheFirstPageIsFetchedByOffsetAndLaterOnesFromTheLink) {
  Answer("/list", R"({"status":"success","response":[{"id":"a"},{"id":"b"}],"metadata":{"next_page":")" +
                      server.BaseUrl() + R"(/next?page=2"}})");
  Answer("/next", R"({"status":"success","response":[{"id":"c"}]})");
  auto controller = Paged("/list");
  auto list = std::make_shared<DataModelLoader<StickerItemModel>>(controller);

  // The requested count of 5 does not shape the request: the limit stays at the page size of 30,
  // and the result reports the 2 items that arrived.
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 2u);
  ASSERT_TRUE(list->NextPageUrl().has_value());
  // The list hands the link on to the controller, which uses it as the address of the next
  // request.
  EXPECT_EQ(controller->OnGoingUrl(), list->NextPageUrl());
  EXPECT_EQ(list->Controller(), controller);
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 1u);
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{"a", "b", "c"}));
  // The offset moves by the page size, 0 to 30, and not by the 2 items received. It advances even
  // though the second request follows the link, whose query gets the limit but no offset.
  EXPECT_EQ(controller->OffsetValue(), 30);
  EXPECT_EQ(Queries(), (std::vector<std::string>{"/list?offset=0&limit=30", "/next?page=2&limit=30"}));
  // The second page brought no link, but it had an item, and that is enough to expect more.
  EXPECT_TRUE(list->HasMoreItems());
}

TEST_F(OlderPagingModelsTest, ALinkThatIsNoWebAddressLeavesThePagingToTheOffset) {
  for (const std::string link : {"next page please", "/list?offset=30", "file:///etc/passwd", ""}) {
    // Requests of earlier rounds stay recorded, so this count marks where the current link's
    // requests begin.
    auto sent = server.Requests().size();
    Answer("/list", R"({"status":"success","response":[{"id":"a"}],"metadata":{"next_page":")" + link + R"("}})");
    auto controller = Paged("/list");
    auto list = std::make_shared<DataModelLoader<StickerItemModel>>(controller);
    EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 1u) << link;
    EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 1u) << link;
    // A rejected link is stored neither in the list nor in the controller, so the second load asks
    // for offset 30, one page size further, although the first page held one item.
    EXPECT_FALSE(list->NextPageUrl().has_value()) << link;
    EXPECT_FALSE(controller->OnGoingUrl().has_value()) << link;
    EXPECT_EQ(Queries(sent), (std::vector<std::string>{"/list?offset=0&limit=30", "/list?offset=30&limit=30"})) << link;
  }
}

TEST_F(OlderPagingModelsTest, AnEndlessFeedKeepsItsMainCardAndGathersTheOthers) {
  Answer("/feed", R"({"status":"success","response":[{"id":"a"},{"id":"b"}],
                      "cards":[{"id":"main","item_click":"editor"},{"id":"h1"},{"id":"h2"}],
                      "metadata":{"next_page":")" + server.BaseUrl() + R"(/feed?page=2"}})");
  auto controller = Paged("/feed");
  auto feed = std::make_shared<InfiniteDataModelLoader<StickerItemModel, CardData>>(controller);
  // HeaderCards is an empty collection from the start, so it can be read before loading, whereas
  // MainCardInfo is null until a page brings cards.
  EXPECT_TRUE(feed->HeaderCards()->Empty());
  EXPECT_EQ(feed->MainCardInfo(), nullptr);

  // The first card of a page becomes the main card and the rest are headers: main is set apart, h1
  // and h2 are gathered.
  EXPECT_EQ(Await(feed->LoadMoreItemsAsync(5)).Count, 2u);
  ASSERT_NE(feed->MainCardInfo(), nullptr);
  EXPECT_EQ(feed->MainCardInfo()->id, "main");
  EXPECT_TRUE(feed->MainCardInfo()->IsFromEditorClicked());

  // The link leads back to /feed, so this answer serves page 2. Its first card main2 takes the
  // place of main, while h3 is appended to the headers already there.
  Answer("/feed", R"({"status":"success","response":[{"id":"c"}],"cards":[{"id":"main2"},{"id":"h3"}]})");
  EXPECT_EQ(Await(feed->LoadMoreItemsAsync(5)).Count, 1u);
  EXPECT_EQ(feed->MainCardInfo()->id, "main2");
  std::vector<std::string> headers;
  for (const auto& card : *feed->HeaderCards()) headers.push_back(card->id.value_or(""));
  EXPECT_EQ(headers, (std::vector<std::string>{"h1", "h2", "h3"}));
  EXPECT_EQ(Ids(*feed), (std::vector<std::string>{"a", "b", "c"}));

  // A page without cards leaves them; one without items ends the feed.
  Answer("/feed", R"({"status":"success","response":[]})");
  EXPECT_EQ(Await(feed->LoadMoreItemsAsync(5)).Count, 0u);
  EXPECT_EQ(feed->MainCardInfo()->id, "main2");
  EXPECT_EQ(feed->HeaderCards()->Count(), 3u);
  EXPECT_FALSE(feed->HasMoreItems());
  // The second page had no link, and the third request still goes to page=2: a page without a link
  // leaves the earlier one in use.
  EXPECT_EQ(Queries(), (std::vector<std::string>{"/feed?offset=0&limit=30", "/feed?page=2&limit=30", "/feed?page=2&limit=30"}));
}

TEST_F(OlderPagingModelsTest, AReplyWithoutItemsEndsThePaging) {
  // An empty response, a missing one and a body that cannot be parsed all end alike, with a count
  // of 0 and no exception. Each body gets a new list, since an ended one has no more items.
  for (const std::string body : {R"({"status":"success","response":[]})", R"({"status":"success"})", "not json"}) {
    Answer("/empty", body);
    auto list = std::make_shared<DataModelLoader<StickerItemModel>>(
        Paged("/empty"));
    EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 0u) << body;
    EXPECT_FALSE(list->HasMoreItems()) << body;
  }
}

TEST_F(OlderPagingModelsTest, ANetworkListShowsItsLoadingAndErrorStates) {
  // Replies wait for their gates, so the loads are surely still running where the test looks.
  Lumiva::Testing::Gate firstReply;
  Lumiva::Testing::Gate reloadReply;
  Answer("/items", R"({"status":"success","response":[{"id":"a"},{"id":"a"},{"id":"b"}]})", 200, &firstReply);
  auto controller = Paged("/items");
  auto list = std::make_shared<NetworkDataModel<Photo>>();
  // The controller and the callbacks are set before Initialize, because that call starts the first
  // load.
  list->Controller(controller);
  std::vector<std::string> calls;
  list->ItemsLoaded = [&] { calls.push_back("loaded"); };
  list->NetworkOccurred = [&] { calls.push_back("reply"); };
  list->NetworkErrorOccurred = [&] { calls.push_back("error"); };
  list->Initialize();
  EXPECT_TRUE(list->States()->IsLoading());
  firstReply.Open();
  // This joins the load that Initialize started instead of sending another request; the request
  // counts below rely on it. The gate has to be opened first, or the await would never finish.
  Await(list->LoadAsync());
  EXPECT_FALSE(list->States()->IsLoading());
  // Photos already in the list are not added again.
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list->States()->ItemCount(), 2);
  // Without a link, an offset controller pages while its replies have items.
  EXPECT_FALSE(list->States()->PagingEnded());
  EXPECT_TRUE(list->IsPaging());
  // A successful reply is announced before its items are reported as loaded.
  EXPECT_EQ(calls, (std::vector<std::string>{"reply", "loaded"}));

  Answer("/items", "server down", 503);
  calls.clear();
  Await(list->LoadNextPageAsync());
  // The offset moves to 30 before the page is fetched, and the 503 does not move it back.
  EXPECT_EQ(controller->OffsetValue(), 30);
  // A failed load reports just the error, neither the reply nor loaded items. Since the list still
  // holds a and b, the error shows as a paging error.
  EXPECT_EQ(calls, std::vector<std::string>{"error"});
  EXPECT_EQ(list->States()->NetworkErrorVisibility(), Visibility::Visible);
  EXPECT_EQ(list->States()->RefreshVisibility(), Visibility::Visible);
  EXPECT_EQ(list->States()->PagingErrorVisibility(), Visibility::Visible);
  EXPECT_FALSE(list->States()->IsLoading());

  // A shown error on a connected device reloads.
  Answer("/items", "server down", 503, &reloadReply);
  EXPECT_TRUE(list->ReloadCommand()->CanExecute({}));
  list->ReloadCommand()->Execute({});
  EXPECT_TRUE(list->States()->IsLoading());
  reloadReply.Open();
  Await(list->LoadAsync());
  // Three requests so far: the first load, the failed next page and the reload.
  EXPECT_EQ(server.CountRequests("/items"), 3u);

  Answer("/items", R"({"status":"success","response":[{"id":"c"}]})");
  // Refreshing starts over: the offset returns to 0, the reply's c replaces a and b, and the error
  // display is cleared.
  Await(list->RefreshAsync());
  EXPECT_EQ(controller->OffsetValue(), 0);
  EXPECT_EQ(Ids(*list), std::vector<std::string>{"c"});
  EXPECT_EQ(list->States()->NetworkErrorVisibility(), Visibility::Collapsed);

  // The error reported last is still remembered; without a connection nothing reloads.
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  list->ReloadCommand()->Execute({});
  EXPECT_FALSE(list->States()->IsLoading());
  // Still the three earlier requests plus the refresh, so the command sent nothing.
  EXPECT_EQ(server.CountRequests("/items"), 4u);
}

// The network lists find the thread that owns them one way: with none, a load fails at once and
// takes no page, so a later load on a dispatcher starts from the first.
TEST(NetworkListsWithoutDispatcherTest, ALoadFailsAsAnInvalidOperationAndChangesNothing) {
  auto source = std::make_shared<Platform::Runtime::ObservableCollection<int>>(std::vector<int>{1, 2, 3});
  auto local = std::make_shared<IncrementalLoadingLocalCollection<int>>(source, 2);
  auto paged = std::make_shared<DataModelLoader<StickerItemModel>>(
      std::make_shared<PagingRequestController>([](IRequestController&) { return std::string("/list"); }));
  // Both tasks come back already faulted, so the failure can be checked without anything to run
  // them. This loop must stay ahead of the dispatcher's creation below.
  for (auto load : {local->LoadMoreItemsAsync(1), paged->LoadMoreItemsAsync(1)}) {
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Wait(), Platform::Runtime::InvalidOperationException);
  }
  EXPECT_EQ(local->Count(), 0u);
  EXPECT_EQ(paged->Count(), 0u);
  // The loader's own Controller() is filled once a load goes ahead, so null shows that it stopped
  // before that.
  EXPECT_EQ(paged->Controller(), nullptr) << "nothing was sent";

  auto dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread(
      std::make_shared<Platform::Threading::ManualClock>());
  auto load = local->LoadMoreItemsAsync(1);
  // The load needs this thread to process its work, so the dispatcher runs until the task is done.
  // One item was asked for, but a whole page of 2 arrives, beginning with the first item, as the
  // failed load used up no page.
  dispatcher->RunUntil(load);
  EXPECT_EQ(load.Result().Count, 2u);
  EXPECT_EQ(local->Items(), (std::vector<int>{1, 2}));
  dispatcher->Shutdown();
}
