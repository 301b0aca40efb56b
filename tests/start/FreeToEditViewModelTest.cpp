/*
 * Drives the free-to-edit photo list against two fake stock sources on a local server and checks
 * how their pages are merged. Serve queues pages for a path, PageBody writes them as JSON in the
 * shape of the source, and Shown reduces the merged list to short ids such as "u0" and "d0", so
 * order and origin can be read off directly. Tests that depend on timing hold a reply back with
 * the gate and run the dispatcher until the wanted state is reached. The network state is
 * overridden for each test and restored afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "network/records/DepositPhotoContent.h"
#include "network/records/UnsplashPhotoContent.h"
#include "platform/net/NetworkInformation.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "tests/network/NetworkTesting.h"
#include "tests/shell/ConfirmationPopupDriver.h"
#include "tests/support/AppFolders.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::Testing::RecordedRequest;
using Lumiva::ViewModels::FreeToEditViewModel;
using Platform::Net::NetworkConnectivityLevel;
using Platform::Net::NetworkInformation;

namespace {

constexpr const char* kUnsplashPath = "/photos/unsplash/search";
constexpr const char* kDepositPath = "/photos/mixed/freetoedit/search.json";

// Items of one stock source: "u3" is the fourth photo of the first source, "d3" of the second.
struct StockPage {
  // The first letter also picks the JSON shape in PageBody: "u" gives the first source's fields,
  // other letters the second's.
  std::string prefix;
  // Numbering starts here, so from 30 with count 30 yields ids 30 to 59, and a second page
  // continues the first.
  int from = 0;
  int count = 0;
  bool more = false;
};

class FreeToEditViewModelTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
    model = std::make_shared<FreeToEditViewModel>(
        std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  }
  void TearDown() override {
    // Opened first so that a server handler still waiting, for instance after a failed assertion,
    // can return before the server is destroyed.
    gate.Open();
    // The model goes before the dispatcher runs, so that anything its release leaves queued is
    // worked off while the fixture still stands.
    model.reset();
    dispatcher->RunUntilIdle();
    NetworkInformation::SetOverride(std::nullopt);
    NetworkTest::TearDown();
  }

  static std::string PageBody(const StockPage& page, const std::string& nextLink) {
    std::string items;
    for (int i = page.from; i < page.from + page.count; ++i) {
      const std::string id = page.prefix + std::to_string(i);
      if (!items.empty()) items += ",";
      if (page.prefix[0] == 'u')
        items += R"({"original_url":"http://photos.test/)" + id + R"(.jpg","preview_url":"http://photos.test/)" + id +
                 R"(-s.jpg","user":{"name":"N","web_url":"http://people.test/n"}})";
      else
        items += R"({"type":"photo","url":"http://photos.test/)" + id + R"(.jpg","data_url":"http://data.test/x"})";
    }
    // The link must be a quoted string, while the end of the list is a bare JSON null; quoting
    // both would turn the end into a link named "null".
    const std::string next = page.more ? "\"" + nextLink + "\"" : "null";
    return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":)" + next + "}}";
  }

  // Answers the source at `path` with `pages`, one per request in turn; later requests get empty
  // pages. The next-page link leads back to the same path.
  void Serve(const std::string& path, std::vector<StockPage> pages) {
    // The counter is shared because the handler outlives this call and has to remember its place
    // between requests. Serving a path again starts a new counter at zero.
    auto served = std::make_shared<std::size_t>(0);
    const std::string next = server.BaseUrl() + path + "?next=1";
    server.Handle("GET", path, [pages, served, next](const RecordedRequest&, httplib::Response& reply) {
      // With a count of 0 the prefix "x" never reaches the JSON, so a request past the end gets an
      // empty list and no next link.
      StockPage page = *served < pages.size() ? pages[*served] : StockPage{"x", 0, 0, false};
      ++*served;
      reply.set_content(PageBody(page, next), "application/json");
    });
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (const auto& photo : *model->Collection()) {
      std::string url = photo->PhotoUrl().value_or("");
      ids.push_back(url.substr(url.rfind('/') + 1, url.find(".jpg") - url.rfind('/') - 1));
    }
    return ids;
  }

  std::vector<RecordedRequest> RequestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const auto& request : server.Requests())
      if (request.Path == path) found.push_back(request);
    return found;
  }


  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  // Declared after folders and server because its initializer reads both, and members are
  // initialized in order of declaration.
  Lumiva::Testing::BackendAt backend{folders.Local(), server.BaseUrl() + "/"};
  Lumiva::Testing::ConfirmationPopupDriver popup;
  Lumiva::Testing::Gate gate;
  std::shared_ptr<FreeToEditViewModel> model;
};

}  // namespace

// The search text wins over the filter, and the filter stands in when the text is empty. With
// neither, the first source is asked for "photos" while the second gets no q at all. A missing
// filter and an empty one behave alike.
TEST_F(FreeToEditViewModelTest, EachSourceIsAskedWithItsPropertiesInOrderAndTheQueryFallbacks) {
  struct Case {
    const char* text;
    std::optional<std::string> filter;
    std::string unsplashQ;
    std::optional<std::string> depositQ;
  };
  const Case cases[] = {
      {"", std::nullopt, "photos", std::nullopt},
      {"", std::string(), "photos", std::nullopt},
      {"", std::string("origfte,person,people"), "origfte,person,people", std::string("origfte,person,people")},
      {"cats", std::string("origfte,person,people"), "cats", std::string("cats")},
  };
  Serve(kUnsplashPath, {});
  Serve(kDepositPath, {});
  for (const auto& c : cases) {
    model->Filter(c.filter);
    const auto before = server.Requests().size();
    Await(model->Search(c.text));
    // One request for each source and no more. The assertion also guards the back() calls below,
    // which need at least one recorded request.
    ASSERT_EQ(server.Requests().size(), before + 2) << c.text;

    const auto unsplash = RequestsTo(kUnsplashPath).back();
    EXPECT_EQ(unsplash.QueryKeys(), (std::vector<std::string>{"page", "q", "offset", "limit"}));
    EXPECT_EQ(unsplash.Field("page"), "1");
    EXPECT_EQ(unsplash.Field("q"), c.unsplashQ);
    EXPECT_EQ(unsplash.Field("limit"), "30");
    EXPECT_EQ(unsplash.Field("offset"), "0");

    const auto deposit = RequestsTo(kDepositPath).back();
    std::vector<std::string> keys{"image_offset", "shop_offset", "repeat_value", "shuffle_factor"};
    // The key is expected between the source's own properties and the paging pair, so it has to be
    // added before offset and limit.
    if (c.depositQ) keys.push_back("q");
    keys.insert(keys.end(), {"offset", "limit"});
    EXPECT_EQ(deposit.QueryKeys(), keys) << c.text;
    EXPECT_EQ(deposit.Field("q"), c.depositQ);
    EXPECT_EQ(deposit.Field("repeat_value"), "3");
    // A missing field falls back to 0 and fails the lower bound below, where stoi on an empty
    // string would throw.
    const int shuffle = std::stoi(deposit.Field("shuffle_factor").value_or("0"));
    EXPECT_GE(shuffle, 300);
    EXPECT_LE(shuffle, 319);
  }
}

// Photos alternate, starting with the first source, for as long as both have some. When one source
// is empty, the other's photos follow in their own order, and the total is the plain sum: 30 + 10
// = 40.
TEST_F(FreeToEditViewModelTest, FirstPagesMergeToTheRulingsFigures) {
  struct Case {
    const char* name;
    StockPage unsplash, deposit;
    std::vector<std::string> firstShown;
    std::size_t count;
  };
  const Case cases[] = {
      {"30 + 30", {"u", 0, 30, true}, {"d", 0, 30, true}, {"u0", "d0", "u1", "d1"}, 60},
      {"30 + a final 10", {"u", 0, 30, true}, {"d", 0, 10, false}, {"u0", "d0", "u1", "d1"}, 40},
      {"empty + 30", {"u", 0, 0, false}, {"d", 0, 30, true}, {"d0", "d1", "d2", "d3"}, 30},
  };
  for (const auto& c : cases) {
    // Each case needs a new model, since one that has completed its first load would not ask
    // again.
    model = std::make_shared<FreeToEditViewModel>(
        std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
    Serve(kUnsplashPath, {c.unsplash});
    Serve(kDepositPath, {c.deposit});
    Await(model->InitFreeToEditIfNeeded());
    const auto shown = Shown();
    // An assertion rather than an expectation, because the next line reads four elements and must
    // not run on a shorter list.
    ASSERT_EQ(shown.size(), c.count) << c.name;
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4), c.firstShown) << c.name;
    EXPECT_FALSE(model->IsLoading()) << c.name;
  }
}

TEST_F(FreeToEditViewModelTest, MoreItemsAppendTheNextPagesOfBothSourcesInAlternation) {
  Serve(kUnsplashPath, {{"u", 0, 30, true}, {"u", 30, 30, true}});
  Serve(kDepositPath, {{"d", 0, 30, true}, {"d", 30, 30, true}});
  Await(model->InitFreeToEditIfNeeded());
  auto list = model->Collection();
  Await(model->LoadMoreItems());
  EXPECT_EQ(model->Collection(), list) << "more items extend the same list";
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 120u);
  // With strict alternation photo n of the first source sits at 2n and its partner at 2n + 1.
  // Positions 58 to 61 therefore straddle the seam between the pages: u29, d29, u30, d30.
  EXPECT_EQ(std::vector<std::string>(shown.begin() + 58, shown.begin() + 62),
            (std::vector<std::string>{"u29", "d29", "u30", "d30"}));
  EXPECT_EQ(shown.back(), "d59");
  EXPECT_EQ(model->UnsplashPhotoCollection()->Count(), 60u);
}

// The second call is made before the first is awaited and the third after both have ended, which
// covers joining a running load as well as skipping a finished one. Two requests in total means
// one for each source.
TEST_F(FreeToEditViewModelTest, TheFirstLoadHappensOnceAndCallsWhileItRunsShareIt) {
  Serve(kUnsplashPath, {{"u", 0, 2, true}});
  Serve(kDepositPath, {{"d", 0, 2, true}});
  auto first = model->InitFreeToEditIfNeeded();
  auto second = model->InitFreeToEditIfNeeded();
  Await(first);
  Await(second);
  Await(model->InitFreeToEditIfNeeded());
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"u0", "d0", "u1", "d1"}));
}

TEST_F(FreeToEditViewModelTest, AnOfflineFirstLoadLetsTheNextCallLoad) {
  Serve(kUnsplashPath, {{"u", 0, 1, false}});
  Serve(kDepositPath, {{"d", 0, 1, false}});
  popup.AnswerAlways(std::nullopt);
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  Await(model->InitFreeToEditIfNeeded());
  EXPECT_EQ(popup.Shown().size(), 1u) << "one no-network message for both sources";
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(model->IsLoading());

  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  // The offline attempt must not count as the first load, or this call would return without
  // sending anything.
  Await(model->InitFreeToEditIfNeeded());
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"u0", "d0"}));
}

TEST_F(FreeToEditViewModelTest, IsLoadingLastsUntilBothSourcesEndAndEndsAfterAFailure) {
  Serve(kUnsplashPath, {{"u", 0, 3, false}});
  server.Handle("GET", kDepositPath, [this](const RecordedRequest&, httplib::Response& reply) {
    // Keeps the second source unanswered until the test has seen the first one finish.
    gate.Wait();
    reply.status = 500;
    reply.set_content(R"({"status":"error"})", "application/json");
  });
  auto load = model->InitFreeToEditIfNeeded();
  // The collection is tested for null before it is counted, because the condition may run before
  // the first source has delivered.
  dispatcher->RunUntil([&] { return model->UnsplashPhotoCollection() && model->UnsplashPhotoCollection()->Count() == 3; });
  EXPECT_TRUE(model->IsLoading()) << "the second source still runs";
  gate.Open();
  Await(load);
  EXPECT_FALSE(model->IsLoading());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"u0", "u1", "u2"})) << "a source that gave nothing holds none back";

  // A failed first load is not a load: the next call asks again.
  Await(model->InitFreeToEditIfNeeded());
  // The gate is still open, so the repeated request is answered at once. The count of 2 shows that
  // the failure left the load open for another try.
  EXPECT_EQ(RequestsTo(kDepositPath).size(), 2u);
}

TEST_F(FreeToEditViewModelTest, OfTwoOverlappingSearchesOnlyTheSecondsItemsShowOnceEach) {
  server.Handle("GET", kUnsplashPath, [this](const RecordedRequest& request, httplib::Response& reply) {
    // The letters after "u" and "d" tell the two searches apart in the result, while the first
    // letter still selects the right JSON shape.
    const bool old = request.Field("q") == "old";
    if (old) gate.Wait();
    reply.set_content(PageBody({old ? "uo" : "un", 0, 2, false}, ""), "application/json");
  });
  server.Handle("GET", kDepositPath, [](const RecordedRequest& request, httplib::Response& reply) {
    const bool old = request.Field("q") == "old";
    reply.set_content(PageBody({old ? "do" : "dn", 0, 2, false}, ""), "application/json");
  });
  auto older = model->Search("old");
  // Both old requests must have reached the server before the new search begins; otherwise the
  // older search might not be under way when it is overtaken.
  dispatcher->RunUntil([&] { return RequestsTo(kUnsplashPath).size() == 1 && RequestsTo(kDepositPath).size() == 1; });
  auto newer = model->Search("new");
  Await(newer);
  // The old reply is released after the newer search has finished, so it arrives last and would
  // show up in the list if late results were accepted.
  gate.Open();
  Await(older);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"un0", "dn0", "un1", "dn1"}));
}

// Assigning the same photo twice raises the event twice, so picking it again is reported again.
// Assigning null raises nothing, which is why three assignments leave two addresses.
TEST_F(FreeToEditViewModelTest, EveryAssignmentOfAPhotoRaisesPhotoSelected) {
  std::vector<std::optional<std::string>> urls;
  model->PhotoSelected().add([&](std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs> args) {
    urls.push_back(args->Url);
  });
  auto photo = std::make_shared<LumivaPro::Network::DepositPhotoContent>();
  photo->Type = "photo";
  photo->Url = "http://photos.test/a.jpg";
  model->SelectedItem(photo);
  model->SelectedItem(photo);
  model->SelectedItem(nullptr);
  EXPECT_EQ(urls, (std::vector<std::optional<std::string>>{"http://photos.test/a.jpg", "http://photos.test/a.jpg"}));
  EXPECT_EQ(model->SelectedItem(), nullptr);
}

TEST_F(FreeToEditViewModelTest, ResetClearsTheSearchText) {
  model->TextSearchBox("cats");
  model->Reset();
  EXPECT_EQ(model->TextSearchBox(), "");
}
