/*
 * Drives a web view on a canvas and checks what its back end is told, mostly through a scripted
 * one that records navigations, bounds and visibility and can play the page's part. SetUp turns
 * three of the view's events into entries in vectors; a test acts, runs the dispatcher where the
 * outcome is queued, and compares the vectors. Tests with a scripted back end make it before Show,
 * and read Live() after Show, when the view has asked for its back end. The event handlers capture
 * the fixture, so it must outlive the events that reach them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/web/WebView.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedWebView.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;
using Lumiva::Testing::ScriptedWebView;

namespace {

constexpr const char* kHelp = "https://help.example/windows/help.html";

// A web view at 30,20 of 200 × 100 on a canvas filling the window, with its events recorded.
class WebViewTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Made on the test's user-interface thread, so that they have its dispatcher.
    page = std::make_shared<Canvas>();
    view = std::make_shared<WebView>();
    view->Width(200);
    view->Height(100);
    Canvas::SetLeft(*view, 30);
    Canvas::SetTop(*view, 20);
    page->Children().Append(view);
    // The address is recorded before the decision, so a navigation cancelled here still appears in
    // started. Only an exact match with cancelled is stopped.
    view->NavigationStarting.add([this](const auto&, auto& args) {
      started.push_back(args.Uri());
      args.Cancel(args.Uri() == cancelled);
    });
    view->NavigationCompleted.add([this](const auto&, const auto& args) {
      completed.push_back(args.Uri() + (args.IsSuccess() ? " ok " : " failed ") + std::to_string(args.HttpStatusCode()));
    });
    view->ScriptNotify.add([this](const auto&, const auto& args) { notified.push_back(args.Value()); });
  }

  // A plain substring search over the lines captured so far, so a negative check has to come after
  // the action that might have traced.
  bool Traced(const std::string& text) const {
    auto lines = trace.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
  }

  // As the first member it is destroyed after the others declared here, so the fixture's handles
  // to the view and the page are released before it does its work.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::TraceCapture trace;
  std::shared_ptr<Canvas> page;
  std::shared_ptr<WebView> view;
  // The handler reads this when the event is raised, so a test may set it halfway through.
  std::string cancelled;
  std::vector<std::string> started;
  std::vector<std::string> completed;
  std::vector<std::string> notified;
};

TEST_F(WebViewTest, WithoutABackEndANavigationCompletesFailedWithATraceLine) {
  Platform::UI::WebViewBackends::Install(nullptr);
  Show(page);
  view->Navigate(kHelp);
  // The completion is queued on the dispatcher, so handlers do not run while Navigate is still on
  // the stack.
  EXPECT_TRUE(completed.empty()) << "never inside Navigate";
  dispatcher->RunUntilIdle();
  EXPECT_EQ(completed, std::vector<std::string>{std::string(kHelp) + " failed 0"});
  EXPECT_TRUE(Traced("help.example"));
  EXPECT_FALSE(Traced("help.html")) << "the trace names hosts only";
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAddressesAreNavigated) {
  ScriptedWebView web;
  Show(page);
  // Four schemes that are not allowed, one address with no scheme and one with no host. Each still
  // completes once, hence 6, but none reaches the back end or changes Source.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,hi", "ftp://host/x",
                              "relative/page.html", "https:///no-host"}) {
    view->Navigate(refused);
  }
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(web.Live()->navigations.empty());
  EXPECT_EQ(completed.size(), 6u);
  EXPECT_TRUE(view->Source().empty());

  // Accepted addresses reach the back end within the call; the dispatcher is not run before the
  // check. Source keeps the later of the two.
  view->Navigate("http://plain.example/");
  view->Navigate(kHelp);
  EXPECT_EQ(web.Live()->navigations, (std::vector<std::string>{"http://plain.example/", kHelp}));
  EXPECT_EQ(view->Source(), kHelp);

  // The page's own navigations, links included, pass the same check, then the handlers.
  cancelled = "https://help.example/cancelled";
  // Start returns whether the page's own navigation may go on. The scheme is checked first, so of
  // these four just kHelp and the cancelled address reach the handler. The two Navigate calls
  // above added nothing to started.
  EXPECT_TRUE(web.Start(kHelp));
  EXPECT_FALSE(web.Start("file:///home/user/secret.txt"));
  EXPECT_FALSE(web.Start("about:blank"));
  EXPECT_FALSE(web.Start(cancelled));
  EXPECT_EQ(started, (std::vector<std::string>{kHelp, cancelled})) << "refused schemes never reach the handlers";
  EXPECT_TRUE(Traced("stopped a navigation to file:"));
}

TEST_F(WebViewTest, SettingSourceNavigatesOnce) {
  ScriptedWebView web;
  Show(page);
  view->Source(kHelp);
  // Comparing the whole list catches a setter that navigates itself and then again through the
  // property change.
  EXPECT_EQ(web.Live()->navigations, std::vector<std::string>{kHelp});
}

TEST_F(WebViewTest, NotificationsCountOnlyFromTheOriginNavigatedToAndUpToTheLimit) {
  ScriptedWebView web;
  Show(page);
  view->Navigate(kHelp);
  web.Load(kHelp);
  const std::string limit(WebView::MaxNotifyLength, 'x');
  // An origin is scheme, host and port. The second notification differs from kHelp in path and
  // query and still counts; the next three differ in host, scheme and port (444 against the
  // default 443) and are dropped.
  web.Notify(kHelp, "open");
  web.Notify("https://help.example/other/page.html?q=1", "close");
  web.Notify("https://evil.example/windows/help.html", "open");
  web.Notify("http://help.example/windows/help.html", "open");
  web.Notify("https://help.example:444/windows/help.html", "open");
  // The limit is inclusive: a text of exactly MaxNotifyLength arrives, one byte more does not. The
  // trace names 65537 bytes for the longer one, so the limit is 65536.
  web.Notify(kHelp, limit);
  web.Notify(kHelp, limit + "x");
  ASSERT_EQ(notified.size(), 3u);
  EXPECT_EQ(notified[0], "open");
  EXPECT_EQ(notified[1], "close");
  EXPECT_EQ(notified[2].size(), limit.size());
  EXPECT_TRUE(Traced("ignored a notification from evil.example"));
  EXPECT_TRUE(Traced("ignored a notification of 65537 bytes"));

  // After the view was sent elsewhere, the old origin no longer counts.
  view->Navigate("https://other.example/");
  // Navigate alone moves the accepted origin. No page has loaded at the new address yet, and the
  // old one is already refused.
  web.Notify(kHelp, "open");
  EXPECT_EQ(notified.size(), 3u);
}

TEST_F(WebViewTest, NewWindowsGoToTheBrowserUnlessAHandlerTookThem) {
  ScriptedWebView web;
  Lumiva::Testing::LauncherRecording launcher;
  Show(page);
  view->Navigate(kHelp);
  web.NewWindow("https://help.example/article");
  web.NewWindow("file:///etc/passwd");
  dispatcher->RunUntilIdle();
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{"https://help.example/article"})
      << "the launcher refuses what is not a web or mail address";

  // Setting Handled keeps the request from the launcher, so the count stays at the 1 from before.
  view->NewWindowRequested.add([](const auto&, auto& args) { args.Handled(true); });
  web.NewWindow("https://help.example/second");
  dispatcher->RunUntilIdle();
  EXPECT_EQ(launcher.Launched().size(), 1u);
}

TEST_F(WebViewTest, TheNativeViewFollowsLayoutVisibilityAndOverlays) {
  ScriptedWebView web;
  auto holder = std::make_shared<Border>();
  // The view leaves the canvas before the border takes it. Its own Left and Top no longer place
  // it, since they matter to a canvas parent, so the border gets the same 30,20.
  page->Children().Clear();
  holder->Child(view);
  Canvas::SetLeft(*holder, 30);
  Canvas::SetTop(*holder, 20);
  page->Children().Append(holder);
  Show(page);
  ASSERT_TRUE(web.Live());
  EXPECT_EQ(web.Live()->bounds, Rect(30, 20, 200, 100));
  EXPECT_TRUE(web.Live()->shown);

  // The move comes from the ancestor and the width from the view itself; one layout pass must
  // bring both to the back end.
  Canvas::SetLeft(*holder, 50);
  view->Width(400);
  window->UpdateLayout();
  EXPECT_EQ(web.Live()->bounds, Rect(50, 20, 400, 100));

  holder->Visibility(Visibility::Collapsed);
  window->UpdateLayout();
  EXPECT_FALSE(web.Live()->shown) << "a collapsed ancestor hides it";
  holder->Visibility(Visibility::Visible);
  window->UpdateLayout();
  EXPECT_TRUE(web.Live()->shown);

  {
    // The object returned by AddOverlay counts as one and the open popup layer as another, giving
    // 2. Dropping the first leaves 1, so the view stays hidden until Close brings the count to 0.
    // No layout pass runs in between: visibility follows the count directly.
    auto overlay = window->AddOverlay();
    EXPECT_FALSE(web.Live()->shown) << "something lies over the page";
    auto flyout = std::make_shared<Border>();
    PopupRoot::Layer layer;
    layer.element = flyout;
    layer.kind = PopupLayerKind::LightDismiss;
    window->Popups().Open(std::move(layer));
    EXPECT_EQ(window->OverlayCount(), 2);
    overlay.reset();
    EXPECT_FALSE(web.Live()->shown) << "the popup layer still holds something";
    window->Popups().Close(*flyout);
  }
  EXPECT_EQ(window->OverlayCount(), 0);
  EXPECT_TRUE(web.Live()->shown);
}

TEST_F(WebViewTest, UnloadingLetsTheBackEndGoAndAViewShownAgainReturnsToItsPage) {
  ScriptedWebView web;
  Show(page);
  view->Navigate(kHelp);
  page->Children().Clear();
  window->UpdateLayout();
  EXPECT_EQ(web.Live(), nullptr);
  page->Children().Append(view);
  window->UpdateLayout();
  ASSERT_TRUE(web.Live());
  // The view makes a second back end when it returns to the tree. That one starts with an empty
  // record, so its single navigation comes from the view remembering its page, not from a new
  // Navigate call.
  EXPECT_EQ(web.Made(), 2);
  EXPECT_EQ(web.Live()->navigations, std::vector<std::string>{kHelp});
}

TEST_F(WebViewTest, TheElementTreesFocusLeavesWhileTheViewHasTheKeyboard) {
  ScriptedWebView web;
  auto box = std::make_shared<TextBox>();
  page->Children().Append(box);
  Show(page);
  // The box must really hold the focus first, or the null below would prove nothing.
  ASSERT_TRUE(Input().SetFocusedElement(box, FocusState::Keyboard));
  web.TakeKeyboard();
  EXPECT_EQ(Input().FocusedElement(), nullptr);
}

}  // namespace
