/*
 * Runs the paged list against a local HTTP server and checks what it requests, appends, reports
 * and raises. A test scripts replies with Answer and Page, builds a controller with Paged and
 * wraps it with Watched, which writes busy callbacks and collection changes into one event list.
 * Note compares the calling thread with the one that built the fixture, so an event raised
 * elsewhere also lands in a second list, which tests expect to stay empty. The server, the
 * connectivity override and the event lists are shared within a test, so replies and overrides
 * must be in place before the load starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTesting.h"
#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "network/paging/PagingRequestController.h"
#include "network/records/StickerItemModel.h"
#include "network/requests/UrlText.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/INotifyCollectionChanged.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpServer.h"

using namespace LumivaPro::Network;
using LumivaPro::Catalogues::IncrementalLoadingCollectionV2;
using Lumiva::Testing::RecordedRequest;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;

namespace {

using List = IncrementalLoadingCollectionV2<StickerItemModel>;

class IncrementalLoadingCollectionV2Test : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // Forcing a connected state keeps the results independent of the machine's own network; the
    // offline test replaces this value.
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  }
  void TearDown() override {
    // The override is set through a static call and would outlast this fixture, so it is cleared
    // here.
    NetworkInformation::SetOverride(std::nullopt);
    NetworkTest::TearDown();
  }

  // The body is captured by copy because the handler answers later, when the caller's string may
  // already be gone.
  void Answer(const std::string& path, std::string body) {
    server.Handle("GET", path, [body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = 200;
      reply.set_content(body, "application/json");
    });
  }

  // A page of `ids` whose next-page link is `next` (a JSON value).
  static std::string Page(const std::vector<std::string>& ids, const std::string& next) {
    std::string items;
    // The comma depends on items already holding text, so the first id gets none: "a" and "b" give
    // {"id":"a"},{"id":"b"}, and no ids leave an empty array.
    for (const auto& id : ids) items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + id + "\"}";
    // The next value is pasted in as it stands, so the caller must pass complete JSON: a quoted
    // string from Link, or a bare null.
    return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":)" + next + "}}";
  }

  std::string Link(const std::string& pathAndQuery) const { return "\"" + server.BaseUrl() + pathAndQuery + "\""; }

  std::vector<std::string> Queries() const {
    std::vector<std::string> queries;
    for (const auto& request : server.Requests()) queries.push_back(request.Path + "?" + request.RawQuery);
    return queries;
  }

  // The lambda reads the request properties when the controller calls it, so the offset and limit
  // in the URL are those of that moment. It owns a copy of the path because it outlives this
  // function.
  static std::shared_ptr<PagingRequestController> Paged(std::string path) {
    return std::make_shared<PagingRequestController>(
        [path](IRequestController& controller) { return path + "?" + UrlText::Query(controller.RequestProperties()); });
  }

  // A list whose busy indicator and item additions are recorded with the thread they ran on.
  std::shared_ptr<List> Watched(std::shared_ptr<PagingRequestController> controller) {
    auto list = std::make_shared<List>(std::move(controller));
    // These callbacks capture the fixture, so the list must not raise them after the test has
    // ended.
    list->StartLoading = [this] { Note("start"); };
    list->EndLoading = [this] { Note("end"); };
    list->CollectionChanged().add([this](const auto&, const Platform::Runtime::NotifyCollectionChangedEventArgs& args) {
      Note(args.Action() == Platform::Runtime::NotifyCollectionChangedAction::Add ? "add" : "other");
    });
    return list;
  }

  void Note(const std::string& what) {
    events.push_back(what);
    if (std::this_thread::get_id() != uiThread) offThread.push_back(what);
  }

  static std::vector<std::string> Ids(const List& list) {
    std::vector<std::string> ids;
    // An item without an id still takes a place in the result, so positions and counts stay
    // comparable.
    for (const auto& item : list) ids.push_back(item->ItemId.value_or(""));
    return ids;
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  // Initialised from the folders and the server, so both must stay declared above it.
  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl() + "/"};
  std::thread::id uiThread = std::this_thread::get_id();
  std::vector<std::string> events;
  std::vector<std::string> offThread;
};

}  // namespace

TEST_F(IncrementalLoadingCollectionV2Test, PagesGoByOffsetFirstThenByTheRepliesLinks) {
  Answer("/list", Page({"a", "b"}, Link("/second?page=2")));
  Answer("/second", Page({"c"}, Link("/third?page=3")));
  Answer("/third", Page({"d"}, "null"));
  auto controller = Paged("/list");
  auto list = Watched(controller);
  // Before any request the list already claims more items, and building it has sent nothing.
  EXPECT_TRUE(list->HasMoreItems());
  EXPECT_TRUE(server.Requests().empty());

  std::vector<int> offsets;
  // Five items are asked for each time, yet the count returned is the size of the page that
  // arrived: 2, 1, 1.
  for (std::uint32_t expected : {2u, 1u, 1u}) {
    EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, expected);
    offsets.push_back(controller->OffsetValue());
  }
  // The counter moves by the limit of 30 and not by the items received: it is still 0 after the
  // first load, then 30, then 60, although the pages held two, one and one items.
  EXPECT_EQ(offsets, (std::vector<int>{0, 30, 60}));
  // Just the first URL is built from the offset. Later ones come from the previous reply's link,
  // with the limit added to the link's own query.
  EXPECT_EQ(Queries(), (std::vector<std::string>{"/list?offset=0&limit=30", "/second?page=2&limit=30",
                                                 "/third?page=3&limit=30"}));
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FALSE(list->HasMoreItems());
  // Additions are raised item by item between start and end, so the first page of two gives two
  // "add" events.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "add", "add", "end", "start", "add", "end", "start", "add", "end"}));
  EXPECT_TRUE(offThread.empty());
}

TEST_F(IncrementalLoadingCollectionV2Test, AnyCountFetchesOnePage) {
  Answer("/list", Page({"a", "b", "c"}, Link("/list?more")));
  for (std::uint32_t count : {1u, 100u}) {
    // Both rounds use the same server, so requests are counted from this mark and not from zero.
    auto sent = server.Requests().size();
    auto list = Watched(Paged("/list"));
    EXPECT_EQ(Await(list->LoadMoreItemsAsync(count)).Count, 3u) << count;
    // Turns log records into failures, so that the output shows the reason when a load goes wrong.
    for (const auto& record : log->records) ADD_FAILURE() << record;
    EXPECT_EQ(server.Requests().size(), sent + 1) << count;
    EXPECT_TRUE(list->HasMoreItems()) << count;
  }
}

TEST_F(IncrementalLoadingCollectionV2Test, AnUnreadableReplyEndsThePaging) {
  Answer("/list", "this is no JSON");
  auto list = Watched(Paged("/list"));
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 0u);
  // The parse failure does not reach the caller: the load completes with a count of zero and the
  // paging is over.
  EXPECT_FALSE(list->HasMoreItems());
  EXPECT_EQ(list->Count(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(offThread.empty());
}

TEST_F(IncrementalLoadingCollectionV2Test, AnEmptyPageEndsTheLoadingToo) {
  Answer("/list", Page({}, "null"));
  auto list = Watched(Paged("/list"));
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 0u);
  EXPECT_FALSE(list->HasMoreItems());
  // With nothing to add, the start and end callbacks still come as a pair, so a busy indicator is
  // not left on.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(offThread.empty());
}

TEST_F(IncrementalLoadingCollectionV2Test, OfflineNothingIsSentAndMoreMayBeAskedFor) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  auto list = Watched(Paged("/list"));
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 0u);
  EXPECT_TRUE(server.Requests().empty());
  // Unlike an unreadable reply, being offline keeps the list open, so a later call can try again.
  EXPECT_TRUE(list->HasMoreItems());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(offThread.empty());
}

TEST_F(IncrementalLoadingCollectionV2Test, ADroppedConnectionFailsTheLoadWithNothingAppended) {
  // Announces more body than it sends, then closes.
  Lumiva::Testing::RawHttpServer dropping([](const Lumiva::Testing::RawExchange&) {
    // The header promises 500 bytes but 10 follow, so the failure comes from the transport and not
    // from parsing the JSON.
    return std::string("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n"
                       "Connection: close\r\n\r\n{\"status\":");
  });
  auto controller = Paged("/list");
  // Presetting the URL sends the first request to the dropping server and not to the backend the
  // fixture configured.
  controller->OnGoingUrl(Platform::Net::Uri(dropping.BaseUrl() + "/list"));
  auto list = Watched(controller);
  auto load = list->LoadMoreItemsAsync(5);
  // Runs the dispatcher until the task is done without taking its result, so the fault can be read
  // from the task itself.
  dispatcher->RunUntil(load);
  EXPECT_TRUE(load.IsFaulted());
  EXPECT_NE(load.Exception(), nullptr);
  EXPECT_EQ(list->Count(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(offThread.empty());
}

TEST_F(IncrementalLoadingCollectionV2Test, PagesFetchedDirectlyAdvanceTheSameCounterWithoutAppending) {
  Answer("/list", Page({"a"}, Link("/list?page=2")));
  auto controller = Paged("/list");
  auto list = Watched(controller);
  // This fetch counts as the first page although it appends nothing, so the load after it is the
  // second page and leaves the offset at 30.
  auto page = Await(list->GetPagedItems());
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->size(), 1u);
  EXPECT_EQ(list->Count(), 0u);
  EXPECT_EQ(Await(list->LoadMoreItemsAsync(5)).Count, 1u);
  EXPECT_EQ(controller->OffsetValue(), 30);
}

// Uses no fixture, so no dispatcher is set up. The task is already faulted when the call returns,
// and the busy callback has not run.
TEST(IncrementalLoadingCollectionV2WithoutDispatcherTest, ALoadFailsAsAnInvalidOperation) {
  auto list = std::make_shared<List>(std::make_shared<PagingRequestController>(
      [](IRequestController&) { return std::string("/list"); }));
  bool started = false;
  list->StartLoading = [&] { started = true; };
  auto load = list->LoadMoreItemsAsync(1);
  ASSERT_TRUE(load.IsFaulted());
  EXPECT_THROW(load.Wait(), Platform::Runtime::InvalidOperationException);
  EXPECT_FALSE(started);
}
