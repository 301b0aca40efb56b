#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsServices.h"
#include "analytics/Data/Event.h"
#include "analytics/Managers/SynchronizationManager.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Package.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/SharedStorageAccessManager.h"
#include "platform/storage/StorageFile.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationEventArgs.h"
#include "platform/ui/navigation/Page.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/window/Window.h"
#include "shell/App.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "shell/LocalStorageManager.h"
#include "shell/ProcessLoop.h"
#include "shell/ServiceLocator.h"
#include "shell/ShellStartup.h"
#include "shell/StartupHooks.h"
#include "shell/controls/MessageDialog.h"
#include "shell/views/ExtendedSplashView.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"

namespace StartupSamples {

// Stand-ins for the pages: each records the parameter it was given, and the landing page takes
// the pending file when it loads, as the real one does.
class RecordingPage : public Platform::UI::Page {
 public:
  // Written on navigation, so it means nothing before the frame has moved to the page.
  Platform::Runtime::Value parameter;

 protected:
  void OnNavigatedTo(const Platform::UI::NavigationEventArgs& args) override { parameter = args.Parameter(); }
};

class LandingStandIn : public RecordingPage {
 public:
  // The file is taken on load, not on construction, so one that is set while the start is still
  // under way is picked up too. Capturing this is enough because Loaded is the page's own event.
  LandingStandIn() {
    Loaded.add([this](const auto&, const auto&) {
      opened = LumivaPro::App::ExternalFile();
      // Emptying the slot lets a test tell a file the page took from one still waiting: afterwards
      // only opened holds it.
      LumivaPro::App::ExternalFile(nullptr);
    });
  }
  // Null when nothing was pending at load time. A second load would overwrite it with whatever is
  // pending then.
  std::shared_ptr<Lumiva::IO::VFile> opened;
};

// Adds nothing to its base; it is a type of its own so that Type::Of can tell which page was
// shown.
class LoginStandIn : public RecordingPage {};
class EditorStandIn : public RecordingPage {};

}  // namespace StartupSamples

PLATFORM_TYPE(StartupSamples::RecordingPage) { type.Base<Platform::UI::Page>(); }
PLATFORM_TYPE(StartupSamples::LandingStandIn) { type.Base<StartupSamples::RecordingPage>(); }
PLATFORM_TYPE(StartupSamples::LoginStandIn) { type.Base<StartupSamples::RecordingPage>(); }
PLATFORM_TYPE(StartupSamples::EditorStandIn) { type.Base<StartupSamples::RecordingPage>(); }

namespace {

namespace fs = std::filesystem;
using namespace StartupSamples;
using LumivaPro::ActivationKind;
using LumivaPro::ActivationRequest;
using LumivaPro::App;
using LumivaPro::StartupHooks;
using Platform::Runtime::Type;
using Platform::Threading::Task;

// Returns a task that has already failed instead of throwing, so the hook itself returns normally
// and the error appears only when its task is awaited.
Task<void> Failing(const char* message) {
  return Task<>::FromException(std::make_exception_ptr(Platform::Runtime::IOException(message)));
}

// A headless application with fresh folders, the real analytics store and upload, and the
// stand-in pages. Nobody is signed in unless a test says so.
class StartupTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // No App is made here. A test can still change hooks, pages and registrations before MakeApp()
  // or Start().
  void SetUp() override {
    DispatcherTest::SetUp();
    // Whatever is placed in the user's runtime directory lands in a temporary folder of this test.
    folders.SetEnvironment("XDG_RUNTIME_DIR", runtime.Path().string());
    LumivaPro::Analytics::ProvideServices();
    LumivaPro::Analytics::RegisterStartupHooks();
    StartupHooks::SetPages({Type::Of<LandingStandIn>(), Type::Of<LoginStandIn>()});
  }

  // The App goes before its window is closed, and the dispatcher then runs what closing has queued
  // while the window is still held. The base class comes last because that pump needs its
  // dispatcher. The window is null in a test that never made an App.
  void TearDown() override {
    app.reset();
    if (window) window->Close();
    dispatcher->RunUntilIdle();
    window.reset();
    DispatcherTest::TearDown();
  }

  // Fills only the second account hook. The first is the one that the failed-step test uses to
  // make the user step fail.
  void SignedIn(bool value) { StartupHooks::SetAccount({nullptr, [value] { return value; }}); }

  // Crash reports and events go to a fake store instead of the real one.
  std::shared_ptr<Lumiva::Testing::FakeLogService> UseFakeStore() {
    auto fake = std::make_shared<Lumiva::Testing::FakeLogService>();
    // The fake goes into the service collection, not into a living locator, so call this before
    // MakeApp() or Start(). The caller gets the same object and can read its records directly.
    App::ServiceCollection().AddSingleton<LumivaPro::Analytics::Services::ILogService>(fake);
    return fake;
  }

  // Makes the window and the App without activating anything, which leaves room to set
  // ExternalFile or to look at the Starting phase before the first page is there.
  void MakeApp() {
    // The application's own registrations, not those of a locator made earlier.
    LumivaPro::ServiceLocator::DisposeCurrent();
    window = Platform::UI::Window::Create();
    app = std::make_shared<App>(window);
  }

  // Delivers the activation and pumps until the first page has loaded or the failure dialog is
  // open.
  void Start(ActivationRequest request = {}) {
    // An App the test has already made is kept, so a test that starts repeatedly has to reset app
    // first or it would activate the old one again.
    if (!app) MakeApp();
    Activate(std::move(request));
    // Either outcome ends the wait, so a start that fails does not hang here; the caller asserts
    // which of the two it got.
    dispatcher->RunUntil([&] { return FirstPageLoaded() || FailureDialog(); });
  }

  // Waits for the delivery of the request only, not for the start it sets off: right after a first
  // activation the phase can still be Starting.
  void Activate(ActivationRequest request) {
    auto delivery = app->ActivateAsync(std::move(request));
    Await(delivery);
  }

  bool FirstPageLoaded() const {
    auto page = CurrentPage();
    return app->CurrentPhase() == App::Phase::Running && page && page->IsLoaded();
  }

  // Null while there is no page frame, which is also the state after a failed start.
  std::shared_ptr<RecordingPage> CurrentPage() const {
    auto frame = app->PageFrame();
    return frame ? frame->Content().As<std::shared_ptr<RecordingPage>>() : nullptr;
  }

  // Looks at each visual root itself before its descendants, because the dialog may be a root of
  // its own or sit inside one. It reads window, so MakeApp() must have run.
  std::shared_ptr<Lumiva::Controls::MessageDialog> FailureDialog() const {
    for (const auto& root : window->VisualRoots()) {
      if (auto dialog = std::dynamic_pointer_cast<Lumiva::Controls::MessageDialog>(root)) return dialog;
      for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*root))
        if (auto dialog = std::dynamic_pointer_cast<Lumiva::Controls::MessageDialog>(element)) return dialog;
    }
    return nullptr;
  }

  // Reduces the stored events to the three start events and sorts them, so the expected lists are
  // alphabetical and do not depend on the order of storing.
  std::vector<std::string> StoredEvents() {
    auto store = LumivaPro::ServiceLocator::Current()->GetService<LumivaPro::Analytics::Services::ILogService>();
    std::vector<std::string> names;
    auto stored = store->GetEventsAsync();
    for (const auto& event : Await(stored)) {
      // The reference may bind to the temporary that value_or returns: its life is extended to the
      // end of the loop body.
      const auto& json = event->EventJson().value_or("");
      for (const char* name : {"app_open_pc", "app_install_pc", "app_update_pc"})
        if (json.find(std::string("\"") + name + "\"") != std::string::npos) names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The stream is a temporary, so the file is flushed and closed before its path is returned. A
  // second call with the same name overwrites the first file.
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    auto path = incoming.Path() / ("incoming-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A file that cannot be opened reads as no bytes at all, so a comparison with real content also
  // shows that the file exists.
  static std::string Bytes(const Lumiva::IO::VFile& file) {
    std::ifstream in(file.FileFullPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Members are destroyed in reverse order, so this one, declared first, goes last, after the
  // folders, the window and the App.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory runtime;
  // Where activated files come from.
  Lumiva::Testing::TempDirectory incoming;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<App> app;
};

TEST_F(StartupTest, TheFirstPageDependsOnTheSignedInUserAndGetsAnEmptyText) {
  struct Case {
    bool signedIn;
    Type page;
  };
  for (auto [signedIn, page] : {Case{true, Type::Of<LandingStandIn>()}, Case{false, Type::Of<LoginStandIn>()}}) {
    Lumiva::Testing::RestoreGlobalSlots once;
    SignedIn(signedIn);
    // Start() would reuse a living App, so the one from the case before is dropped and its window
    // closed before both are replaced.
    app.reset();
    if (window) window->Close();
    Start();
    ASSERT_TRUE(FirstPageLoaded()) << signedIn;
    EXPECT_EQ(Type::Of(*CurrentPage()), page);
    EXPECT_EQ(CurrentPage()->parameter.As<std::string>(), "");
    // The root presenter shows the page frame; the splash is gone.
    EXPECT_EQ(window->Content(), AppModel::AppModel::CurrentModel()->RootGridPresenter()->WindowFrame());
    EXPECT_FALSE(app->IsExitRequested());
  }
}

TEST_F(StartupTest, TheEventDatabaseFileIsMadeWhenMissingAndLeftAloneWhenThere) {
  auto database = folders.Local() / "Database" / "logger.db";
  struct Case {
    bool folder;
    bool file;
  };
  // The fourth combination, a file without its folder, cannot exist.
  for (auto [folder, file] : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    Lumiva::Testing::RestoreGlobalSlots once;
    // All three cases share one set of folders, so what the case before left behind is removed to
    // give each its exact beginning.
    fs::remove_all(folders.Local() / "Database");
    if (folder) fs::create_directories(database.parent_path());
    // A file that is there already is not replaced: its own content stays until the store opens it.
    if (file) std::ofstream(database) << "";
    struct stat before {};
    if (file) ::stat(database.c_str(), &before);
    app.reset();
    if (window) window->Close();
    // With the fake in place the real store does not open the file, so what is found afterwards
    // comes from the start itself.
    UseFakeStore();
    Start();
    ASSERT_TRUE(FirstPageLoaded()) << folder << file;
    EXPECT_TRUE(fs::is_regular_file(database));
    struct stat after {};
    ::stat(database.c_str(), &after);
    if (file) {
      // The inode number identifies the file itself, not its name or text, so a new file moved
      // over the old one would be noticed.
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
  }
}

TEST_F(StartupTest, StartEventsFollowTheStoredVersion) {
  auto current = Platform::Runtime::Package::Version().ToString();
  struct Case {
    std::optional<std::string> stored;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases{
      {std::nullopt, {"app_install_pc", "app_open_pc"}},
      {"", {"app_install_pc", "app_open_pc"}},
      {current, {"app_open_pc"}},
      {"1.0.0.0", {"app_open_pc", "app_update_pc"}},
  };
  for (const auto& [stored, events] : cases) {
    Lumiva::Testing::RestoreGlobalSlots once;
    // Settings and events live in these folders, so nothing stored by one case can show up in the
    // next.
    Lumiva::Testing::AppFolders fresh;
    if (stored) AppModel::LocalStorageManager::SetValue("AppVersionKey", *stored);
    app.reset();
    if (window) window->Close();
    Start();
    ASSERT_TRUE(FirstPageLoaded());
    EXPECT_EQ(StoredEvents(), events) << stored.value_or("(none)");
    // The start writes the running version back, so a following start would be the plain opening.
    EXPECT_EQ(AppModel::LocalStorageManager::GetValue<std::string>("AppVersionKey"), current);
    // The upload runs once the start has ended.
    for (const auto& manager : LumivaPro::Analytics::Managers::SynchronizationManager::SynchronizationManagers())
      EXPECT_TRUE(manager->IsTimerRunning());
    // The fresh folders vanish at the end of the loop body, so the App and its queued work have to
    // finish while they still exist.
    app.reset();
    window->Close();
    dispatcher->RunUntilIdle();
  }
}

TEST_F(StartupTest, AFailedStepIsLoggedOnceShowsTheFailureAndEndsWithStatusOne) {
  struct Case {
    const char* step;
    std::function<void(const fs::path& local)> arrange;
  };
  // The database case needs no hook: a plain file named Database stands where the folder should
  // be, so logger.db cannot be made below it. The other three return a failed task from one hook
  // and leave its neighbour null.
  const std::vector<Case> cases{
      {"database", [](const fs::path& local) { std::ofstream(local / "Database") << "not a folder"; }},
      {"user", [](const fs::path&) { StartupHooks::SetAccount({[] { return Failing("user file"); }, nullptr}); }},
      {"settings", [](const fs::path&) { StartupHooks::SetManagers({[] { return Failing("server settings"); }, nullptr}); }},
      {"recents", [](const fs::path&) { StartupHooks::SetManagers({nullptr, [] { return Failing("recents"); }}); }},
  };
  for (const auto& [step, arrange] : cases) {
    Lumiva::Testing::RestoreGlobalSlots once;
    Lumiva::Testing::AppFolders fresh;
    app.reset();
    if (window) window->Close();
    auto store = UseFakeStore();
    arrange(fresh.Local());
    Start();
    auto dialog = FailureDialog();
    ASSERT_TRUE(dialog) << step;
    EXPECT_EQ(dialog->Message()->Text(), "Something went wrong");
    EXPECT_FALSE(app->IsExitRequested()) << "ends only once the dialog is closed";
    // Closing the dialog is what lets the exit go ahead. The request comes by way of the
    // dispatcher, hence the pump that follows.
    dialog->Hide();
    dispatcher->RunUntil([&] { return app->IsExitRequested(); });
    EXPECT_EQ(app->ExitStatus(), 1) << step;
    // Runs what is still queued before counting, so that a second report of the same failure would
    // be seen.
    dispatcher->RunUntilIdle();
    std::size_t crashes = 0;
    // Searching backwards from position 0 can match only at the very beginning, so this is a
    // prefix test, and its result adds 0 or 1 to the count.
    for (const auto& record : store->records) crashes += record.rfind("crash:", 0) == 0;
    EXPECT_EQ(crashes, 1u) << step;
    EXPECT_FALSE(app->PageFrame()) << step;
  }
}

TEST_F(StartupTest, AStartWithoutAnyLanguageSettingSucceeds) {
  // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed before LANG is
  // set to C, a locale that names no language.
  folders.SetEnvironment("LANGUAGE", std::nullopt);
  folders.SetEnvironment("LC_ALL", std::nullopt);
  folders.SetEnvironment("LC_MESSAGES", std::nullopt);
  folders.SetEnvironment("LANG", "C");
  Start();
  EXPECT_TRUE(FirstPageLoaded());
}

TEST_F(StartupTest, TheLaunchFrameReportsAPageItCannotLoad) {
  // The package folder is empty, so the splash page cannot find its own files there.
  Lumiva::Testing::TempDirectory emptyPackage;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", emptyPackage.Path().string());
  auto store = UseFakeStore();
  MakeApp();
  // Start() would wait for a first page or a failure dialog. This test is about the splash before
  // either, so it activates directly and pumps until nothing is queued.
  app->Activate({});
  dispatcher->RunUntilIdle();
  std::vector<std::string> crashes;
  for (const auto& record : store->records)
    if (record.rfind("crash:", 0) == 0) crashes.push_back(record);
  EXPECT_EQ(crashes, std::vector<std::string>{"crash:Failed to load Page LumivaPro.Views.ExtendedSplashView"});
  EXPECT_FALSE(app->IsExitRequested());
}

TEST_F(StartupTest, AColdFileActivationCopiesTheFileForTheLandingPage) {
  SignedIn(true);
  auto path = WriteFile("picture.png", "picture bytes");
  Start({ActivationKind::File, path.string()});
  ASSERT_TRUE(FirstPageLoaded());
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  ASSERT_TRUE(landing && landing->opened);
  // The page gets a copy under a temporary name and not the path that was activated.
  EXPECT_EQ(landing->opened->FilePath().rfind("Temp\\tmp", 0), 0u) << landing->opened->FilePath();
  EXPECT_EQ(Bytes(*landing->opened), "picture bytes");
  // The copy still carries the identity of the original file, which its own temporary path could
  // not give.
  EXPECT_EQ(landing->opened->SystemId(), Platform::Storage::StorageFile::FromPath(path)->FolderRelativeId());
  EXPECT_FALSE(App::ExternalFile());
}

TEST_F(StartupTest, AColdProtocolActivationRedeemsItsToken) {
  SignedIn(true);
  auto shared = WriteFile("shared.jpg", "shared bytes");
  // The token stands for the shared file, and the activation address carries only the token, never
  // the path.
  auto token = Platform::Storage::SharedStorageAccessManager::AddFile(Platform::Storage::StorageFile::FromPath(shared));
  Start({ActivationKind::Protocol, "lumivapro:open?InputToken=" + token});
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  // If the start failed there is no current page; the cast then yields null and the assertion ends
  // the test.
  ASSERT_TRUE(landing && landing->opened);
  EXPECT_EQ(Bytes(*landing->opened), "shared bytes");
  EXPECT_EQ(landing->opened->SystemId(), Platform::Storage::StorageFile::FromPath(shared)->FolderRelativeId());
}

TEST_F(StartupTest, AnEmptyFileLeavesNoExternalFile) {
  SignedIn(true);
  auto path = WriteFile("empty.png", "");
  MakeApp();
  // With an earlier file in the slot the test can tell clearing from leaving alone: the landing
  // page has to find null, not earlier.png. An activation that fails outright does the opposite
  // and leaves the earlier file.
  App::ExternalFile(std::make_shared<Lumiva::IO::VFile>("Temp\\earlier.png"));
  Start({ActivationKind::File, path.string()});
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  ASSERT_TRUE(landing);
  EXPECT_FALSE(landing->opened);
}

TEST_F(StartupTest, AnActivationThatCannotBeHadIsLoggedAndTheStartGoesOnAsALaunch) {
  auto folder = incoming.Path() / "incoming-folder";
  fs::create_directories(folder);
  // Opening a FIFO for reading blocks until something opens it for writing, so it has to be turned
  // down before it is opened, or the start would hang.
  auto fifo = incoming.Path() / "incoming-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Has the form of a GUID, but this test never handed it out through AddFile.
  auto unknown = "lumivapro:open?InputToken=" + std::string("0f8fad5b-d9cb-469f-a165-70867728950e");
  struct Case {
    ActivationRequest request;
    const char* error;
  };
  // The file cases name a folder, a pipe, a missing file and a device whose content never ends.
  // The protocol cases carry a token that is malformed, unknown or shaped like a path, or none at
  // all.
  const std::vector<Case> cases{
      {{ActivationKind::File, folder.string()}, "folder"},
      {{ActivationKind::File, fifo.string()}, "Not a file"},
      {{ActivationKind::File, (incoming.Path() / "missing.png").string()}, ""},
      {{ActivationKind::File, "/dev/zero"}, "Not a file"},
      {{ActivationKind::Protocol, "lumivapro:open?InputToken=not-a-guid"}, ""},
      {{ActivationKind::Protocol, unknown}, ""},
      {{ActivationKind::Protocol, "lumivapro:open?InputToken=../x"}, ""},
      {{ActivationKind::Protocol, "lumivapro:open?InputToken=/etc/passwd"}, ""},
      {{ActivationKind::Protocol, "lumivapro:open"}, ""},
  };
  for (const auto& [request, error] : cases) {
    Lumiva::Testing::RestoreGlobalSlots once;
    SignedIn(true);
    app.reset();
    if (window) window->Close();
    auto store = UseFakeStore();
    MakeApp();
    auto earlier = std::make_shared<Lumiva::IO::VFile>("Temp\\earlier.png");
    // Set before the start so that the failed activation has something it could wrongly clear or
    // replace.
    App::ExternalFile(earlier);
    Start(request);
    ASSERT_TRUE(FirstPageLoaded()) << request.Target;
    // Still the earlier file, which the landing page took.
    EXPECT_EQ(std::dynamic_pointer_cast<LandingStandIn>(CurrentPage())->opened, earlier) << request.Target;
    dispatcher->RunUntilIdle();
    std::vector<std::string> crashes;
    for (const auto& record : store->records)
      if (record.rfind("crash:", 0) == 0) crashes.push_back(record);
    ASSERT_EQ(crashes.size(), 1u) << request.Target;
    EXPECT_NE(crashes[0].find(error), std::string::npos) << crashes[0];
  }
}

TEST_F(StartupTest, AnActivationWhileRunningOpensTheFileOnANewLandingPage) {
  SignedIn(true);
  Start();
  auto model = AppModel::AppModel::CurrentModel();
  auto frame = app->PageFrame();
  auto first = CurrentPage();
  // The depth is compared later: the new landing page takes the place of the first one and must
  // not add an entry to go back to.
  auto depth = frame->BackStackDepth();
  Activate({ActivationKind::File, WriteFile("later.png", "later bytes").string()});
  // The first page is loaded already, so the wait is for a different page object and not merely
  // for a loaded one.
  dispatcher->RunUntil([&] { return CurrentPage() != first && CurrentPage()->IsLoaded(); });
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  ASSERT_TRUE(landing && landing->opened);
  EXPECT_EQ(Bytes(*landing->opened), "later bytes");
  EXPECT_EQ(landing->parameter.As<std::string>(), "");
  EXPECT_EQ(frame->BackStackDepth(), depth);
  // The same model and frame show that the activation did not run the start a second time.
  EXPECT_EQ(AppModel::AppModel::CurrentModel(), model);
  EXPECT_EQ(app->PageFrame(), frame);
  EXPECT_FALSE(FailureDialog());
  EXPECT_FALSE(app->IsExitRequested());
}

TEST_F(StartupTest, AnActivationWhileRunningBringsTheWindowForward) {
  SignedIn(true);
  Start();
  struct Case {
    ActivationRequest request;
    const char* what;
  };
  const Case cases[] = {
      {{}, "launch"},
      {{ActivationKind::File, WriteFile("forward.png", "forward bytes").string()}, "file"},
      {{ActivationKind::File, (incoming.Path() / "missing.png").string()}, "file that cannot be had"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Another window of this thread has come forward since.
    auto other = Platform::UI::Window::Create();
    other->Activate();
    // Without this check the test could pass although the application's window had been the
    // current one all along.
    ASSERT_EQ(Platform::UI::Window::Current().get(), other.get());
    Activate(c.request);
    dispatcher->RunUntilIdle();
    EXPECT_EQ(Platform::UI::Window::Current().get(), window.get());
    EXPECT_TRUE(window->Visible());
    other->Close();
  }
  // Holds after the missing file as well: once the application is running, a file it cannot get
  // opens no failure dialog.
  EXPECT_FALSE(FailureDialog());
}

TEST_F(StartupTest, AnActivationWhileAnotherPageIsShownWaitsForTheLandingPage) {
  SignedIn(true);
  Start();
  auto frame = app->PageFrame();
  frame->Navigate(Type::Of<EditorStandIn>(), Platform::Runtime::Value(std::string("editor")));
  dispatcher->RunUntilIdle();
  auto editor = CurrentPage();
  Activate({ActivationKind::File, WriteFile("waiting.png", "waiting bytes").string()});
  dispatcher->RunUntilIdle();
  // The editor is neither replaced nor given the file. It stays in the slot, because only a
  // landing page takes it.
  EXPECT_EQ(CurrentPage(), editor);
  ASSERT_TRUE(App::ExternalFile());
  EXPECT_EQ(Bytes(*App::ExternalFile()), "waiting bytes");
  // The editor closes to a new landing page, which opens the file.
  frame->Navigate(Type::Of<LandingStandIn>(), Platform::Runtime::Value(std::string()));
  dispatcher->RunUntil([&] { return CurrentPage()->IsLoaded(); });
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  ASSERT_TRUE(landing && landing->opened);
  EXPECT_EQ(Bytes(*landing->opened), "waiting bytes");
}

TEST_F(StartupTest, AnActivationDuringTheStartOnlySetsTheFile) {
  SignedIn(true);
  MakeApp();
  Activate({});
  ASSERT_EQ(app->CurrentPhase(), App::Phase::Starting);
  // Kept to show that the second activation leaves the window's content alone while the first
  // start is still going on.
  auto content = window->Content();
  Activate({ActivationKind::File, WriteFile("early.png", "early bytes").string()});
  EXPECT_EQ(window->Content(), content);
  // The App has been activated twice already, so this pumps directly; Start() would send a third
  // request.
  dispatcher->RunUntil([&] { return FirstPageLoaded(); });
  auto landing = std::dynamic_pointer_cast<LandingStandIn>(CurrentPage());
  ASSERT_TRUE(landing && landing->opened);
  EXPECT_EQ(Bytes(*landing->opened), "early bytes");
}

TEST_F(StartupTest, ClosingTheWindowSuspendsAndStopsTheUpload) {
  Start();
  const auto& managers = LumivaPro::Analytics::Managers::SynchronizationManager::SynchronizationManagers();
  ASSERT_TRUE(managers[0]->IsTimerRunning());
  bool suspended = false;
  app->Suspending.add([&](const auto&, auto&) { suspended = true; });
  EXPECT_TRUE(Await(window->RequestCloseAsync()));
  EXPECT_TRUE(app->IsExitRequested());
  // The exit has been requested before the loop runs, so Run() has only the shutdown left to do.
  // The suspension and the stopped timers are checked after it has returned.
  LumivaPro::ProcessLoop loop(app, dispatcher);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_TRUE(suspended);
  for (const auto& manager : managers) EXPECT_FALSE(manager->IsTimerRunning());
}

TEST_F(StartupTest, ARefusedCloseNeitherSuspendsNorStopsTheUpload) {
  Start();
  // Marking the request as handled refuses the close, and RequestCloseAsync then yields false.
  window->CloseRequested.add([](const auto&, Platform::UI::CloseRequestedEventArgs& args) { args.Handled(true); });
  EXPECT_FALSE(Await(window->RequestCloseAsync()));
  EXPECT_FALSE(app->IsExitRequested());
  EXPECT_FALSE(app->IsSuspended());
  for (const auto& manager : LumivaPro::Analytics::Managers::SynchronizationManager::SynchronizationManagers())
    EXPECT_TRUE(manager->IsTimerRunning());
}

TEST_F(StartupTest, SuspensionEndsAlsoWhenStoppingTheUploadFails) {
  auto store = UseFakeStore();
  // Only the second of the five hooks is given. It throws when it is called, unlike Failing(),
  // which returns a failed task.
  StartupHooks::SetAnalytics(
      {nullptr, [] { throw Platform::Runtime::InvalidOperationException("timers"); }, nullptr, nullptr, nullptr});
  Start();
  app->Exit(0);
  LumivaPro::ProcessLoop loop(app, dispatcher, std::chrono::hours(1));
  EXPECT_EQ(loop.Run(), 0);
  // Asking again gives a task that is already complete, so the failed hook did not leave the
  // suspension open.
  EXPECT_TRUE(app->SuspendAsync().IsCompleted());
  // The record is the prefix and the exception's message; it must be there exactly once, although
  // suspension was asked for again.
  EXPECT_EQ(std::count(store->records.begin(), store->records.end(), "crash:timers"), 1);
}

TEST_F(StartupTest, PicturesWithWebAddressesComeThroughTheImageDownloader) {
  Lumiva::Testing::HttpTestServer server;
  auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(8, 6), Platform::Imaging::ImageFormat::Png);
  server.Handle("GET", "/remote.png", [png](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    reply.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  LumivaPro::ShellStartup::ConnectRemotePictures();
  // Each round makes a new image, so only something outside the image object can save the second
  // request.
  for (int load = 0; load < 2; ++load) {
    auto image = std::make_shared<Platform::UI::BitmapImage>();
    image->UriSource(server.BaseUrl() + "/remote.png");
    Await(image->LoadTask());
    EXPECT_EQ(image->PixelWidth(), 8u);
    EXPECT_EQ(image->PixelHeight(), 6u);
  }
  // The second picture came from the downloader's cache.
  EXPECT_EQ(server.CountRequests("/remote.png"), 1u);
}

}  // namespace
