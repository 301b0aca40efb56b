/*
 * Checks how the editor page ties a service scope to its own life in the frame. Navigate hands the
 * page a start context; an accepted one opens a scope whose editor becomes the current service,
 * and the unloading disposes that scope again. Without a usable context no scope stays and the
 * page gives way to the start screen. Loading and unloading wait for a layout, so tests check the
 * state right after Navigate and again after Settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "PagesTesting.h"
#include "SignInPageTesting.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/StartResourceContext.h"
#include "pages/Views/DrawingView.h"
#include "pages/Views/SinglePaneEditorView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ServiceProvider.h"
#include "platform/runtime/Type.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "start/RecentItemsManager.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/TraceCapture.h"

namespace {

using LumivaPro::Editor::EditorViewModel;
using LumivaPro::Views::SinglePaneEditorView;
using LumivaPro::Views::SinglePaneLandingView;
using Platform::Runtime::Type;
using StartContextPtr = std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartContext>;

// The shell launched with a frame in an 800 × 600 window, with every editor service supplied.
class EditorPageTest : public Lumiva::Testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // The services, their log and the recent items are in place before the launch, since pages
    // opened from then on may ask for them.
    Lumiva::Testing::ProvideEditorServices();
    Lumiva::Testing::UseShellServicesLoggingTo(log);
    Await(Lumiva::AppManager::Recents::RecentItemsManager::Init());
    frame = std::make_shared<Platform::UI::Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
  }
  void TearDown() override {
    dispatcher->RunUntilIdle();
    frame.reset();
    PagesTest::TearDown();
  }

  // A plain start of the given size with nothing to place.
  static StartContextPtr PlainStart(float width = 400, float height = 300) {
    auto resources = std::make_shared<LumivaPro::EditorStartedContext::Contexts::StartResourceContext>();
    resources->Width = width;
    resources->Height = height;
    return std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(resources);
  }
  std::shared_ptr<SinglePaneEditorView> Navigate(const StartContextPtr& context) {
    // A null context travels as an empty Value, not as a Value that holds a null pointer.
    frame->Navigate(Type::Of<SinglePaneEditorView>(), context ? Platform::Runtime::Value(context) : Platform::Runtime::Value());
    return Editor();
  }
  // Null when the frame shows another page, so callers can assert on the pointer.
  std::shared_ptr<SinglePaneEditorView> Editor() const {
    return frame->Content().Is<std::shared_ptr<SinglePaneEditorView>>() ? frame->Content().As<std::shared_ptr<SinglePaneEditorView>>()
                                                                        : nullptr;
  }
  bool OnLanding() const { return frame->Content().Is<std::shared_ptr<SinglePaneLandingView>>(); }
  // Two rounds, because the first layout queues work that can change the page, such as leaving for
  // the start screen, and the new page then needs its own layout.
  void Settle() {
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
  }
  static std::shared_ptr<EditorViewModel> Current() {
    return LumivaPro::ServiceLocator::Current()->GetService<EditorViewModel>();
  }
  // Asks the scope for the editor and takes ObjectDisposedException as the sign of disposal.
  // Another exception goes through to the test as a failure.
  static bool IsDisposed(const SinglePaneEditorView::Scope_t& scope) {
    try {
      scope->Resolve(typeid(EditorViewModel), Platform::Runtime::ServiceNeed::Required);
      return false;
    } catch (const Platform::Runtime::ObjectDisposedException&) {
      return true;
    }
  }

  std::shared_ptr<Platform::UI::Frame> frame;
};

TEST_F(EditorPageTest, ArrivalOpensItsOwnScopeAndTheEditorStartsOnceAfterTheCanvasFit) {
  // Made before the navigation, so that the count covers the whole arrival.
  Lumiva::Testing::LoadingIndicatorReader loading;
  const auto context = PlainStart();
  auto page = Navigate(context);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->Scope());
  auto editor = page->ViewModel();
  ASSERT_TRUE(editor);
  EXPECT_EQ(Current(), editor) << "the editor comes from the page's scope, now the current one";
  EXPECT_EQ(editor->StartContext(), context) << "initialised on arrival";
  EXPECT_EQ(page->DrawingControl()->ViewModel(), editor->DrawingViewModel());

  Settle();
  ASSERT_TRUE(page->IsLoaded());
  EXPECT_EQ(loading.TimesShown(), 1) << "started once, after the first fit";
  EXPECT_EQ(loading.OpenRequests(), 0u);

  // Shown again: no second start.
  auto shown = window->Content();
  // Taking the window's content away unloads the page without a navigation, so the same page can
  // be shown a second time.
  window->Content(nullptr);
  Settle();
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_FALSE(page->Scope()) << "its scope went with the unloading";
  window->Content(shown);
  Settle();
  EXPECT_TRUE(page->IsLoaded());
  EXPECT_EQ(loading.TimesShown(), 1);
}

TEST_F(EditorPageTest, ArrivingWithoutAStartContextOpensNoScopeAndLeavesForTheStartScreen) {
  Lumiva::Testing::TraceCapture trace;
  // The editor that is current beforehand; the same pointer afterwards means that nothing was
  // switched.
  auto outside = Current();
  auto page = Navigate(nullptr);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->Scope());
  EXPECT_FALSE(page->ViewModel());
  EXPECT_EQ(Current(), outside) << "no scope was opened";

  Settle();
  EXPECT_TRUE(OnLanding());
  int lines = 0;
  for (const auto& line : trace.Lines()) lines += line.find("without a start context") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(frame->BackStack().empty() || frame->BackStack().size() == 1u);
}

TEST_F(EditorPageTest, AContextTheEditorRefusesLeavesNoScopeBehind) {
  auto outside = Current();
  // A width of 0 is refused, and the page ends as if it had come without a context: no scope, no
  // editor, and the start screen after Settle.
  auto page = Navigate(PlainStart(0, 300));
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->Scope());
  EXPECT_FALSE(page->ViewModel());
  EXPECT_EQ(Current(), outside);
  Settle();
  EXPECT_TRUE(OnLanding());
}

TEST_F(EditorPageTest, AnEditorUnloadingAfterTheNextOneArrivedDisposesOnlyItsOwnScope) {
  auto a = Navigate(PlainStart());
  Settle();
  ASSERT_TRUE(a && a->IsLoaded());
  // Copies are kept because the page lets go of its scope when it unloads.
  const auto scopeA = a->Scope();
  const auto editorA = a->ViewModel();

  // The landing page, then editor B, before A's unloading has run.
  frame->Navigate(Type::Of<SinglePaneLandingView>());
  auto b = Navigate(PlainStart(640, 480));
  ASSERT_TRUE(b);
  ASSERT_TRUE(a->IsLoaded()) << "A unloads only at the next layout";
  ASSERT_TRUE(a->Scope());

  Settle();
  EXPECT_FALSE(a->IsLoaded());
  EXPECT_TRUE(IsDisposed(scopeA));
  EXPECT_TRUE(editorA->CommandsToken().IsCancellationRequested()) << "A's editor went with its scope";
  ASSERT_TRUE(b->Scope());
  EXPECT_FALSE(IsDisposed(b->Scope()));
  // A unloads after B has opened its scope, so A's clean-up must leave the current scope alone;
  // resetting it would take the services from under B.
  EXPECT_EQ(Current(), b->ViewModel()) << "B's scope is the current one";
  EXPECT_FALSE(b->ViewModel()->CommandsToken().IsCancellationRequested());
}

}  // namespace
