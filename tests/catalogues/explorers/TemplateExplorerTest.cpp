/*
 * Checks paging, searching and clicking in the template explorer against a local HTTP server that
 * makes up its pages from the offset asked for. GetTemplateItems or SearchTemplate starts a new
 * list and LoadMoreItems adds the next page to it, so tests compare both the ids in Templates and
 * the queries the server recorded. Where calls overlap, a Gate holds one reply back so that the
 * order of events is fixed. The click tests need no pages; they watch the NavigateToEditor event
 * and the records in groups.
 */
#include "catalogues/explorers/TemplateExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceContext.h"
#include "platform/net/NetworkInformation.h"
#include "tests/shell/ConfirmationPopupDriver.h"
#include "tests/support/Gate.h"

using Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel;
using LumivaPro::Network::Template;

namespace {

constexpr const char kAllSizesPath[] = "/templates/ratios/all_sizes";
constexpr const char kCatPath[] = "/templates/tags/cat";

// A page of templates "<prefix>0" … for the offset the request asks, with no next-page link.
void AnswerPages(Lumiva::Testing::HttpTestServer& server, const std::string& path, const std::string& prefix,
                 Lumiva::Testing::Gate* held = nullptr, int heldOffset = -1) {
  // The prefix is copied into the handler, but the gate is kept as a bare pointer, so it must
  // outlive the requests to this path.
  server.Handle("GET", path, [prefix, held, heldOffset](const Lumiva::Testing::RecordedRequest& request,
                                                        httplib::Response& reply) {
    const int offset = std::stoi(request.Field("offset").value_or("0"));
    // The default offset of -1 matches no page, and without a gate nothing waits.
    if (held && offset == heldOffset) held->Wait();
    std::string items;
    // Two items come back although thirty are asked for: offset 30 gives ids 30 and 31. The tests
    // still expect a request for the next page, so neither a short page nor a null next_page ends
    // the paging.
    for (int k = 0; k < 2; ++k) {
      items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + prefix + std::to_string(offset + k) +
               R"(","preview_url":"http://p/x.png","width":10,"height":20})";
    }
    reply.set_content(R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})",
                      "application/json");
  });
}

class TemplateExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    AnswerPages(server, kAllSizesPath, "all");
    AnswerPages(server, kCatPath, "cat");
    explorer = std::make_shared<TemplateExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }

  static std::vector<std::string> Ids(const TemplateExplorerViewModel::TemplateList& list) {
    std::vector<std::string> ids;
    for (const auto& item : list->Items()) ids.push_back(item->Id.value_or("?"));
    return ids;
  }

  std::shared_ptr<TemplateExplorerViewModel> explorer;
};

}  // namespace

TEST_F(TemplateExplorerTest, EachListingStartsAtOffsetZeroAndPagesOnByThirty) {
  struct Case {
    const char* name;
    std::string search;  // none: all sizes
    const char* path;
    std::vector<std::string> queries;
    const char* firstId;
  };
  const Case cases[] = {
      {"all sizes", "", kAllSizesPath, {"offset=0&limit=30", "offset=30&limit=30"}, "all0"},
      {"blank search lists all", "   ", kAllSizesPath, {"offset=0&limit=30", "offset=30&limit=30"}, "all0"},
      // The tag goes into the path; the paging value replaces the fixed "offset" in its place.
      {"tag search", "cat", kCatPath,
       {"market=microsoft_store&offset=0&shuffleFactor=290&limit=30",
        "market=microsoft_store&offset=30&shuffleFactor=290&limit=30"},
       "cat0"},
  };
  // One explorer runs through all the cases, so they also show that a new listing goes back to
  // offset 0 after the last one paged on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = QueriesTo(c.path).size();
    if (c.search.empty()) {
      Await(explorer->GetTemplateItems());
    } else {
      Await(explorer->SearchTemplate(c.search));
    }
    Await(explorer->LoadMoreItems());
    auto queries = QueriesTo(c.path);
    // The first two cases share a path. In the second, before is 2 and four queries are recorded,
    // so dropping two leaves its own.
    queries.erase(queries.begin(), queries.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(queries, c.queries);
    ASSERT_EQ(explorer->Templates()->Count(), 4u);
    EXPECT_EQ(explorer->Templates()->Items()[0]->Id, c.firstId);
  }
}

TEST_F(TemplateExplorerTest, ASearchTextThatClimbsOutStaysOneSegmentOfThePath) {
  Answer("/templates/tags/../x", "{}");
  Await(explorer->SearchTemplate("../x"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Had the dots been resolved on the way, the path would read /templates/x. The empty reply is
  // enough, since only the request is looked at.
  EXPECT_EQ(requests[0].Path, "/templates/tags/../x");
  EXPECT_EQ(requests[0].RawQuery, "market=microsoft_store&offset=0&shuffleFactor=290&limit=30");
}

TEST_F(TemplateExplorerTest, ASearchReplacingTheListGetsNoneOfTheOldListsPagesEvenOneInFlight) {
  Lumiva::Testing::Gate held;
  // Takes the place of the handler from SetUp for this path; only the page at offset 30 waits.
  AnswerPages(server, kAllSizesPath, "all", &held, 30);
  Await(explorer->GetTemplateItems());
  auto old = explorer->Templates();
  auto inFlight = explorer->LoadMoreItems();
  // The second request must have reached the server before the search starts, or no page would be
  // in flight when the list is replaced.
  dispatcher->RunUntil([&] { return server.CountRequests(kAllSizesPath) == 2; });
  Await(explorer->SearchTemplate("cat"));
  // Opened only after the search has finished, so the late reply meets a list that has already
  // been replaced.
  held.Open();
  Await(inFlight);
  EXPECT_EQ(Ids(explorer->Templates()), (std::vector<std::string>{"cat0", "cat1"}));
  // The page in flight went to the list it was fetched for.
  EXPECT_EQ(Ids(old), (std::vector<std::string>{"all0", "all1", "all30", "all31"}));
}

TEST_F(TemplateExplorerTest, TwoLoadsStartedTogetherFetchPagesTwoAndThreeOnceEachInOrder) {
  Lumiva::Testing::Gate held;
  // The second page is held back so that the third would overtake it if fetches overlapped.
  AnswerPages(server, kAllSizesPath, "all", &held, 30);
  Await(explorer->GetTemplateItems());
  auto second = explorer->LoadMoreItems();
  // Started while the second page is still pending, yet it has to ask for offset 60 and not 30
  // again, so its offset can be settled only once the page before it is in.
  auto third = explorer->LoadMoreItems();
  dispatcher->RunUntil([&] { return server.CountRequests(kAllSizesPath) == 2; });
  held.Open();
  Await(second);
  Await(third);
  EXPECT_EQ(QueriesTo(kAllSizesPath),
            (std::vector<std::string>{"offset=0&limit=30", "offset=30&limit=30", "offset=60&limit=30"}));
  EXPECT_EQ(Ids(explorer->Templates()), (std::vector<std::string>{"all0", "all1", "all30", "all31", "all60", "all61"}));
}

TEST_F(TemplateExplorerTest, AFailedFetchReachesTheCallerAndKeepsTheList) {
  Await(explorer->GetTemplateItems());
  // An error reply appends nothing.
  Answer(kAllSizesPath, R"({"status":"error","message":"no"})", 500);
  // The error reply ends as an ordinary completion; only the failed connection further down
  // throws.
  Await(explorer->LoadMoreItems());
  EXPECT_EQ(Ids(explorer->Templates()), (std::vector<std::string>{"all0", "all1"}));
  // Nothing listens on port 1: the request itself fails. (The configuration goes with it.)
  Lumiva::Testing::BackendAt nowhere(folders.Local(), "http://127.0.0.1:1/");
  EXPECT_ANY_THROW(Await(explorer->LoadMoreItems()));
  EXPECT_EQ(Ids(explorer->Templates()), (std::vector<std::string>{"all0", "all1"}));
}

TEST_F(TemplateExplorerTest, OfflineAFetchAppendsNothingAndDoesNotFail) {
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::None);
  // The person closes the no-network notice.
  Lumiva::Testing::ConfirmationPopupDriver popup;
  popup.AnswerAlways(true);
  Await(explorer->GetTemplateItems());
  Await(explorer->LoadMoreItems());
  // The list exists but is empty here, while the base load alone leaves it null.
  EXPECT_EQ(explorer->Templates()->Count(), 0u);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TemplateExplorerTest, TheBaseLoadFetchesNothing) {
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->Templates(), nullptr);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TemplateExplorerTest, OnTheStartScreenAClickNavigatesOnceAndHandsNothing) {
  auto chosen = std::make_shared<Template>();
  std::vector<std::pair<std::shared_ptr<Platform::Runtime::Object>, std::shared_ptr<Template>>> raised;
  explorer->NavigateToEditor().add([&](std::shared_ptr<Platform::Runtime::Object> sender, std::shared_ptr<Template> item) {
    raised.emplace_back(std::move(sender), std::move(item));
  });
  explorer->SelectedItem(chosen);
  explorer->Navigate();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].first, nullptr);
  EXPECT_EQ(raised[0].second, chosen);
  EXPECT_TRUE(groups.empty());
}

TEST_F(TemplateExplorerTest, InTheEditorAClickHandsOneRecordOfTheTemplateAlone) {
  explorer->IsTemplateExplorer(true);
  auto chosen = std::make_shared<Template>();
  explorer->SelectedItem(chosen);
  Await(explorer->OnTemplateItemSelected(chosen));
  explorer->Navigate();
  // Setting the item, OnTemplateItemSelected and Navigate have all run, so a single group shows
  // that just one of them hands over.
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const auto& record = *groups[0]->ResourceItems[0];
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::TemplateToolModel);
  EXPECT_EQ(record.TemplateItem, chosen);
  EXPECT_EQ(record.ItemVFile, nullptr);
  EXPECT_EQ(record.ResourceInitialSettings, nullptr);
  EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Canvas);
  // The group id stays at its default value; the template travels without a file or settings.
  EXPECT_TRUE(record.ResourceGroupId == Platform::Security::Guid());
}

TEST_F(TemplateExplorerTest, AFailingHandOffReachesTheCaller) {
  // Makes the recording handler fail, so the exception starts outside the explorer and has to pass
  // through its task.
  handlerFailure = "The editor refused.";
  EXPECT_THROW(Await(explorer->OnTemplateItemSelected(std::make_shared<Template>())),
               Platform::Runtime::InvalidOperationException);
}
