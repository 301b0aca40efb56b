/*
 * Tests how the template explorer turns showings, searches and clicks into requests, list contents
 * and navigation. A scripted server answers the listing of all templates and the one for "cat"
 * with ids that carry their listing's prefix, so a test can tell which listing is shown and count
 * how often it was asked for. The view stays out of the window until a test adds it. After a
 * search or a second showing the earlier list may still be there, so tests wait for the new one by
 * its first id.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "network/records/Template.h"
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"
#include "platform/ui/layout/Grid.h"
#include "tests/support/Taps.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel;
using LumivaPro::Views::ElementExplorers::TemplateExplorerView;

constexpr const char kAllTemplatesPath[] = "/templates/ratios/all_sizes";
constexpr const char kCatTemplatesPath[] = "/templates/tags/cat";

// Pages of two templates "<prefix><offset>"…, the last page.
void AnswerTemplatePages(Lumiva::Testing::HttpTestServer& server, const std::string& path, const std::string& prefix) {
  server.Handle("GET", path, [prefix](const Lumiva::Testing::RecordedRequest& request, httplib::Response& reply) {
    // A missing offset counts as 0. For prefix "cat" that gives cat0 and cat1, while offset 2
    // gives cat2 and cat3.
    const int offset = std::stoi(request.Field("offset").value_or("0"));
    std::string items;
    for (int k = 0; k < 2; ++k)
      items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + prefix + std::to_string(offset + k) +
               R"(","preview_url":"http://p/x.png","width":10,"height":20})";
    reply.set_content(R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})",
                      "application/json");
  });
}

class TemplateExplorerViewTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    AnswerTemplatePages(server, kAllTemplatesPath, "all");
    AnswerTemplatePages(server, kCatTemplatesPath, "cat");
    explorer = std::make_shared<TemplateExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
    page = std::make_shared<Platform::UI::Grid>();
    window->Content(page);
    view = TemplateExplorerView::Create();
    view->ViewModel(explorer);
  }
  void TearDown() override {
    page->Children().Clear();
    Settle();
    ExplorerTest::TearDown();
  }
  void Show() {
    page->Children().Append(view);
    window->UpdateLayout();
    // On a second showing the templates of the first may satisfy this at once; callers then follow
    // with WaitForList.
    dispatcher->RunUntil([&] { return explorer->Templates() && explorer->Templates()->Count() > 0; });
    Settle();
    window->UpdateLayout();
  }
  void Hide() {
    page->Children().Clear();
    window->UpdateLayout();
  }
  // The search box's Enter with `text` in it, and the search run to its end: the view remembers
  // a text only then, and the next Enter is compared with it.
  void Search(const std::string& text) {
    view->SearchTemplate()->Text(text);
    view->SearchTemplate()->SearchRequested(view->SearchTemplate(), Platform::Runtime::EventArgs());
    // Repeating the remembered text ends this wait at once, so the Settle after it is what gives
    // an unwanted request time to show up.
    dispatcher->RunUntil([&] { return view->SearchedText() == text; }, std::chrono::seconds(10));
    Settle();
  }
  // First pages asked for: the list itself also asks for further pages while it is short.
  std::size_t Asked(const char* path) const {
    std::size_t first = 0;
    for (const auto& query : QueriesTo(path)) {
      const auto at = query.find("offset=");
      // "offset=0" is 8 characters, so at + 8 is the character after the zero: "offset=0&x=1"
      // counts, "offset=05" is turned down by the digit test, and "offset=2" already by the
      // comparison. A query without an offset counts as a first page.
      if (at == std::string::npos || (query.compare(at, 8, "offset=0") == 0 &&
                                      (at + 8 == query.size() || !std::isdigit(static_cast<unsigned char>(query[at + 8])))))
        ++first;
    }
    return first;
  }
  // Pumps until the list shows the first page of `prefix`.
  void WaitForList(const std::string& prefix) {
    // Checks the id as well as the count, since a filled list may be the previous one; for "cat"
    // it waits for cat0.
    dispatcher->RunUntil([&] {
      return explorer->Templates() && explorer->Templates()->Count() > 0 &&
             explorer->Templates()->Items()[0]->Id == prefix + "0";
    }, std::chrono::seconds(10));
    Settle();
  }

  std::shared_ptr<TemplateExplorerViewModel> explorer;
  std::shared_ptr<Platform::UI::Grid> page;
  std::shared_ptr<TemplateExplorerView> view;
};

TEST_F(TemplateExplorerViewTest, NarrowPanelsShowTwoTemplatesARow) {
  struct Case {
    double width;
    double itemSize;
  };
  Show();
  for (const Case& c : {Case{296, 136}, Case{297, 50}, Case{20, 50}}) {
    // Starting from 50 in each pass shows whether the view set the size: at 296 it becomes 136,
    // while at 297 and at 20 the 50 is left alone.
    explorer->ItemSize(50);
    view->Width(c.width);
    window->UpdateLayout();
    EXPECT_EQ(explorer->ItemSize(), c.itemSize) << c.width;
  }
}

TEST_F(TemplateExplorerViewTest, TheSameSearchAsksOnceAndAnEmptyOneListsEverythingAgain) {
  Show();
  ASSERT_EQ(Asked(kAllTemplatesPath), 1u);
  // A view that has not searched yet does not take empty text for a repeat, so this first one asks
  // again, making 2; the second empty search stays at 2, and the one after "cat" makes 3.
  Search("");
  dispatcher->RunUntil([&] { return Asked(kAllTemplatesPath) == 2; }, std::chrono::seconds(10));
  WaitForList("all");
  Search("");
  EXPECT_EQ(Asked(kAllTemplatesPath), 2u) << "the same empty text again";
  Search("cat");
  WaitForList("cat");
  Search("cat");
  EXPECT_EQ(Asked(kCatTemplatesPath), 1u);
  Search("");
  WaitForList("all");
  EXPECT_EQ(Asked(kAllTemplatesPath), 3u);
}

TEST_F(TemplateExplorerViewTest, EveryShowingListsAgainAndANewViewRemembersNoSearch) {
  Show();
  Search("cat");
  WaitForList("cat");
  // Showing again lists all templates, the second such request, although the view still remembers
  // "cat"; that is why searching "cat" again below sends nothing and its count stays 1.
  Hide();
  Show();
  WaitForList("all");
  EXPECT_EQ(Asked(kAllTemplatesPath), 2u);
  // The view remembers its search; a new view does not.
  Search("cat");
  EXPECT_EQ(Asked(kCatTemplatesPath), 1u);
  Hide();
  // The explorer is the same, so the second "cat" request shows that the remembered text belongs
  // to the view.
  view = TemplateExplorerView::Create();
  view->ViewModel(explorer);
  Show();
  WaitForList("all");
  Search("cat");
  WaitForList("cat");
  EXPECT_EQ(Asked(kCatTemplatesPath), 2u);
}

TEST_F(TemplateExplorerViewTest, OnTheStartScreenAClickNavigatesWithoutBuildingResources) {
  std::vector<std::string> navigated;
  explorer->NavigateToEditor().add([&](const auto&, const auto& chosen) { navigated.push_back(chosen->Id.value_or("")); });
  Show();
  auto container = view->ParentListView()->ContainerFromIndex(1);
  ASSERT_TRUE(container);
  // The list may have paged on meanwhile: the template is the one the tapped row shows.
  const auto shown = view->ParentListView()->ItemAt(1).As<std::shared_ptr<LumivaPro::Network::Template>>();
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*container));
  Settle();
  EXPECT_EQ(navigated, std::vector<std::string>{shown->Id.value_or("")});
  EXPECT_EQ(explorer->SelectedItem(), shown);
  EXPECT_TRUE(groups.empty());
}

TEST_F(TemplateExplorerViewTest, InTheEditorAClickHandsTheTemplateOverBeforeItNavigates) {
  explorer->IsTemplateExplorer(true);
  // Notes how many groups had been handed over when navigation was raised: 1 means the handover
  // came first, 0 that navigation overtook it.
  std::vector<std::size_t> groupsWhenNavigating;
  explorer->NavigateToEditor().add([&](const auto&, const auto&) { groupsWhenNavigating.push_back(groups.size()); });
  Show();
  auto container = view->ParentListView()->ContainerFromIndex(0);
  ASSERT_TRUE(container);
  const auto shown = view->ParentListView()->ItemAt(0).As<std::shared_ptr<LumivaPro::Network::Template>>();
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*container));
  dispatcher->RunUntil([&] { return !groupsWhenNavigating.empty(); }, std::chrono::seconds(10));
  Settle();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->TemplateItem, shown);
  EXPECT_EQ(groupsWhenNavigating, std::vector<std::size_t>{1});
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(TemplateExplorerViewTest, AFailedLoadReachesTheApplicationOnceAndTheNextShowingLoadsAgain) {
  {
    // Nothing listens on port 1: the listing itself fails.
    Lumiva::Testing::BackendAt nowhere(folders.Local(), "http://127.0.0.1:1/");
    // Show would wait for templates that cannot arrive here, so the view is added by hand and the
    // wait is for the error.
    page->Children().Append(view);
    window->UpdateLayout();
    dispatcher->RunUntil([&] { return !unhandled.empty(); }, std::chrono::seconds(10));
    Settle();
    EXPECT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(view->ParentListView()->ItemCount(), 0u);
    Hide();
  }
  Lumiva::Testing::BackendAt back(folders.Local(), server.BaseUrl() + "/");
  Show();
  WaitForList("all");
  // At least 2, since the list may already have fetched further pages; the error count stays at
  // the 1 from the failed showing.
  EXPECT_GE(view->ParentListView()->ItemCount(), 2u);
  EXPECT_EQ(unhandled.size(), 1u);
}

}  // namespace
