/*
 * Builds a presenter over a small window and checks how it stacks pages, whom it notifies, how it
 * searches its tree and when its loading indicator shows. Listeners placed inside the pages append
 * to a shared log, so the order of notifications is compared as a list of strings. A second
 * fixture launches a shell model and goes through the static functions that look that model up.
 * Both fixtures drive a dispatcher by hand: queued work runs when a test calls RunUntilIdle, which
 * lets a test look at the state before and after it. The last tests follow the window's back
 * request into the model and count the overlays the presenter reports to the window.
 */
#include "shell/AppModel/RootGridPresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/media/RotateTransform.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

namespace {

using namespace Platform::UI;
using AppModel::LoadingState;
using AppModel::RootGridPresenter;
using Platform::Threading::CancellationTokenSource;

// Records what it hears as "<name> actived|deactived <root's name>"; may fail instead.
class Listener : public Border, public AppModel::IRootGridActiveElement {
 public:
  // The log is held by reference and belongs to the fixture, which drops the presenter and the
  // window in TearDown while the log still exists.
  Listener(std::string name, std::vector<std::string>& log, bool fails = false)
      : log_(log), fails_(fails) {
    Name(std::move(name));
  }
  void RootGridItemActived(const std::shared_ptr<FrameworkElement>& rootElement) override {
    Hear("actived", rootElement);
  }
  void RootGridItemDeactived(const std::shared_ptr<FrameworkElement>& rootElement) override {
    Hear("deactived", rootElement);
  }

 private:
  // Writes the entry before it throws, so a failing listener still shows in the log that it was
  // called. The root element is dereferenced unchecked and must not be null.
  void Hear(const std::string& what, const std::shared_ptr<FrameworkElement>& rootElement) {
    log_.push_back(Name() + " " + what + " " + rootElement->Name());
    if (fails_) throw std::runtime_error("listener fault");
  }
  std::vector<std::string>& log_;
  bool fails_;
};

class RootGridPresenterTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Window::Create({400, 300});
    presenter = std::make_shared<RootGridPresenter>(*window);
    // Runs what building the window and presenter queued, so each test starts from an idle
    // dispatcher.
    dispatcher->RunUntilIdle();
  }
  // Undoes SetUp in reverse: the presenter was built on the window and goes before it, and the
  // base fixture comes last because both were made under its dispatcher.
  void TearDown() override {
    presenter.reset();
    window.reset();
    DispatcherTest::TearDown();
  }

  // A presentable element named `name` holding `inner`.
  static std::shared_ptr<Grid> Page(std::string name, std::vector<std::shared_ptr<UIElement>> inner = {}) {
    // The order of `inner` becomes the order of the children, on which the expected notification
    // order and the depth-first search in the tests depend.
    auto page = std::make_shared<Grid>();
    page->Name(std::move(name));
    for (auto& element : inner) page->Children().Append(std::move(element));
    return page;
  }
  std::shared_ptr<Listener> Listen(std::string name, bool fails = false) {
    return std::make_shared<Listener>(std::move(name), log, fails);
  }
  // Runs the dispatcher dry after presenting, so a test can compare the log or ask for the top
  // element on its next line.
  void Present(const std::shared_ptr<FrameworkElement>& element) {
    presenter->Present(element);
    dispatcher->RunUntilIdle();
  }
  // Reads the indicator's visibility, not the number of open requests; tests that care about both
  // check OpenLoadingRequests as well.
  bool Shown() const { return presenter->LoadingIndicator()->Visibility() == Visibility::Visible; }

  std::shared_ptr<Window> window;
  std::shared_ptr<RootGridPresenter> presenter;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Pins the child order of the root grid: test grid at 0, presentation grid at 1, indicator at 2.
// Other tests lean on it, for example by expecting an added control at index 3.
TEST_F(RootGridPresenterTest, BuildsTheWindowTreeWithTheIndicatorCollapsedOnTop) {
  auto frame = std::dynamic_pointer_cast<AppModel::CoreFrame>(window->Content());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->FrameName(), "WindowFrame");
  EXPECT_EQ(frame->Content().As<std::shared_ptr<Grid>>(), presenter->RootGrid());
  const auto& children = presenter->RootGrid()->Children();
  ASSERT_EQ(children.Size(), 3u);
  EXPECT_EQ(children.GetAt(0), presenter->TestGrid);
  EXPECT_EQ(children.GetAt(1), presenter->PresentationGrid());
  EXPECT_EQ(children.GetAt(2), presenter->LoadingIndicator());
  EXPECT_EQ(Canvas::GetZIndex(*presenter->LoadingIndicator()), 999999);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(presenter->PresentationGrid()->Children().Empty());
}

// The storyboard must be running even though the indicator is still collapsed. Time is moved by
// the dispatcher instead of waited for, and a changed angle is enough, so the speed of the turn is
// not fixed here.
TEST_F(RootGridPresenterTest, TheSpinnerTurnsFromTheStart) {
  auto indicator = presenter->LoadingIndicator();
  EXPECT_EQ(indicator->ButtomSpinnerStoryboard()->GetCurrentState(), ClockState::Active);
  auto rotation = XamlReader::GetPart<RotateTransform>(*indicator, "ButtomScaleStateContentImg");
  const double before = rotation->Angle();
  dispatcher->AdvanceTime(std::chrono::milliseconds(250));
  EXPECT_NE(rotation->Angle(), before);
}

// The late control lands at index 3, after the indicator at index 2, and would be drawn over it by
// child order alone. The indicator's z-index of 999999 is what keeps it last in z-order.
TEST_F(RootGridPresenterTest, TheIndicatorStaysAboveControlsAddedLater) {
  auto late = std::make_shared<Border>();
  presenter->AddControl(late);
  EXPECT_EQ(presenter->RootGrid()->Children().GetAt(3), late);
  auto order = presenter->RootGrid()->ChildrenInZOrder();
  EXPECT_EQ(order.back(), presenter->LoadingIndicator().get());
  presenter->RemoveControl(late);
  EXPECT_EQ(presenter->RootGrid()->Children().Size(), 3u);
}

// FAIL ends the test if nothing is thrown. The final count of 3 shows that the refused removal
// left the fixed children alone.
TEST_F(RootGridPresenterTest, RemovingAControlThatIsNotThereFailsNamingItsType) {
  auto stranger = std::make_shared<Border>();
  try {
    presenter->RemoveControl(stranger);
    FAIL() << "removed a control that was never added";
  } catch (const Platform::Runtime::Exception& error) {
    EXPECT_EQ(error.Message(), "Control did not added on RootGrid. Control type is Platform.UI.Border");
  }
  EXPECT_EQ(presenter->RootGrid()->Children().Size(), 3u);
}

// Page A holds a1, which holds a2, so a2 hears first. Presenting B tells A's listeners before B's,
// and both are given B as the root element.
TEST_F(RootGridPresenterTest, PresentingNotifiesTheCoveredElementFirstThenTheNewTop) {
  auto outer = Listen("a1");
  auto inner = Listen("a2");
  outer->Child(inner);
  auto first = Page("A", {outer});
  Present(first);
  // Descendants before the element that holds them.
  EXPECT_EQ(log, (Log{"a2 actived A", "a1 actived A"}));
  EXPECT_TRUE(presenter->IsTopRootElement(first));

  log.clear();
  auto second = Page("B", {Listen("b1")});
  Present(second);
  EXPECT_EQ(log, (Log{"a2 deactived B", "a1 deactived B", "b1 actived B"}));
  EXPECT_TRUE(presenter->IsTopRootElement(second));
  EXPECT_FALSE(presenter->IsTopRootElement(first));
  EXPECT_TRUE(presenter->IsRootElement(first));

  // Dismissing B runs the same way: b1 is told first, then the uncovered a2 and a1. They hear the
  // name of the page that left, B, and not that of their own page A.
  log.clear();
  EXPECT_TRUE(presenter->Dismiss(second));
  EXPECT_EQ(log, (Log{"b1 deactived B", "a2 actived B", "a1 actived B"}));
  EXPECT_TRUE(presenter->IsTopRootElement(first));
  EXPECT_FALSE(presenter->IsRootElement(second));
}

// The top stays the same when a page beneath it goes, so b1 hears nothing. Here a1 is given A, the
// dismissed page itself.
TEST_F(RootGridPresenterTest, DismissingAnElementBelowTheTopNotifiesOnlyItsOwnListeners) {
  auto below = Page("A", {Listen("a1")});
  auto top = Page("B", {Listen("b1")});
  Present(below);
  Present(top);
  log.clear();
  EXPECT_TRUE(presenter->Dismiss(below));
  EXPECT_EQ(log, (Log{"a1 deactived A"}));
  EXPECT_TRUE(presenter->IsTopRootElement(top));
}

// "bad" logs and then throws, yet "good" after it must still be called. The dismissal must also
// finish: it returns true and the page leaves the presentation grid.
TEST_F(RootGridPresenterTest, AFailingListenerDoesNotStopTheOthers) {
  auto page = Page("A", {Listen("bad", true), Listen("good")});
  Present(page);
  EXPECT_EQ(log, (Log{"bad actived A", "good actived A"}));
  log.clear();
  EXPECT_TRUE(presenter->Dismiss(page));
  EXPECT_EQ(log, (Log{"bad deactived A", "good deactived A"}));
  EXPECT_TRUE(presenter->PresentationGrid()->Children().Empty());
}

// Page X was not presented, so Dismiss answers false, x1 hears nothing and A keeps its place as
// the single presented element.
TEST_F(RootGridPresenterTest, DismissingAnElementNeverPresentedChangesNothing) {
  auto shown = Page("A", {Listen("a1")});
  Present(shown);
  log.clear();
  EXPECT_FALSE(presenter->Dismiss(Page("X", {Listen("x1")})));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(presenter->PresentationGrid()->Children().Size(), 1u);
  EXPECT_TRUE(presenter->IsTopRootElement(shown));
}

TEST_F(RootGridPresenterTest, AnEmptyStackHasNoTop) {
  EXPECT_FALSE(presenter->IsTopRootElement(Page("A")));
  EXPECT_FALSE(presenter->IsRootElement(Page("A")));
}

// The walk stops at an element of the requested type even when its name differs. Looking for the
// Border "target", it meets "wrapper", skips the "target" inside it, and goes on through the grid
// "inner" to the second one.
TEST_F(RootGridPresenterTest, FindSearchesDepthFirstAndDoesNotLookInsideATypedElementOfAnotherName) {
  auto hidden = std::make_shared<Border>();
  hidden->Name("target");
  auto wrapper = std::make_shared<Border>();
  wrapper->Name("wrapper");
  wrapper->Child(hidden);
  auto reachable = std::make_shared<Border>();
  reachable->Name("target");
  Present(Page("A", {wrapper, Page("inner", {reachable})}));

  // An empty name accepts the first element of the type whatever it is called, here the Border
  // named "wrapper".
  EXPECT_EQ(presenter->Find<Border>(""), wrapper);
  // Inside the wrapper (a Border of another name) nobody looks.
  EXPECT_EQ(presenter->Find<Border>("target"), reachable);
  // The test grid comes first among the root grid's children, so it is the first Grid the walk
  // meets.
  EXPECT_EQ(presenter->Find<Grid>(""), presenter->TestGrid);
  // The presentation grid is itself an unnamed grid, so no named grid below it is reached.
  EXPECT_EQ(presenter->Find<Grid>("inner"), nullptr);
  EXPECT_EQ(presenter->Find<Border>("nobody"), nullptr);
}

// The spinner keeps the row of the first request, 0 for Top, although the second asks for Bottom.
// The open count goes from 2 to 1 to 0 and the indicator hides at 0. Both rounds share one
// presenter, so the first must leave nothing open for the second.
TEST_F(RootGridPresenterTest, OverlappingRequestsKeepTheIndicatorUntilBothAreCancelledInEitherOrder) {
  for (bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
    auto first = presenter->ShowLoading(std::string("first"), {}, LoadingState::Top);
    auto second = presenter->ShowLoading(std::string("second"), {}, LoadingState::Bottom);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(presenter->LoadingIndicator()->LoadingState(), 0);  // placed by the first
    (firstClosesFirst ? first : second).Cancel();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(presenter->OpenLoadingRequests(), 1u);
    (firstClosesFirst ? second : first).Cancel();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);
  }
}

// Top, Center and Bottom map to rows 0, 1 and 2, and the undefined value 7 falls to row 2. Each
// request is cancelled before the next, because a request that joins an open one does not move the
// spinner.
TEST_F(RootGridPresenterTest, TheFirstRequestPlacesTheSpinnerAndUnknownStatesGoToTheBottom) {
  struct Case {
    LoadingState state;
    int row;
  };
  for (auto c : {Case{LoadingState::Top, 0}, Case{LoadingState::Center, 1}, Case{LoadingState::Bottom, 2},
                 Case{static_cast<LoadingState>(7), 2}}) {
    auto source = presenter->ShowLoading(std::string("x"), {}, c.state);
    EXPECT_EQ(presenter->LoadingIndicator()->LoadingState(), c.row);
    EXPECT_EQ(Grid::GetRow(*presenter->LoadingIndicator()->LoadingGrid()), c.row);
    source.Cancel();
  }
  // Without a state the spinner goes to row 1, the same as Center.
  auto plain = presenter->ShowLoading(std::string("plain"));
  EXPECT_EQ(presenter->LoadingIndicator()->LoadingState(), 1);
  plain.Cancel();
  EXPECT_FALSE(Shown());
}

// The returned source is tied to the caller's token: cancelling the caller's source cancels it too
// and closes the request at once, with no dispatcher run in between.
TEST_F(RootGridPresenterTest, TheCallersTokenClosesTheRequestToo) {
  CancellationTokenSource caller;
  auto source = presenter->ShowLoading(std::string("x"), caller.Token(), LoadingState::Center);
  EXPECT_TRUE(Shown());
  caller.Cancel();
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_FALSE(Shown());
}

// The request is still carried out far enough to place the spinner in row 0, but it is closed
// again by the time ShowLoading returns.
TEST_F(RootGridPresenterTest, AnAlreadyCancelledTokenShowsAndHidesAtOnce) {
  CancellationTokenSource caller;
  caller.Cancel();
  auto source = presenter->ShowLoading(std::string("x"), caller.Token(), LoadingState::Top);
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(presenter->LoadingIndicator()->LoadingState(), 0);
  EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);
}

// The join guarantees that Cancel has returned before the checks. The indicator must still be
// visible then, because the closing waits in the dispatcher's queue until this thread runs it.
TEST_F(RootGridPresenterTest, ARequestCancelledOnAnotherThreadClosesOnTheUserInterfaceThread) {
  auto source = presenter->ShowLoading(std::string("x"), {}, LoadingState::Center);
  std::thread pool([&] { source.Cancel(); });
  pool.join();
  // Posted, not yet run.
  EXPECT_TRUE(Shown());
  EXPECT_EQ(presenter->OpenLoadingRequests(), 1u);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);
}

// Requests are told apart by themselves and not by their text; matching on "same" would let the
// first Cancel close both.
TEST_F(RootGridPresenterTest, EqualRequestsCloseOneAtATime) {
  auto first = presenter->ShowLoading(std::string("same"));
  auto second = presenter->ShowLoading(std::string("same"));
  first.Cancel();
  EXPECT_TRUE(Shown());
  second.Cancel();
  EXPECT_FALSE(Shown());
}

// Sets Ok so that the test can see that a Close made through the frame's Popup arrived here.
class ClosingPopup : public Platform::Runtime::Object, public AppModel::IPopup {
 public:
  void Close(AppModel::OnCloseEventArgs& e) override { e.Ok = true; }
};

// The generated name has the usual text form of a GUID: 36 characters with the first hyphen after
// eight digits, at index 8. Two nameless frames must differ, while a given name is kept as it is.
TEST(CoreFrameTest, ANamelessFrameGetsANewIdentifierAndCarriesItsPopup) {
  AppModel::CoreFrame first;
  AppModel::CoreFrame second;
  EXPECT_EQ(first.FrameName().size(), 36u);
  EXPECT_EQ(first.FrameName()[8], '-');
  EXPECT_NE(first.FrameName(), second.FrameName());
  EXPECT_EQ(AppModel::CoreFrame("Pages").FrameName(), "Pages");

  EXPECT_EQ(first.Popup(), nullptr);
  auto popup = std::make_shared<ClosingPopup>();
  first.Popup(popup);
  ASSERT_EQ(first.Popup(), popup);
  AppModel::OnCloseEventArgs args;
  EXPECT_FALSE(args.Ok);
  EXPECT_FALSE(args.Cancel);
  first.Popup()->Close(args);
  EXPECT_TRUE(args.Ok);
  first.Popup(nullptr);
  EXPECT_EQ(first.Popup(), nullptr);
}

// The statics reach the current shell model's presenter.
class RootGridPresenterExtTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The global slots are saved before a test can install a shell model and restored in TearDown,
  // so a model made by Launch does not leak into later tests.
  void SetUp() override {
    DispatcherTest::SetUp();
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    window = Window::Create({400, 300});
  }
  void TearDown() override {
    saved.Restore();
    window.reset();
    DispatcherTest::TearDown();
  }
  // Installs a fresh current model, presents the frame through it and returns the presenter of
  // that launch. Tests that need a second launch on the same model call the model's own Launch,
  // since this helper would replace the model.
  std::shared_ptr<RootGridPresenter> Launch(const std::shared_ptr<FrameworkElement>& frame) {
    AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
    auto model = AppModel::AppModel::CurrentModel();
    model->Launch(frame);
    dispatcher->RunUntilIdle();
    return model->RootGridPresenter();
  }

  Lumiva::Testing::AppFolders folders;
  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<Window> window;
};

using Ext = AppModel::RootGridPresenterExt;
using LoadingExt = AppModel::RootGridPresenterLoadingExt;

// Launch is not called here, so there is no current model. Presenting, dismissing, IsRootElement
// and showing the indicator throw, while the two questions about the top element answer false.
TEST_F(RootGridPresenterExtTest, WithoutAShellModelTheStaticsFailOrAnswerFalse) {
  auto element = std::make_shared<Border>();
  try {
    Ext::PresentAsRootElemenet(element);
    FAIL() << "presented without a model";
  } catch (const Platform::Runtime::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "CurrentModel");
  }
  EXPECT_THROW(Ext::DismissRootElemenet(element), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(Ext::IsRootElement(element), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(LoadingExt::ShowLoadingUntilCanceled(std::string("x"), CancellationTokenSource().Token()),
               Platform::Runtime::ArgumentNullException);
  EXPECT_FALSE(Ext::IsTopRootElement(element));
  EXPECT_FALSE(Ext::IsChildOfTopRootElement(element));
}

// The old presenter is still held when the model launches again, so its address cannot be reused
// and the inequality proves that a new one was made.
TEST_F(RootGridPresenterExtTest, LaunchPresentsTheFrameOnANewPresenterEachTime) {
  auto frame = std::make_shared<Frame>();
  auto presenter = Launch(frame);
  ASSERT_TRUE(presenter);
  EXPECT_EQ(window->Content(), presenter->WindowFrame());
  EXPECT_TRUE(Ext::IsTopRootElement(frame));

  auto page = std::make_shared<Border>();
  auto popup = std::make_shared<Grid>();
  popup->Children().Append(page);
  Ext::PresentAsRootElemenet(popup);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(Ext::IsChildOfTopRootElement(page));
  EXPECT_TRUE(Ext::IsChildOfRootElement(page));
  // The page stays inside the popup after the dismissal. Both answers turn false because the popup
  // itself is no longer a root element.
  EXPECT_TRUE(Ext::DismissRootElemenet(popup));
  EXPECT_FALSE(Ext::IsChildOfRootElement(page));
  EXPECT_FALSE(Ext::IsChildOfTopRootElement(page));

  auto again = std::make_shared<Frame>();
  AppModel::AppModel::CurrentModel()->Launch(again);
  dispatcher->RunUntilIdle();
  auto replaced = AppModel::AppModel::CurrentModel()->RootGridPresenter();
  EXPECT_NE(replaced, presenter);
  EXPECT_EQ(window->Content(), replaced->WindowFrame());
  EXPECT_TRUE(Ext::IsTopRootElement(again));
}

// Unlike the presenter's own ShowLoading, which hands back a cancelled source for a cancelled
// token, the static opens no request and returns a source that is not cancelled. A finished task
// and an empty one are likewise skipped.
TEST_F(RootGridPresenterExtTest, ACancelledTokenOrAnEndedTaskShowsNothing) {
  auto presenter = Launch(std::make_shared<Frame>());
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto source = LoadingExt::ShowLoadingUntilCanceled(std::string("x"), cancelled.Token(), LoadingState::Top);
  EXPECT_FALSE(source.IsCancellationRequested());
  EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);

  Platform::Threading::TaskCompletionSource<void> done;
  done.TrySetResult();
  LoadingExt::ShowLoadingUntilEnd(std::string("x"), done.GetTask());
  LoadingExt::ShowLoadingUntilEnd(std::string("x"), {});
  EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);
  EXPECT_EQ(presenter->LoadingIndicator()->Visibility(), Visibility::Collapsed);
}

TEST_F(RootGridPresenterExtTest, ShowLoadingUntilEndHidesWhenTheTaskEndsHoweverItEnds) {
  auto presenter = Launch(std::make_shared<Frame>());
  enum class End { Result, Fault, Cancel, CallerCancels };
  for (End end : {End::Result, End::Fault, End::Cancel, End::CallerCancels}) {
    SCOPED_TRACE(static_cast<int>(end));
    Platform::Threading::TaskCompletionSource<void> work;
    auto source = LoadingExt::ShowLoadingUntilEnd(std::string("x"), work.GetTask());
    EXPECT_EQ(presenter->LoadingIndicator()->Visibility(), Visibility::Visible);
    switch (end) {
      case End::Result: work.TrySetResult(); break;
      case End::Fault: work.TrySetException(std::make_exception_ptr(std::runtime_error("failed"))); break;
      case End::Cancel: work.TrySetCanceled(); break;
      case End::CallerCancels: source.Cancel(); break;
    }
    // The end of the work may reach the indicator through the dispatcher, so the queue is run
    // before the indicator is checked.
    dispatcher->RunUntilIdle();
    EXPECT_EQ(presenter->LoadingIndicator()->Visibility(), Visibility::Collapsed);
    EXPECT_EQ(presenter->OpenLoadingRequests(), 0u);
    // After the caller cancels, the task is still pending. Ending it now lets its completion run
    // against a request that is already closed.
    if (end == End::CallerCancels) work.TrySetResult();
    dispatcher->RunUntilIdle();
  }
}

}  // namespace

// Pressing and releasing Escape raises the window's back request, which the model passes on as
// BackKeyPressed. A count of 1 after two launches shows that relaunching did not add a second
// forwarder.
TEST_F(RootGridPresenterExtTest, TheWindowsBackRequestReachesBackKeyPressedOnce) {
  Launch(std::make_shared<Frame>());
  auto model = AppModel::AppModel::CurrentModel();
  model->Launch(std::make_shared<Frame>());  // a second launch forwards once, not twice
  int pressed = 0;
  auto token = model->BackKeyPressed.add([&](const auto&, Platform::UI::BackRequestedEventArgs& args) {
    ++pressed;
    args.Handled(true);
  });
  bool handled = false;
  // Added after the model's forwarding, this handler sees the arguments once BackKeyPressed has
  // marked them, which shows that Handled travels back to the window's event.
  window->BackRequested.add([&](const auto&, Platform::UI::BackRequestedEventArgs& args) { handled = args.Handled(); });
  window->Input().KeyDown(Platform::UI::VirtualKey::Escape);
  window->Input().KeyUp(Platform::UI::VirtualKey::Escape);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(handled);
  // The handler refers to the local `pressed`, so it is taken off before the test body ends; the
  // model lives on beyond it.
  model->BackKeyPressed.remove(token);
}

namespace {

// A second page, an added control and a loading request together still count as 1. Removing the
// page and the control leaves 1 because of the indicator, and cancelling the request brings the
// count to 0.
TEST_F(RootGridPresenterTest, CountsAsOneOverlayOfTheWindowWhileAnythingLiesOverThePage) {
  Present(Page("page"));
  EXPECT_EQ(window->OverlayCount(), 0) << "the page itself is no overlay";

  auto over = Page("over");
  Present(over);
  auto control = std::make_shared<Border>();
  presenter->AddControl(control);
  auto loading = presenter->ShowLoading(std::string("load"), {}, LoadingState::Center);
  EXPECT_EQ(window->OverlayCount(), 1) << "one for the presenter, however much it holds";

  presenter->Dismiss(over);
  presenter->RemoveControl(control);
  EXPECT_EQ(window->OverlayCount(), 1) << "the indicator still shows";
  loading.Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(window->OverlayCount(), 0);
}

}  // namespace
