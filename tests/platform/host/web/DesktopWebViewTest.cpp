/*
 * Checks the desktop's web view against real pages: where its native view lies, what it reports,
 * where its pages may go and what it leaves on disk. SetUp installs a factory that wraps each new
 * back-end in Watched, which keeps the fixture's live pointer current, so a test can ask the
 * native side directly. Tests place an element on the page, navigate it to the local servers and
 * wait for lines gathered in completed, notified or the trace. A change to the elements reaches
 * the native view after a layout pass, so UpdateLayout comes before the place is checked. Both the
 * waits and the native checks need the page's processes to be running, hence the long limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "pages/UserControls/ZendeskWebView.h"
#include "pages/Views/ConfirmationDialogView.h"
#include "platform/host/web/DesktopWebView.h"
#include "platform/net/Uri.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/web/WebView.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TraceCapture.h"

namespace {

using Platform::Host::DesktopWebView;
using Platform::UI::WebView;

// WebKit's pages run in processes of their own, which take real time to start: waits for them are
// long, and end as soon as what they wait for has happened.
constexpr std::chrono::seconds kViewPageTime{60};

// A page that says what its address asks: ?say=text notifies the text once loaded, ?go=address
// sends the page on by itself.
constexpr const char* kSayingPage = R"(<!doctype html><html><body style="margin:0">
<a id="file" href="file:///etc/hostname">local</a>
<a id="ftp" href="ftp://files.invalid/list">files</a>
<a id="blank" href="/opened" target="_blank" style="display:block;position:fixed;left:0;top:0;width:100%;height:100%">new</a>
<script>
var query = new URLSearchParams(location.search);
if (query.get('say') !== null) window.external.notify(query.get('say'));
if (query.get('go') !== null) location.href = query.get('go');
if (query.get('away') !== null) document.getElementById(query.get('away')).click();
if (query.get('keep') !== null) { document.cookie = 'kept=1; max-age=86400'; localStorage.setItem('kept', '1'); }
</script></body></html>)";

// The desktop's back-end, known to the test while it lives.
class Watched : public Platform::UI::IWebViewBackend {
 public:
  // The cast reads made_, not the parameter, which the move has already emptied. For a back-end of
  // another type the cast gives null, and the tests then see no live view.
  Watched(std::unique_ptr<Platform::UI::IWebViewBackend> made, DesktopWebView*& live)
      : made_(std::move(made)), live_(live) {
    live_ = dynamic_cast<DesktopWebView*>(made_.get());
  }
  // The pointer is cleared only while it still names this back-end: a second view made later would
  // have put its own there. The body runs before made_ is destroyed, so the comparison is with an
  // object that still exists.
  ~Watched() override {
    if (live_ == made_.get()) live_ = nullptr;
  }
  void Navigate(const std::string& uri) override { made_->Navigate(uri); }
  void Place(const Platform::UI::Rect& bounds, bool shown) override { made_->Place(bounds, shown); }

 private:
  std::unique_ptr<Platform::UI::IWebViewBackend> made_;
  // Refers to the fixture's own pointer, so the fixture has to outlast each wrapper.
  DesktopWebView*& live_;
};

// Web views in a real window on the virtual display, with the desktop's back-end, showing pages
// of servers on 127.0.0.1.
class DesktopWebViewTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Both servers answer the same paths with the same page, so two addresses may differ in their
    // origin alone. That is what the notification test needs.
    for (auto* server : {&help, &other}) {
      server->Handle("GET", "/windows/help.html", [](const auto&, httplib::Response& reply) {
        reply.set_content(kSayingPage, "text/html");
      });
      server->Handle("GET", "/say.html", [](const auto&, httplib::Response& reply) { reply.set_content(kSayingPage, "text/html"); });
      server->Handle("GET", "/missing.html", [](const auto&, httplib::Response& reply) {
        reply.status = 404;
        reply.set_content("<p>gone</p>", "text/html");
      });
    }
    auto desktop = DesktopWebView::For(*host);
    // The lambda keeps a copy of the factory and the fixture's address. It must be uninstalled
    // before the fixture goes, which TearDown does.
    Platform::UI::WebViewBackends::Install([this, desktop](Platform::UI::IWebViewEvents& events) {
      return std::unique_ptr<Platform::UI::IWebViewBackend>(new Watched(desktop(events), live));
    });
    window->Content(page);
  }
  // The order matters: the elements leave first, so that their back-ends go while live and the
  // host can still be used, and then the factory that holds the fixture's address is taken out.
  // The settings file is removed before the reload, so that a help address written by one test
  // does not reach the next. Removing a file that was never written is no error.
  void TearDown() override {
    page->Children().Clear();
    window->UpdateLayout();
    Platform::UI::WebViewBackends::Install(nullptr);
    live = nullptr;
    std::filesystem::remove(folders.Local() / "config.json");
    Platform::Storage::AppConfig::Reload();
    DesktopTest::TearDown();
  }

  std::string At(const std::string& path) const { return help.BaseUrl() + path; }
  static std::string Escaped(const std::string& text) { return Platform::Net::Uri::EscapeDataString(text); }

  // A web view placed on the page, recording what it reports.
  std::shared_ptr<WebView> PlaceView(double x, double y, double width, double height) {
    auto view = Place(std::make_shared<WebView>(), x, y, width, height);
    Record(*view);
    window->UpdateLayout();
    return view;
  }
  // Each finished navigation becomes one line, such as the address followed by "ok 200" or "failed
  // 404", so that a test can compare outcomes and their order in one list.
  void Record(WebView& view) {
    view.NavigationCompleted.add([this](const auto&, const auto& args) {
      completed.push_back(args.Uri() + " " + (args.IsSuccess() ? "ok " : "failed ") + std::to_string(args.HttpStatusCode()));
    });
    view.ScriptNotify.add([this](const auto&, const auto& args) { notified.push_back(args.Value()); });
  }
  // The space after the address keeps a longer one from matching: a wait for /say.html is not met
  // by "/say.html?away=file ok 200". A failed navigation counts as completed too, and a line from
  // an earlier navigation meets the wait at once, so repeated addresses need the list cleared.
  bool Completed(const std::string& uri) {
    return WaitFor([&] {
      return std::any_of(completed.begin(), completed.end(), [&](const auto& line) { return line.starts_with(uri + " "); });
    }, kViewPageTime);
  }
  bool Traced(const std::string& text) {
    return WaitFor([&] {
      auto lines = trace.Lines();
      return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
    }, kViewPageTime);
  }
  // The native view's rectangle in device pixels, once it lies there.
  bool NativeAt(int x, int y, int width, int height) {
    // Tests give places in the element tree's units. At a scale of 2, the place 30, 40, 300, 200
    // is expected at 60, 80, 600, 400.
    DesktopWebView::Area expected{x * Scale(), y * Scale(), width * Scale(), height * Scale()};
    // The pointer is tested on each try, because there may be no back-end yet or it may have gone
    // meanwhile.
    if (WaitFor([&] { return live && live->Shown() == expected; }, kViewPageTime)) return true;
    auto shown = live ? live->Shown() : std::nullopt;
    ADD_FAILURE() << "the native view lies at " << (shown ? std::to_string(shown->x) + "," + std::to_string(shown->y) + " " +
                                                              std::to_string(shown->width) + "x" + std::to_string(shown->height)
                                                        : std::string("nowhere"));
    return false;
  }
  // A back-end that has gone does not count as hidden: without one this waits and then fails, so a
  // test cannot mistake a destroyed view for one that is merely out of sight.
  bool NativeHidden() {
    return WaitFor([&] { return live && !live->Shown(); });
  }
  // Every file below a folder.
  static std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    // Folders are listed along with files, so even an empty folder left behind makes the list
    // differ.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) found.push_back(entry.path().string());
    return found;
  }

  // Declared first and so destroyed last, after the folders, the trace and the servers below.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TraceCapture trace;
  Lumiva::Testing::HttpTestServer help;
  Lumiva::Testing::HttpTestServer other;
  // Null until a view gets its back-end and again once that back-end is destroyed. With several
  // views it names the newest.
  DesktopWebView* live = nullptr;
  std::vector<std::string> completed;
  std::vector<std::string> notified;
};

TEST_F(DesktopWebViewTest, TheHelpPagesNotificationsResizeTheNativeViewOnlyFromItsOrigin) {
  // The control takes its help page from this setting, so the file is written and read again
  // before the control is created.
  Lumiva::Testing::WriteText(folders.Local() / "config.json", R"({"Site": {"HelpBaseUrl": ")" + help.BaseUrl() + R"(/"}})");
  Platform::Storage::AppConfig::Reload();
  auto control = Place(LumivaPro::UserControls::ZendeskWebView::Create(), 10, 10, 600, 500);
  auto view = control->Zendesk();
  Record(*view);
  window->UpdateLayout();
  ASSERT_TRUE(Completed(At("/windows/help.html"))) << "the help page loads with the control";
  // The size before any notification, to compare with below.
  const auto width = view->ActualWidth(), height = view->ActualHeight();

  view->Navigate(At("/say.html?say=Open"));
  ASSERT_TRUE(WaitFor([&] { return notified == std::vector<std::string>{"Open"}; }, kViewPageTime));
  // Hearing the text is not enough: a resize could still follow it, so pending work runs before
  // the width is compared.
  Settle();
  EXPECT_EQ(view->ActualWidth(), width) << "case counts";

  view->Navigate(At("/say.html?say=open"));
  ASSERT_TRUE(WaitFor([&] { return notified.size() == 2; }, kViewPageTime));
  // The notification "open" makes the view 400 by 400. The control starts at 10, 10 and is 600 by
  // 500, so the view's corner is at 10 + 600 - 400 = 210 and 10 + 500 - 400 = 110.
  window->UpdateLayout();
  // The view sits in the control's lower right corner.
  EXPECT_TRUE(NativeAt(210, 110, 400, 400)) << "the native view follows the element";

  // The page goes to another origin by itself, which asks to close: not heard.
  view->Navigate(At("/say.html?go=" + Escaped(other.BaseUrl() + "/say.html?say=close")));
  // The trace line shows that the other origin's page did load and speak. Without it, the
  // unchanged count below could just mean that the page had not arrived yet.
  ASSERT_TRUE(Traced("ignored a notification from 127.0.0.1"));
  Settle();
  window->UpdateLayout();
  EXPECT_EQ(notified.size(), 2u);
  EXPECT_TRUE(NativeAt(210, 110, 400, 400));
  // The first size must differ from 400, or the checks of the opened size would hold without any
  // resize.
  EXPECT_NE(width, 400.0);
  EXPECT_NE(height, 400.0);
}

TEST_F(DesktopWebViewTest, TheNativeViewFollowsTheElementsPlaceVisibilityAndWhatLiesOverThePage) {
  auto view = PlaceView(30, 40, 300, 200);
  view->Navigate(At("/say.html"));
  ASSERT_TRUE(Completed(At("/say.html")));
  EXPECT_TRUE(NativeAt(30, 40, 300, 200));

  // Left and width change while top and height stay, so the move and the new size are both seen in
  // one rectangle.
  Platform::UI::Canvas::SetLeft(*view, 60);
  view->Width(250);
  window->UpdateLayout();
  EXPECT_TRUE(NativeAt(60, 40, 250, 200));

  view->Visibility(Platform::UI::Visibility::Collapsed);
  window->UpdateLayout();
  EXPECT_TRUE(NativeHidden());
  // No new navigation is made: the view comes back to its last place by visibility alone.
  view->Visibility(Platform::UI::Visibility::Visible);
  window->UpdateLayout();
  EXPECT_TRUE(NativeAt(60, 40, 250, 200));

  // A flyout in the popup layer lies over the page: the native view would cover it.
  auto flyout = std::make_shared<Platform::UI::Border>();
  flyout->Background(Brush(200, 30, 30));
  Platform::UI::PopupRoot::Layer layer;
  layer.element = flyout;
  layer.kind = Platform::UI::PopupLayerKind::LightDismiss;
  // The layer is moved away here, but the flyout's own pointer stays, and it is what names the
  // layer when closing.
  window->Popups().Open(std::move(layer));
  window->UpdateLayout();
  EXPECT_TRUE(NativeHidden());
  window->Popups().Close(*flyout);
  window->UpdateLayout();
  EXPECT_TRUE(NativeAt(60, 40, 250, 200)) << "it returns once nothing lies over the page";

  // Unloaded, the native view goes with its element.
  page->Children().Clear();
  // The local pointer still holds the element, so it is leaving the tree, not the element's
  // destruction, that ends the back-end.
  window->UpdateLayout();
  EXPECT_EQ(live, nullptr) << "the back-end went with the element";
}

TEST_F(DesktopWebViewTest, TheLoadingIndicatorAndTheConfirmationDialogHideTheNativeViewUntilTheyGo) {
  Lumiva::Testing::InitAppModel();
  auto frame = std::make_shared<Platform::UI::Frame>();
  ::AppModel::AppModel::CurrentModel()->Launch(frame);
  // The page becomes the content of the launched frame before the view is placed on it.
  frame->Content(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(page)));
  auto view = PlaceView(20, 30, 320, 240);
  view->Navigate(At("/say.html"));
  ASSERT_TRUE(Completed(At("/say.html")));
  ASSERT_TRUE(NativeAt(20, 30, 320, 240));

  auto loading = ::AppModel::AppModel::CurrentModel()->RootGridPresenter()->ShowLoading(
      Platform::Runtime::Value(std::string("loading")), {}, ::AppModel::LoadingState::Center);
  window->UpdateLayout();
  EXPECT_TRUE(NativeHidden()) << "the loading indicator";
  // Taking the indicator down may leave work queued, so that work runs and a layout pass follows
  // before the view is expected back.
  loading.Cancel();
  Settle();
  window->UpdateLayout();
  EXPECT_TRUE(NativeAt(20, 30, 320, 240));

  auto dialog = LumivaPro::Views::ConfirmationDialogView::Create();
  // The call returns while the dialog is still open. Its task is kept and must have completed once
  // the dialog is closed below.
  auto answer = dialog->ShowAsync("win_want_to_apply_changes_question", "gen_save", "windows_dont_save", "gen_cancel");
  window->UpdateLayout();
  EXPECT_TRUE(NativeHidden()) << "the confirmation dialog";
  dialog->CloseDialog(LumivaPro::Views::ConfirmationDialogResult::Cancel);
  Settle();
  window->UpdateLayout();
  EXPECT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(NativeAt(20, 30, 320, 240));
}

TEST_F(DesktopWebViewTest, NavigationsReportTheirOutcomeAndOnlyWebAddressesAreFollowed) {
  auto view = PlaceView(0, 0, 400, 300);
  std::vector<std::string> starting;
  // Attached before the first navigation, so the front of this list is the first address
  // announced.
  view->NavigationStarting.add([&](const auto&, auto& args) { starting.push_back(args.Uri()); });

  view->Navigate(At("/say.html"));
  ASSERT_TRUE(Completed(At("/say.html")));
  view->Navigate(At("/missing.html"));
  ASSERT_TRUE(Completed(At("/missing.html")));
  // Nothing listens there any more.
  std::string closed;
  {
    Lumiva::Testing::HttpTestServer gone;
    closed = gone.BaseUrl() + "/nothing.html";
  }
  // No server answers here, so there is no HTTP status to give and the outcome carries 0.
  view->Navigate(closed);
  ASSERT_TRUE(Completed(closed));
  // Comparing the whole list also shows that each navigation reported once and in order.
  EXPECT_EQ(completed, (std::vector<std::string>{At("/say.html") + " ok 200", At("/missing.html") + " failed 404",
                                                 closed + " failed 0"}));
  EXPECT_EQ(starting.front(), At("/say.html")) << "a navigation is announced before it is requested";

  // A page's own links to a file and to another scheme are stopped; the page stays.
  completed.clear();
  // The page clicks its own link while its script runs, so the attempt to leave is made during the
  // load.
  view->Navigate(At("/say.html?away=file"));
  ASSERT_TRUE(Completed(At("/say.html?away=file")));
  view->Navigate(At("/say.html?away=ftp"));
  ASSERT_TRUE(Completed(At("/say.html?away=ftp")));
  EXPECT_TRUE(Traced("stopped a navigation to files.invalid"));
  Settle();
  // Two lines and no more: the page's own load is reported, the stopped attempt to leave it is
  // not.
  EXPECT_EQ(completed, (std::vector<std::string>{At("/say.html?away=file") + " ok 200", At("/say.html?away=ftp") + " ok 200"}));
  EXPECT_EQ(view->Source(), At("/say.html?away=ftp"));

  // A handler that cancels stops the navigation before anything is asked of the server.
  view->NavigationStarting.add([](const auto&, auto& args) {
    if (args.Uri().find("cancelled") != std::string::npos) args.Cancel(true);
  });
  // Were this page loaded, it would also go on to another address by itself. The next navigation
  // gives the wait something to end on, and by then a request for the cancelled address would be
  // in the server's list.
  view->Navigate(At("/say.html?cancelled=1&go=" + Escaped(At("/say.html?after=1"))));
  view->Navigate(At("/say.html?next=1"));
  ASSERT_TRUE(Completed(At("/say.html?next=1")));
  for (const auto& request : help.Requests()) EXPECT_EQ(request.RawQuery.find("cancelled"), std::string::npos);
}

TEST_F(DesktopWebViewTest, ANewWindowGoesToTheLauncherAndTheKeyboardGoesToThePage) {
  Lumiva::Testing::LauncherRecording launcher;
  // The box lies at 420, below the view that ends at 300. It takes the focus first, so that losing
  // it to the page can be seen.
  auto box = Place(std::make_shared<Platform::UI::TextBox>(), 10, 420, 200, 30);
  auto view = PlaceView(0, 0, 400, 300);
  window->UpdateLayout();
  ASSERT_TRUE(window->Input().SetFocusedElement(box, Platform::UI::FocusState::Keyboard));
  view->Navigate(At("/say.html"));
  ASSERT_TRUE(Completed(At("/say.html")));
  // The click goes to a point on the screen, so the native view must already lie there. The page's
  // link covers its whole area, so any point within the view hits it.
  ASSERT_TRUE(NativeAt(0, 0, 400, 300));

  // A person's click on a link that opens a new window.
  ASSERT_EQ(Tool({"mousemove", "--window", "%w", Device(100), Device(100), "click", "1"}), 0);
  ASSERT_TRUE(WaitFor([&] { return !launcher.Launched().empty(); }, kViewPageTime));
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{At("/opened")});
  EXPECT_EQ(help.CountRequests("/opened"), 0u) << "nothing opened here";
  EXPECT_TRUE(WaitFor([&] { return live->HasKeyboard(); }));
  EXPECT_TRUE(WaitFor([&] { return window->Input().FocusedElement() == nullptr; }))
      << "the element tree's focus leaves while the page has the keyboard";
}

TEST_F(DesktopWebViewTest, AViewThatOutlivesItsWindowShowsNothingAndGoesQuietly) {
  auto view = PlaceView(0, 0, 300, 200);
  view->Navigate(At("/say.html"));
  ASSERT_TRUE(Completed(At("/say.html")));
  // The host goes while the element, its page and the window object stay, so the back-end has to
  // cope without its native window.
  host.reset();
  view->Navigate(At("/say.html?later=1"));
  EXPECT_TRUE(Traced("the window has gone; 127.0.0.1 is not shown"));
  EXPECT_FALSE(live->Shown());
  page->Children().Clear();
  // Unloading must still destroy the back-end when the host has gone before it.
  window->UpdateLayout();
  EXPECT_EQ(live, nullptr);
}

TEST_F(DesktopWebViewTest, NothingIsWrittenUnderTheDataFolders) {
  Lumiva::Testing::TempDirectory home;
  // The web engine's processes start with the first view, and take these with them.
  folders.SetEnvironment("XDG_DATA_HOME", (home.Path() / "data").string());
  folders.SetEnvironment("XDG_CACHE_HOME", (home.Path() / "cache").string());
  auto view = PlaceView(0, 0, 300, 200);
  // This page sets a cookie that lasts a day and a local storage entry, the kinds of data an
  // engine would otherwise keep on disk.
  view->Navigate(At("/say.html?keep=1&say=stored"));
  ASSERT_TRUE(WaitFor([&] { return notified == std::vector<std::string>{"stored"}; }, kViewPageTime));
  // The view goes before the folders are read, so files written as it closes are found as well.
  page->Children().Clear();
  window->UpdateLayout();
  Settle();
  for (const auto& folder : {folders.Local(), folders.Temporary(), home.Path()})
    EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{}) << folder;
}

}  // namespace
