/*
 * Runs the free-to-edit photos view with a real view model against a fake server that plays two
 * photo sources. SetUp registers an answer for each source and binds the model, Show puts the view
 * in the window, which starts the first load, and Loaded pumps until the requests have come in and
 * the model is idle. Request counts add up over a test: each load asks both sources once, so the
 * first ends at two and the next at four. A search for "held" stops in the server until the gate
 * opens, which lets a test look at the view in mid-load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PagesTesting.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "tests/support/Gate.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using Lumiva::Testing::RecordedRequest;
using Lumiva::ViewModels::FreeToEditViewModel;
using LumivaPro::Views::FreeToEditPhotosView;

// The answer's format follows the prefix given to Answer, so this path goes with "u" and the next
// one with "d".
constexpr const char* kUnsplash = "/photos/unsplash/search";
constexpr const char* kDeposit = "/photos/mixed/freetoedit/search.json";

// The free-to-edit view in the window over a real view model and the fake backend.
class FreeToEditPhotosViewTest : public Lumiva::Testing::PagesTest {
 protected:
  // Both answers are registered before the view exists, since showing it sends the requests at
  // once. Two photos from each source make the four that the tests count.
  void SetUp() override {
    PagesTest::SetUp();
    Answer(kUnsplash, "u", 2);
    Answer(kDeposit, "d", 2);
    model = std::make_shared<FreeToEditViewModel>(
        std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
    model->IsAdvanced(true);
    view = FreeToEditPhotosView::Create();
    view->FTEViewModel(model);
  }
  void TearDown() override {
    // Opened first, because a test that failed early may have left a server handler waiting at the
    // gate.
    gate.Open();
    // The view is unloaded and its queued work is run before the base takes the backend down.
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    PagesTest::TearDown();
  }

  // Answers the source with `count` photos ("<prefix>0", ...) for every query but "held", which
  // waits for the gate first.
  void Answer(const char* path, std::string prefix, int count, bool more = false) {
    // Either a quoted address or the bare word null, since it is pasted into the JSON as it
    // stands.
    const std::string next = more ? "\"" + server.BaseUrl() + path + "?next=1\"" : "null";
    // The handler runs after Answer has returned, so it copies the prefix, count and next page;
    // only the gate is reached through this. Calling Answer again for a path replaces what the
    // source says from then on.
    server.Handle("GET", path, [this, prefix, count, next](const RecordedRequest& request, httplib::Response& reply) {
      if (request.Field("q") == "held") gate.Wait();
      std::string items;
      for (int i = 0; i < count; ++i) {
        const std::string url = "http://photos.test/" + prefix + std::to_string(i) + ".jpg";
        if (!items.empty()) items += ",";
        // The sources describe a photo differently: "u" gives an original and a preview address,
        // any other prefix a typed record with one address. With prefix "d" and count 2 the
        // addresses end in d0.jpg and d1.jpg.
        items += prefix == "u" ? R"({"original_url":")" + url + R"(","preview_url":")" + url + R"("})"
                               : R"({"type":"photo","url":")" + url + R"("})";
      }
      reply.set_content(R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":)" + next + "}}",
                        "application/json");
    });
  }

  // The state is set before the view enters the window, as a host would do it, so the load already
  // starts in that state.
  void Show(std::string state) {
    model->VisualState(std::move(state));
    window->Content(view);
    window->UpdateLayout();
  }
  // `requests` is the total since the test began, not the number of new ones: a second load passes
  // 4. Checking IsLoading alone could return before that load has begun.
  void Loaded(std::size_t requests = 2) {
    dispatcher->RunUntil([&] { return server.Requests().size() >= requests && !model->IsLoading(); });
    dispatcher->RunUntilIdle();
    window->UpdateLayout();
  }

  // Finds only realised containers, so it has to follow a layout pass.
  std::vector<std::shared_ptr<SelectorItem>> Containers() const {
    return Lumiva::FrameworkElementExtensions::GetChildrenRecursive<SelectorItem>(view->FreeToEditPhotos());
  }

  // Focus goes to the search box first because the key events go to the focused element.
  void PressKey(VirtualKey key) {
    ASSERT_TRUE(window->Input().SetFocusedElement(view->FreeToEditSearchBox(), FocusState::Keyboard));
    window->Input().KeyDown(key);
    window->Input().KeyUp(key);
    dispatcher->RunUntilIdle();
  }

  Lumiva::Testing::Gate gate;
  std::shared_ptr<FreeToEditViewModel> model;
  std::shared_ptr<FreeToEditPhotosView> view;
};

}  // namespace

TEST_F(FreeToEditPhotosViewTest, TheHostsStateSetsTheSelectionModeAlreadyWhileTheFirstLoadRuns) {
  model->Filter("held");
  Show("VisualState2");
  // Both requests have reached the server but wait at the gate, so the model is certainly still
  // loading.
  dispatcher->RunUntil([&] { return server.Requests().size() == 2; });
  EXPECT_TRUE(model->IsLoading());
  EXPECT_EQ(view->FreeToEditPhotos()->SelectionMode(), ListViewSelectionMode::Multiple);
  gate.Open();
  Loaded();
  EXPECT_EQ(view->FreeToEditPhotos()->SelectionMode(), ListViewSelectionMode::Multiple);
  EXPECT_EQ(Containers().size(), 4u);
}

TEST_F(FreeToEditPhotosViewTest, AFailedLoadLeavesTheStateSetAndTheNextShowingLoadsAgain) {
  // Replaces the good answer of one source only; the other still delivers its photos.
  server.Handle("GET", kDeposit, [](const RecordedRequest&, httplib::Response& reply) {
    reply.status = 500;
    reply.set_content("{}", "application/json");
  });
  Show("VisualState3");
  Loaded();
  EXPECT_EQ(view->FreeToEditPhotos()->SelectionMode(), ListViewSelectionMode::Single);
  Answer(kDeposit, "d", 2);
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  window->Content(view);
  window->UpdateLayout();
  // Two requests of the failed load plus two of the new one.
  Loaded(4);
  // Two photos from each source: those that the healthy source gave in the failed load are not
  // counted twice.
  EXPECT_EQ(model->Collection()->Count(), 4u);
}

TEST_F(FreeToEditPhotosViewTest, NarrowWidthsSetTwoColumnCellsAndWiderOnesLeaveTheSize) {
  Show("VisualState2");
  Loaded();
  // The expected sizes fit half the width less 3: 290 gives 145 - 3 = 142, 300 gives 147 and 250
  // gives 122. A width of 6 gives 0, which is no cell, so 147 stays. The rows share one view and
  // must run in this order, because the 147 for widths 301 and 6 is left over from 300.
  struct Case {
    double width;
    double size;
  };
  // 301 and wider change nothing; a width that gives no cell keeps the size before it.
  for (const Case& c : {Case{290, 142}, Case{300, 147}, Case{301, 147}, Case{6, 147}, Case{250, 122}}) {
    view->Width(c.width);
    window->UpdateLayout();
    EXPECT_DOUBLE_EQ(model->ItemSize(), c.size) << c.width;
    ASSERT_FALSE(Containers().empty());
    EXPECT_DOUBLE_EQ(Containers().front()->ActualWidth(), c.size) << "the cells follow the size";
  }
}

TEST_F(FreeToEditPhotosViewTest, OnlyEnterInTheSearchBoxSearchesForItsText) {
  Show("VisualState2");
  Loaded();
  view->FreeToEditSearchBox()->Text("cats");
  PressKey(VirtualKey::A);
  // Still the two requests of the first load, so typing a letter sent nothing.
  EXPECT_EQ(server.Requests().size(), 2u);
  PressKey(VirtualKey::Enter);
  Loaded(4);
  EXPECT_EQ(server.Requests().back().Field("q"), "cats");
  EXPECT_EQ(model->TextSearchBox(), "cats") << "the box pushed its text on Enter";
}

TEST_F(FreeToEditPhotosViewTest, AClickInTheStripRaisesPhotoSelectedEveryTimeAndClearsTheSelection) {
  std::vector<std::optional<std::string>> urls;
  model->PhotoSelected().add([&](std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs> args) {
    urls.push_back(args->Url);
  });
  Show("VisualState3");
  Loaded();
  auto containers = Containers();
  // Guards the indexing below. Container 1 is expected to hold d0.jpg, so the sources' photos are
  // mixed and not listed one source after the other.
  ASSERT_EQ(containers.size(), 4u);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*containers[1]));
  // Later than a double tap.
  dispatcher->AdvanceTime(std::chrono::milliseconds(1000));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*containers[1]));
  EXPECT_EQ(urls, (std::vector<std::optional<std::string>>{"http://photos.test/d0.jpg", "http://photos.test/d0.jpg"}));
  // With the selection emptied, a second tap on the same photo is a new pick and raises the event
  // again.
  EXPECT_TRUE(view->FreeToEditPhotos()->SelectedItems().empty());
  EXPECT_EQ(model->SelectedCollection(), nullptr) << "the strip picks no selection for Next";
}

TEST_F(FreeToEditPhotosViewTest, InTheChooserPickedPhotosGoToTheSelectionForNext) {
  std::vector<std::optional<std::string>> urls;
  model->PhotoSelected().add([&](auto args) { urls.push_back(args->Url); });
  // Two photos are asked for, so the second pick completes the selection and IsEnable is expected
  // to hold.
  model->FixedCount(2);
  Show("VisualState2");
  Loaded();
  auto containers = Containers();
  ASSERT_EQ(containers.size(), 4u);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*containers[0]));
  dispatcher->AdvanceTime(std::chrono::milliseconds(1000));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*containers[3]));
  ASSERT_TRUE(model->SelectedCollection());
  EXPECT_EQ(model->SelectedCollection()->Count(), 2u);
  EXPECT_TRUE(model->IsEnable());
  // In this state a pick only fills the selection; the strip's event stays silent.
  EXPECT_TRUE(urls.empty());
}

TEST_F(FreeToEditPhotosViewTest, ShowingTheViewAgainFetchesNothingAndAnswersOnce) {
  Show("VisualState2");
  Loaded();
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  window->Content(view);
  window->UpdateLayout();
  dispatcher->RunUntilIdle();
  // The count stays at two, so the second showing reused the photos already loaded.
  EXPECT_EQ(server.Requests().size(), 2u);
  view->FreeToEditSearchBox()->Text("dogs");
  PressKey(VirtualKey::Enter);
  Loaded(4);
  // If every load added another key handler, Enter after two loads would search twice and the
  // count would be six.
  EXPECT_EQ(server.Requests().size(), 4u) << "one search per Enter, not one per load";
}

TEST_F(FreeToEditPhotosViewTest, ScrollingToTheEndOfThePhotosAsksBothSourcesForMore) {
  // Replaces SetUp's answers before the first load: thirty photos from each source and a next page
  // to ask for.
  Answer(kUnsplash, "u", 30, true);
  Answer(kDeposit, "d", 30, true);
  Show("VisualState2");
  Loaded();
  auto viewer = view->FreeToEditPhotos()->ScrollHost();
  ASSERT_NE(viewer, nullptr);
  ASSERT_GT(viewer->ScrollableHeight(), 0) << "sixty photos overflow the view";
  EXPECT_EQ(server.Requests().size(), 2u) << "nothing more before the end is reached";
  // Jumps to the very end, the position that should trigger the next page; the other two arguments
  // leave the horizontal offset and the zoom alone.
  viewer->ChangeView(std::nullopt, viewer->ScrollableHeight(), std::nullopt);
  window->UpdateLayout();
  Loaded(4);
  // One first page and one further page from each source.
  EXPECT_EQ(server.CountRequests(kUnsplash), 2u);
  EXPECT_EQ(server.CountRequests(kDeposit), 2u);
}

TEST_F(FreeToEditPhotosViewTest, ASearchThatCannotBeSentIsLoggedAndTold) {
  Show("VisualState2");
  Loaded();
  // Earlier records are left out by comparing with this count.
  const auto logged = log->records.size();
  backend.reset();
  // Points the backend at a local port where no server is expected to listen, so the request fails
  // without any reply.
  backend.emplace(folders.Local(), "http://127.0.0.1:1/");
  view->FreeToEditSearchBox()->Text("cats");
  PressKey(VirtualKey::Enter);
  // Waits for the message and not for a request count, since the fake server never sees this
  // search.
  dispatcher->RunUntil([&] { return Message().has_value(); });
  EXPECT_FALSE(model->IsLoading());
  EXPECT_GT(log->records.size(), logged);
  CloseMessage();
}
