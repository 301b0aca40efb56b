/*
 * Runs the user-stickers view model and its view against scripted server replies and checks both
 * the requests sent and the sections that result. SetUp answers the collection list and one page
 * per collection, then creates the model; a test may replace an answer before it calls Init. Init
 * fetches the list and then each collection's first page, while Dispose empties the sections but
 * keeps the list, so a later Init repeats the page requests alone. View tests go through Show, and
 * TearDown takes the view out of its window before the base fixture is torn down.
 */
#include "catalogues/explorers/UserStickersViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/views/UserStickersView.h"
#include "platform/runtime/Type.h"
#include "platform/ui/core/Visibility.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "tests/support/Gate.h"

using Lumiva::AppManager::Recents::RecentItemData;
using Lumiva::ViewModels::ItemsExplorers::UserStickersViewModel;
using LumivaPro::Views::ElementExplorers::UserStickersView;

namespace {

constexpr const char kCollectionsPath[] = "/editor/collections/sticker";

class UserStickersTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // The id "c 1" holds a blank, which a request line cannot carry as it is, so its page is found
    // only if the id is escaped when sent and decoded on arrival.
    Answer(kCollectionsPath, R"({"status":"success","response":[
        {"id":"c 1","title":"Cats","type":"sticker","items_count":2},
        {"id":"c2","title":"Dogs","type":"sticker","items_count":1}]})");
    Answer("/collections/c 1/items/sticker", Page({"cat1", "cat2"}));
    Answer("/collections/c2/items/sticker", Page({"dog1"}));
    // Creating the model sends no request, so a test can still replace the answers above before
    // Init.
    model = std::make_shared<UserStickersViewModel>();
  }
  // The order matters: taking the view out starts its unload, and Settle lets that work run before
  // the window and then the base fixture go. Tests that never call Show have no window here.
  void TearDown() override {
    if (viewWindow) viewWindow->Content(nullptr);
    Settle();
    viewWindow.reset();
    ExplorerTest::TearDown();
  }

  // Ids are pasted in unescaped, so they must not hold quotes or backslashes. The comma is written
  // before an id once items has text: cat1 and cat2 give {"id":"cat1"},{"id":"cat2"}, and no ids
  // give an empty response array. The null next_page names no further page.
  static std::string Page(const std::vector<std::string>& ids) {
    std::string items;
    for (const auto& id : ids) items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + id + "\"}";
    return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})";
  }
  // Turns each section into one line such as "Cats: cat1 cat2", so a single comparison covers
  // names, order and contents. A missing name or id becomes empty text, but the sticker list
  // itself must not be null.
  static std::vector<std::string> Sections(const UserStickersViewModel& model) {
    std::vector<std::string> sections;
    for (const auto& section : *model.CollectionItems()) {
      std::string text = section->Name().value_or("") + ":";
      for (const auto& sticker : *section->UserStickerItemModelsItems) text += " " + sticker->ItemId.value_or("");
      sections.push_back(text);
    }
    return sections;
  }
  // Shows `view` in a window of its own and lets its load run.
  void Show(const std::shared_ptr<UserStickersView>& view) {
    // The window is kept between calls, so a view that was removed can be shown again in the same
    // one.
    if (!viewWindow) viewWindow = Platform::UI::Window::Create({300, 400});
    viewWindow->Content(view);
    viewWindow->UpdateLayout();
    Settle();
  }

  std::shared_ptr<UserStickersViewModel> model;
  std::shared_ptr<Platform::UI::Window> viewWindow;
};

}  // namespace

TEST_F(UserStickersTest, EachCollectionBecomesASectionHoldingItsFirstPage) {
  EXPECT_EQ(model->CollectionItems()->Count(), 0u);
  EXPECT_EQ(model->StickerCollections(), nullptr);
  std::vector<std::string> names;
  // Reads the newest section at the moment it is announced. A section added before it had its name
  // would record "?", and an extra change notice would record a name twice.
  model->CollectionItems()->CollectionChanged().add([&](const auto&, const auto&) {
    names.push_back((*model->CollectionItems())[model->CollectionItems()->Count() - 1]->Name().value_or("?"));
  });
  Await(model->Init());
  EXPECT_EQ(Sections(*model), (std::vector<std::string>{"Cats: cat1 cat2", "Dogs: dog1"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Cats", "Dogs"}));
  ASSERT_EQ(model->StickerCollections()->Count(), 2u);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The list must come first because the page paths are built from its ids; the pages then follow
  // in list order. The collection is named by the path alone, so no collection_id field goes
  // along.
  EXPECT_EQ(requests[0].Path, kCollectionsPath);
  EXPECT_EQ(requests[0].Header("platform"), "windows");
  EXPECT_EQ(requests[1].Path, "/collections/c 1/items/sticker");
  EXPECT_EQ(requests[1].Field("photos_limit"), "30");
  EXPECT_EQ(requests[1].Field("photos_offset"), "0");
  EXPECT_FALSE(requests[1].Field("collection_id").has_value());
  EXPECT_EQ(requests[2].Path, "/collections/c2/items/sticker");
}

TEST_F(UserStickersTest, AUserWithoutCollectionsGetsNoSectionsAndAFailedListLeavesThemUnset) {
  Answer(kCollectionsPath, R"({"status":"success","response":[]})");
  Await(model->Init());
  // An empty list that arrived is a collection with no entries, whereas a failed request leaves
  // the pointer null. Callers can tell the two apart only by checking for null first.
  ASSERT_NE(model->StickerCollections(), nullptr);
  EXPECT_EQ(model->StickerCollections()->Count(), 0u);
  EXPECT_EQ(model->CollectionItems()->Count(), 0u);

  // The first model already holds a list, so the null check after a failure needs a new one.
  auto failing = std::make_shared<UserStickersViewModel>();
  Answer(kCollectionsPath, R"({"status":"error"})", 500);
  Await(failing->Init());
  EXPECT_EQ(failing->StickerCollections(), nullptr);
  EXPECT_EQ(failing->CollectionItems()->Count(), 0u);
}

TEST_F(UserStickersTest, ALoadAfterAnUnloadKeepsTheListAndFetchesTheFirstPagesAgain) {
  Await(model->Init());
  model->Dispose();
  EXPECT_EQ(model->CollectionItems()->Count(), 0u);
  EXPECT_EQ(model->StickerCollections()->Count(), 2u);
  Await(model->Init());
  EXPECT_EQ(Sections(*model), (std::vector<std::string>{"Cats: cat1 cat2", "Dogs: dog1"}));
  // The counts span both loads: the list was asked for once and kept through Dispose, the page
  // twice.
  EXPECT_EQ(server.CountRequests(kCollectionsPath), 1u);
  EXPECT_EQ(server.CountRequests("/collections/c2/items/sticker"), 2u);
}

TEST_F(UserStickersTest, AnUnloadAndLoadDuringALoadLeavesTwoSections) {
  // The handler below keeps a reference to the gate and may run for both loads, so the gate has to
  // outlive them; awaiting both at the end ensures that.
  Lumiva::Testing::Gate held;
  server.Handle("GET", "/collections/c 1/items/sticker", [&held](const auto&, httplib::Response& reply) {
    held.Wait();
    reply.set_content(Page({"cat1"}), "application/json");
  });
  auto first = model->Init();
  // Once this request has arrived, the first load is past the list and stuck on its first page, so
  // Dispose and the second Init really do overlap it.
  dispatcher->RunUntil([&] { return server.CountRequests("/collections/c 1/items/sticker") == 1; });
  model->Dispose();
  auto second = model->Init();
  held.Open();
  // Both loads are awaited before the check, since sections added late by the abandoned first load
  // would otherwise go unnoticed. If it still added its own, there would be more than two.
  Await(first);
  Await(second);
  EXPECT_EQ(Sections(*model), (std::vector<std::string>{"Cats: cat1", "Dogs: dog1"}));
}

TEST_F(UserStickersTest, TheViewLoadsItsModelAndLetsTheSectionsGoWhenRemoved) {
  auto view = UserStickersView::Create();
  ASSERT_NE(view->ViewModel(), nullptr);
  ASSERT_NE(view->UserItemsList(), nullptr);
  Show(view);
  dispatcher->RunUntil([&] { return view->ViewModel()->CollectionItems()->Count() == 2; });
  // Compares the objects, not their contents: the list must show the model's own collection to
  // follow later changes.
  EXPECT_EQ(view->UserItemsList()->ItemsSource().As<std::shared_ptr<Platform::Runtime::Object>>(),
            view->ViewModel()->CollectionItems());
  viewWindow->Content(nullptr);
  Settle();
  EXPECT_EQ(view->ViewModel()->CollectionItems()->Count(), 0u);
  EXPECT_FALSE(view->Bindings().Tracking());
  // Showing the same view again loads its model again, which keeps the collection list and
  // refetches the pages.
  Show(view);
  dispatcher->RunUntil([&] { return view->ViewModel()->CollectionItems()->Count() == 2; });
  EXPECT_EQ(server.CountRequests(kCollectionsPath), 1u);
  EXPECT_EQ(server.CountRequests("/collections/c2/items/sticker"), 2u);
}

TEST_F(UserStickersTest, TheRecentsRowHidesWhileItsListIsEmpty) {
  auto view = UserStickersView::Create();
  using Platform::UI::Visibility;
  // The row is reached by reference through the view, so it must not be read after view.reset()
  // below.
  const auto& row = *view->RecentListView();
  EXPECT_EQ(row.Visibility(), Visibility::Visible);
  auto recents = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<RecentItemData>>>();
  view->RecentItems(recents);
  EXPECT_EQ(row.Visibility(), Visibility::Collapsed);
  recents->Add(std::make_shared<RecentItemData>());
  EXPECT_EQ(row.Visibility(), Visibility::Visible);
  recents->Clear();
  EXPECT_EQ(row.Visibility(), Visibility::Collapsed);
  // A list that is no longer the row's has no say, and the row follows only while both exist.
  auto other = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<RecentItemData>>>();
  other->Add(std::make_shared<RecentItemData>());
  view->RecentItems(other);
  EXPECT_EQ(row.Visibility(), Visibility::Visible);
  // The former list goes from filled to empty here. A handler still attached to it would collapse
  // the row.
  recents->Add(std::make_shared<RecentItemData>());
  recents->Clear();
  EXPECT_EQ(row.Visibility(), Visibility::Visible);
  view->RecentItems(nullptr);
  EXPECT_EQ(row.Visibility(), Visibility::Visible);
  // Both lists are still alive, so a strong reference to the view held by either one's handlers
  // would keep it from expiring. The last Clear then changes a list whose row is gone.
  std::weak_ptr<UserStickersView> weak = view;
  view.reset();
  EXPECT_TRUE(weak.expired());
  other->Clear();
}

TEST_F(UserStickersTest, TheViewsAndModelsAreFoundByTheirNamesWithTheirBases) {
  const auto base = Platform::Runtime::Type::FindByName("LumivaPro::Explorers::ItemExplorerViewModelBase");
  for (const char* name : {"Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel"}) {
    // The registered base must be the shared explorer base itself; the name is printed because the
    // loop would not show which entry failed.
    EXPECT_EQ(Platform::Runtime::Type::FindByName(name).BaseType(), base) << name;
  }
  for (const char* name : {"LumivaPro::Views::ElementExplorers::UserStickersView",
                           "Lumiva::ViewModels::ItemsExplorers::UserStickersViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::StickerItemModelBase",
                           "Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel"}) {
    EXPECT_TRUE(Platform::Runtime::Type::FindByName(name)) << name;
  }
}
