/*
 * Checks the sign-in window with real pages from a local server that plays the provider. A test
 * starts a sign-in through the fixture's broker, waits for the window, a request or a trace line,
 * and then lets the page reach the end address or closes the window. The task's status, data and
 * error detail are the outcome, and the server's request list shows what was really asked for. The
 * broker holds a plain pointer to the host and keeps its cookies in a temporary folder, so brokers
 * made one after another share a store. Waiting also runs the desktop's loop, which a sign-in
 * needs in order to go on.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/host/web/WebAuthenticationWindow.h"
#include "platform/runtime/Exceptions.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/platform/host/XServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

using Platform::Host::WebAuthenticationWindow;
using Platform::Net::BrokerCookie;
using Platform::Net::Uri;
using Platform::Net::WebAuthenticationOptions;
using Platform::Net::WebAuthenticationResult;
using Platform::Net::WebAuthenticationStatus;
using Platform::Threading::Task;

namespace {

// WebKit's pages run in processes of their own, which take real time to start: waits for them are
// long, and end as soon as what they wait for has happened.
constexpr std::chrono::seconds kPageTime{90};

// What GLib complains of while one lives, from any thread: a call on a widget or web view that is
// already gone shows as a warning or critical, not as a failure of its own.
class GLibComplaints {
 public:
  // GLib hands back the earlier handler but not the data it was set with, so null is passed for it
  // when it is restored and when it is called.
  GLibComplaints() { previous_ = g_log_set_default_handler(&GLibComplaints::Record, this); }
  ~GLibComplaints() { g_log_set_default_handler(previous_, nullptr); }
  // GLib holds this object's address while it listens, so a copy would not be the one that hears,
  // and its destructor would put the handler back too early.
  GLibComplaints(const GLibComplaints&) = delete;
  GLibComplaints& operator=(const GLibComplaints&) = delete;

  // Returns a copy made under the lock, since other threads may be adding lines.
  std::vector<std::string> Heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  // GLib takes a plain function, so this is static and finds its object through the data pointer.
  // Errors, criticals and warnings are kept as "domain: message", and a missing domain leaves ":
  // message". Other levels are just passed on.
  static void Record(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
    auto* self = static_cast<GLibComplaints*>(data);
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
      std::lock_guard lock(self->mutex_);
      self->heard_.push_back(std::string(domain ? domain : "") + ": " + (message ? message : ""));
    }
    // The lock has ended with the block above, so the earlier handler runs without it, and a
    // message logged from inside that handler cannot block on it.
    self->previous_(domain, level, message, nullptr);
  }

  GLogFunc previous_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> heard_;
};

// A provider's sign-in pages on the test server, and the broker showing them over the program's
// window. The end address is on the same server, so that a request for it would be seen.
class WebAuthenticationWindowTest : public Lumiva::Testing::DesktopTest {
 protected:
  // The host must exist first, because the broker is given its address.
  void SetUp() override {
    DesktopTest::SetUp();
    broker = MakeBroker();
  }
  // The broker goes before the base class takes down the host it points to.
  void TearDown() override {
    broker.reset();
    DesktopTest::TearDown();
  }

  // The host's address is passed without ownership. Each call names the same store folder, which
  // lets a test replace the broker and look for what the last one kept.
  std::unique_ptr<WebAuthenticationWindow> MakeBroker() {
    return std::make_unique<WebAuthenticationWindow>(WebAuthenticationWindow::Options{Store(), host.get()});
  }
  std::filesystem::path Store() const { return folder.Path() / "WebAuthentication"; }

  std::string Address(const std::string& path) const { return server.BaseUrl() + path; }
  std::string End() const { return Address("/end"); }

  void Html(const std::string& path, const std::string& html) {
    // The page is captured by value, because the handler answers requests long after this call has
    // returned.
    server.Handle("GET", path, [html](const auto&, httplib::Response& response) {
      response.set_content(html, "text/html");
    });
  }
  void Redirect(const std::string& path, const std::string& location) {
    server.Handle("GET", path, [location](const auto&, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", location);
    });
  }

  // The end address is the same for each sign-in started here, so tests choose the outcome by the
  // start page.
  Task<WebAuthenticationResult> Start(const std::string& start) {
    return broker->AuthenticateAsync(WebAuthenticationOptions::None, Uri(start), Uri(End()));
  }
  // If the sign-in does not end in time, the test is marked failed and a made-up result is
  // returned, rather than asking an unfinished task for its own.
  WebAuthenticationResult Outcome(const Task<WebAuthenticationResult>& task) {
    EXPECT_TRUE(WaitFor([&] { return task.IsCompleted(); }, kPageTime)) << "the sign-in never ended";
    if (!task.IsCompleted()) return {"never ended", WebAuthenticationStatus::UserCancel, 0};
    return task.Result();
  }
  // Waits until the sign-in window shows, having asked the server for `path`.
  bool Showing(const std::string& path) {
    // Both are needed: the window has an id of its own once it is up, and the request shows that
    // the page was asked for. The id is 0 while no window is open.
    return WaitFor([&] { return broker->NativeId() != 0 && server.CountRequests(path) > 0; }, kPageTime);
  }
  bool Traced(const std::string& text) {
    return WaitFor([&] {
      auto lines = trace.Lines();
      return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
    }, kPageTime);
  }
  // The window must already be open, since its id is read here. Callers first wait for the page or
  // for a trace line.
  WebAuthenticationResult CloseAndWait(const Task<WebAuthenticationResult>& task) {
    Lumiva::Testing::XServer::AskToClose(broker->NativeId());
    return Outcome(task);
  }

  // The broker is declared last and so destroyed first, while the folder with its store still
  // exists.
  Lumiva::Testing::TraceCapture trace;
  Lumiva::Testing::TempDirectory folder;
  Lumiva::Testing::HttpTestServer server;
  std::unique_ptr<WebAuthenticationWindow> broker;
};

TEST_F(WebAuthenticationWindowTest, ARedirectToTheEndAddressEndsTheSignInWithItWithoutRequestingIt) {
  // The location is relative, and the result is expected as the full address it resolves to.
  Redirect("/by-302", "/end?code=c302&state=s1");
  Html("/by-script", "<p>Signing in</p><script>location.href = '/end?code=cscript&state=s2';</script>");
  Redirect("/hop", "/by-302-later");
  // The chain ends at /end/more, below the end address rather than at it, and this counts as
  // reaching it.
  Redirect("/by-302-later", Address("/end/more?code=chain"));
  struct Case {
    const char* start;
    std::string expected;
  };
  // The same broker runs the three sign-ins in turn, so each must leave it ready for the next.
  for (const auto& [start, expected] : {Case{"/by-302", Address("/end?code=c302&state=s1")},
                                        Case{"/by-script", Address("/end?code=cscript&state=s2")},
                                        Case{"/hop", Address("/end/more?code=chain")}}) {
    SCOPED_TRACE(start);
    auto result = Outcome(Start(Address(start)));
    EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::Success);
    EXPECT_EQ(result.ResponseData, expected);
    EXPECT_EQ(result.ResponseErrorDetail, 0u);
    EXPECT_EQ(broker->NativeId(), 0u) << "the window went away";
  }
  // The end address is on this server, so following the redirect instead of catching it would
  // appear in this list.
  for (const auto& request : server.Requests()) EXPECT_FALSE(request.Path.starts_with("/end")) << request.Path;
}

TEST_F(WebAuthenticationWindowTest, TheWindowOpensOverTheProgramsWindowAndClosingItIsUserCancel) {
  Html("/login", "<form><input name=user></form>");
  auto task = Start(Address("/login"));
  ASSERT_TRUE(Showing("/login"));
  EXPECT_EQ(Lumiva::Testing::XServer::TransientFor(broker->NativeId()), host->NativeId());
  // The page alone ends nothing: the task stays open until the person acts.
  EXPECT_FALSE(task.IsCompleted());
  auto result = CloseAndWait(task);
  EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::UserCancel);
  EXPECT_EQ(result.ResponseData, "");
  EXPECT_EQ(result.ResponseErrorDetail, 0u);
  EXPECT_EQ(broker->NativeId(), 0u);
}

TEST_F(WebAuthenticationWindowTest, AnHttpErrorOrAFailedLoadIsErrorHttpWithTheStatus) {
  for (int status : {500, 403}) {
    server.Handle("GET", "/status" + std::to_string(status), [status](const auto&, httplib::Response& response) {
      response.status = status;
      // The error comes with a page that could be shown, yet the sign-in must end with the status.
      response.set_content("<p>Something went wrong</p>", "text/html");
    });
  }
  std::string closedPort;
  {
    // The server is gone at the end of this block, which leaves an address where nothing answers.
    // No status arrives from it, so the expected detail is 0.
    Lumiva::Testing::HttpTestServer gone;
    closedPort = gone.BaseUrl();
  }
  struct Case {
    std::string start;
    std::uint32_t detail;
  };
  for (const auto& [start, detail] : {Case{Address("/status500"), 500}, Case{Address("/status403"), 403},
                                      Case{closedPort + "/login", 0}}) {
    SCOPED_TRACE(start);
    auto result = Outcome(Start(start));
    EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::ErrorHttp);
    EXPECT_EQ(result.ResponseErrorDetail, detail);
    EXPECT_EQ(result.ResponseData, "");
  }
}

TEST_F(WebAuthenticationWindowTest, ARedirectToAFileIsNeverFollowed) {
  // Were it shown, the file would end the sign-in with its own address and ask the server for more.
  auto page = folder.Path() / "page.html";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // sign-in starts.
  std::ofstream(page) << "<img src='" << Address("/from-file") << "'><script>location.href = '"
                      << Address("/end?code=from-file") << "';</script>";
  Redirect("/login", "file://" + page.string());
  auto result = Outcome(Start(Address("/login")));
  EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::ErrorHttp);
  EXPECT_EQ(result.ResponseData, "");
  // No request for the image means that the file's page was not shown, even briefly.
  EXPECT_EQ(server.CountRequests("/from-file"), 0u);
}

TEST_F(WebAuthenticationWindowTest, APageGoingAnywhereButHttpOrHttpsIsStoppedAndStays) {
  for (const char* target : {"lumiva-test:signed-in?code=c1", "about:blank"}) {
    SCOPED_TRACE(target);
    // Keeps the part up to and including the colon: "lumiva-test:signed-in?code=c1" gives
    // "lumiva-test:". The two schemes differ, so a trace line from the first round cannot satisfy
    // the second.
    std::string scheme = std::string(target).substr(0, std::string(target).find(':') + 1);
    // The timer moves the jump out of the running script into a later step of the page.
    Html("/login", std::string("<p>Provider</p><script>setTimeout(() => location.href = '") + target + "', 0);</script>");
    auto task = Start(Address("/login"));
    ASSERT_TRUE(Traced("stopped a navigation to " + scheme));
    EXPECT_FALSE(task.IsCompleted());
    auto result = CloseAndWait(task);
    EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::UserCancel);
  }
}

TEST_F(WebAuthenticationWindowTest, TheSignInEndsWithTheProgramsWindow) {
  Html("/login", "<p>Provider</p>");
  auto task = Start(Address("/login"));
  ASSERT_TRUE(Showing("/login"));
  // Listening starts once the window is up, so that what GLib says during start-up is not counted
  // against the closing.
  GLibComplaints complaints;
  host.reset();
  auto result = Outcome(task);
  EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::UserCancel);
  EXPECT_EQ(result.ResponseData, "");
  EXPECT_EQ(complaints.Heard(), std::vector<std::string>{}) << "the window and its view were closed once, while alive";
}

TEST_F(WebAuthenticationWindowTest, NewWindowsAndDownloadsAreRefused) {
  // The whole page is a link to a new window; the page asks for /ready once it can be clicked.
  Html("/login", "<body style='margin:0' onload=\"new Image().src = '/ready'\">"
                 "<a href='/popup' target='_blank' style='display:block;width:100vw;height:100vh'>Help</a></body>");
  auto task = Start(Address("/login"));
  // The window and the loaded page are both needed before the click, which would otherwise hit
  // nothing.
  ASSERT_TRUE(WaitFor([&] { return server.CountRequests("/ready") > 0 && broker->NativeId() != 0; }, kPageTime));
  // The point 40, 40 is relative to the sign-in window, and the link fills the page, so the click
  // lands on it.
  ASSERT_EQ(Run({"xdotool", "mousemove", "--window", std::to_string(broker->NativeId()), "40", "40", "click", "1"}), 0);
  ASSERT_TRUE(Traced("refused a new window"));
  EXPECT_EQ(server.CountRequests("/popup"), 0u);
  EXPECT_EQ(CloseAndWait(task).ResponseStatus, WebAuthenticationStatus::UserCancel);

  server.Handle("GET", "/download", [](const auto&, httplib::Response& response) {
    response.set_header("Content-Disposition", "attachment; filename=\"setup.bin\"");
    response.set_content(std::string(64, 'x'), "application/octet-stream");
  });
  // The download is the first thing this sign-in opens, so refusing it leaves no page and the
  // sign-in ends by itself.
  auto result = Outcome(Start(Address("/download")));
  EXPECT_TRUE(Traced("refused a download from 127.0.0.1"));
  EXPECT_EQ(result.ResponseStatus, WebAuthenticationStatus::ErrorHttp) << "nothing is left to show";
}

TEST_F(WebAuthenticationWindowTest, OneSignInRunsAtATime) {
  Html("/login", "<p>Provider</p>");
  auto first = Start(Address("/login"));
  ASSERT_TRUE(Showing("/login"));
  auto second = Start(Address("/login"));
  // The second task has failed as soon as it is returned, without any waiting, and the first must
  // not be disturbed by it.
  ASSERT_TRUE(second.IsFaulted());
  EXPECT_THROW(second.Result(), Platform::Runtime::InvalidOperationException);
  EXPECT_NE(broker->NativeId(), 0u) << "the open sign-in goes on";
  EXPECT_EQ(CloseAndWait(first).ResponseStatus, WebAuthenticationStatus::UserCancel);

  // Once the first has ended, a further sign-in is accepted, so the refusal does not outlast the
  // one that caused it.
  Redirect("/again", "/end?code=again");
  EXPECT_EQ(Outcome(Start(Address("/again"))).ResponseData, Address("/end?code=again"));
}

TEST_F(WebAuthenticationWindowTest, ASignInStartedOnAnotherThreadRunsOnTheDesktops) {
  Redirect("/login", "/end?code=elsewhere");
  std::optional<Task<WebAuthenticationResult>> task;
  // The join holds up the desktop's thread, so starting must return without waiting for that
  // thread. The sign-in itself goes on afterwards, while Outcome runs the loop.
  std::thread([&] { task = Start(Address("/login")); }).join();
  EXPECT_EQ(Outcome(*task).ResponseData, Address("/end?code=elsewhere"));
}

TEST_F(WebAuthenticationWindowTest, OnlyAWebAddressCanStartASignIn) {
  for (const char* start : {"file:///etc/passwd", "lumiva-test:start"}) {
    SCOPED_TRACE(start);
    auto task = broker->AuthenticateAsync(WebAuthenticationOptions::None, Uri(start), Uri(End()));
    // The refusal comes with the returned task, before a window is opened.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Platform::Runtime::ArgumentException);
    EXPECT_EQ(broker->NativeId(), 0u);
  }
}

TEST_F(WebAuthenticationWindowTest, TheProvidersCookieIsKeptAcrossBrokersUntilItIsDeleted) {
  // The cookie arrives with the very redirect that ends the sign-in, and its lifetime of 86400
  // seconds makes it more than a session's cookie.
  server.Handle("GET", "/login", [](const auto&, httplib::Response& response) {
    response.status = 302;
    response.set_header("Set-Cookie", "remember=person-42; Max-Age=86400; Path=/");
    response.set_header("Location", "/end?code=c1");
  });
  ASSERT_EQ(Outcome(Start(Address("/login"))).ResponseStatus, WebAuthenticationStatus::Success);
  Uri provider(Address("/login?client_id=app"));
  std::vector<BrokerCookie> expected{{"remember", "person-42", "127.0.0.1", "/"}};
  auto same = [](const std::vector<BrokerCookie>& a, const std::vector<BrokerCookie>& b) {
    // Giving both ends of both lists makes lists of different length unequal, so an extra cookie
    // is noticed.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BrokerCookie& x, const BrokerCookie& y) {
      return x.Name == y.Name && x.Value == y.Value && x.Domain == y.Domain && x.Path == y.Path;
    });
  };
  // On the desktop's thread the call serves the desktop, not the dispatcher's work.
  bool ran = false;
  dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, [&] { ran = true; });
  EXPECT_TRUE(same(broker->GetCookies(provider), expected));
  // GetCookies waits for its answer without running the posted work, so a caller is not re-entered
  // by other work halfway through.
  EXPECT_FALSE(ran);
  Settle();
  EXPECT_TRUE(ran);

  // From the dispatcher's work, as a log-out calls it.
  std::vector<BrokerCookie> fromWork;
  // Here the call is made from inside the dispatcher's own work, and it must still get its answer
  // and return.
  dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, [&] { fromWork = broker->GetCookies(provider); });
  Settle();
  EXPECT_TRUE(same(fromWork, expected));

  // The new broker is built before the assignment destroys the old one, so for a moment both use
  // the same folder.
  broker = MakeBroker();
  EXPECT_TRUE(same(broker->GetCookies(provider), expected)) << "a new broker on the same folder still has it";
  // From another thread, while the desktop's loop runs.
  std::vector<BrokerCookie> found;
  std::atomic<bool> answered = false;
  std::thread elsewhere([&] {
    found = broker->GetCookies(provider);
    answered = true;
    // Wakes the waiting loop, so that it looks at the flag again. The flag is set after the list
    // is filled, and the list is read after the join.
    loop->Wake();
  });
  bool arrived = WaitFor([&] { return answered.load(); }, kPageTime);
  // The thread is joined before the assertion, which may leave the test: destroying a thread that
  // is still joinable ends the program.
  elsewhere.join();
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(same(found, expected));

  // The value is left empty, so the cookie is found by its name, domain and path.
  broker->DeleteCookie({"remember", "", "127.0.0.1", "/"});
  EXPECT_TRUE(broker->GetCookies(provider).empty());
  broker = MakeBroker();
  EXPECT_TRUE(broker->GetCookies(provider).empty()) << "the deletion was kept";
}

TEST_F(WebAuthenticationWindowTest, TheStoreIsInAFolderOnlyTheUserCanEnter) {
  struct stat info {};
  // SetUp has made the broker but no sign-in has run, so the folder comes from creating the
  // broker.
  ASSERT_EQ(::stat(Store().c_str(), &info), 0);
  // The mask keeps the permission bits and the three special ones, so none of those may be set
  // either.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  // An older folder open to others is closed again.
  broker.reset();
  ASSERT_EQ(::chmod(Store().c_str(), 0755), 0);
  // Creating a broker is enough to put the permissions right on a folder that already exists.
  broker = MakeBroker();
  ASSERT_EQ(::stat(Store().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(WebAuthenticationWindowTest, TheTraceNamesTheProvidersHostButNoCodeOrToken) {
  Redirect("/login", "/end?code=SECRET-CODE&access_token=SECRET-TOKEN");
  server.Handle("GET", "/refused", [](const auto&, httplib::Response& response) { response.status = 500; });
  // One sign-in succeeds and one fails, with secrets in the start address, the end address or
  // both, so the trace of each way out is covered.
  ASSERT_EQ(Outcome(Start(Address("/login?client_id=app&state=SECRET-STATE"))).ResponseStatus,
            WebAuthenticationStatus::Success);
  ASSERT_EQ(Outcome(Start(Address("/refused?access_token=SECRET-TOKEN"))).ResponseStatus,
            WebAuthenticationStatus::ErrorHttp);
  auto lines = trace.Lines();
  // The host has to be in the trace, or the search for secrets below would also pass on an empty
  // one.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.find("127.0.0.1") != std::string::npos; }));
  for (const auto& line : lines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

}  // namespace
