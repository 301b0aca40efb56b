// The start screen reached through the application's own start-up, with the real pages
// registered: a picture the application is opened with, cold or while it runs, reaches the
// editor once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "editor/workspace/StartContext.h"
#include "pages/PageServices.h"
#include "pages/Views/SinglePaneEditorView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/net/NetworkInformation.h"
#include "platform/runtime/Type.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationEventArgs.h"
#include "platform/ui/window/Window.h"
#include "shell/App.h"
#include "shell/ServiceLocator.h"
#include "shell/StartupHooks.h"
#include "start/StartServices.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"

namespace {

using LumivaPro::ActivationKind;
using LumivaPro::ActivationRequest;
using LumivaPro::App;
using LumivaPro::StartupHooks;
using LumivaPro::Views::SinglePaneEditorView;
using LumivaPro::Views::SinglePaneLandingView;
using Platform::Runtime::Type;
using StartupContextPtr = std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartContext>;

// A headless application with fresh folders, a signed-in user, the real pages and a backend that
// answers the start screen's lists with nothing.
class LandingStartupTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    folders.SetEnvironment("XDG_RUNTIME_DIR", runtime.Path().string());
    for (const char* path : {"/photos/unsplash/search", "/photos/mixed/freetoedit/search.json", "/templates/ratios/all_sizes"})
      server.Handle("GET", path, [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
        reply.set_content(R"({"status":"success","response":[],"metadata":{"next_page":null}})", "application/json");
      });
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
    Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
    log = std::make_shared<Lumiva::Testing::FakeLogService>();
    App::ServiceCollection().AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
    StartupHooks::SetAccount({nullptr, [] { return true; }});
    LumivaPro::Views::RegisterStartupPages();
    Lumiva::AppManager::RegisterStartupHooks();
    LumivaPro::ServiceLocator::DisposeCurrent();
    window = Platform::UI::Window::Create({1280, 720});
    app = std::make_shared<App>(window);
  }
  void TearDown() override {
    while (Messages().Close()) dispatcher->RunUntilIdle();
    app.reset();
    if (window) window->Close();
    dispatcher->RunUntilIdle();
    window.reset();
    Platform::Net::NetworkInformation::SetOverride(std::nullopt);
    backend.reset();
    DispatcherTest::TearDown();
  }

  void Activate(ActivationRequest request) {
    auto delivery = app->ActivateAsync(std::move(request));
    Await(delivery);
  }
  // The first start, run until its first page has loaded.
  void Start(ActivationRequest request) {
    Activate(std::move(request));
    dispatcher->RunUntil([&] {
      auto frame = app->PageFrame();
      return app->CurrentPhase() == App::Phase::Running && frame && frame->Content().Is<std::shared_ptr<Platform::UI::Page>>() &&
             frame->Content().As<std::shared_ptr<Platform::UI::Page>>()->IsLoaded();
    });
    Watch();
  }
  void Watch() {
    if (watched) return;
    watched = app->PageFrame();
    watched->Navigated.add([this](const auto&, const Platform::UI::NavigationEventArgs& args) {
      if (args.SourcePageType() == Type::Of<SinglePaneEditorView>()) editorContexts.push_back(args.Parameter().As<StartupContextPtr>());
    });
  }
  // Runs until the editor shows, or the start screen has settled without it.
  void RunUntilSettled() {
    dispatcher->RunUntil([&] {
      auto landing = Landing();
      return OnEditor() || (landing && landing->IsLoaded() && landing->ViewModel() && !landing->ViewModel()->IsStarting());
    });
    dispatcher->RunUntilIdle();
  }
  std::shared_ptr<SinglePaneLandingView> Landing() const {
    auto content = app->PageFrame()->Content();
    return content.Is<std::shared_ptr<SinglePaneLandingView>>() ? content.As<std::shared_ptr<SinglePaneLandingView>>() : nullptr;
  }
  bool OnEditor() const { return app->PageFrame()->Content().Is<std::shared_ptr<SinglePaneEditorView>>(); }
  void CloseEditor() {
    auto frame = app->PageFrame();
    if (!frame->BackStack().empty()) frame->BackStack().pop_back();
    frame->Navigate(Type::Of<SinglePaneLandingView>());
    RunUntilSettled();
  }
  std::filesystem::path Incoming(const std::string& name, std::uint8_t shade) {
    auto path = incoming.Path() / name;
    Lumiva::Testing::WriteBytes(path, Lumiva::Testing::Encoded(Lumiva::Testing::Filled(80, 60, {shade, 40, 90, 255}),
                                                               Platform::Imaging::ImageFormat::Png));
    return path;
  }
  // The bytes of the photo layer of a start context.
  static std::vector<std::uint8_t> PhotoBytes(const StartupContextPtr& context) {
    for (const auto& resource : *context->ResourceContext()->Items)
      if (resource->ItemVFile && resource->ItemVFile->FileFullPath().find("canvas") == std::string::npos)
        return Lumiva::Testing::ReadBytes(resource->ItemVFile->FileFullPath());
    return {};
  }
  int Logged(const std::string& name) const {
    int count = 0;
    for (const auto& event : log->events) count += event.first == name;
    return count;
  }

  Lumiva::Testing::MessageDialogReader Messages() const { return Lumiva::Testing::MessageDialogReader(window); }

  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory runtime;
  Lumiva::Testing::TempDirectory incoming;
  Lumiva::Testing::HttpTestServer server;
  std::optional<Lumiva::Testing::BackendAt> backend;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<App> app;
  std::shared_ptr<Platform::UI::Frame> watched;
  std::vector<StartupContextPtr> editorContexts;
};

TEST_F(LandingStartupTest, AColdStartWithAPictureOpensItInTheEditorOnce) {
  const auto picture = Incoming("opened.png", 200);
  Start({ActivationKind::File, picture.string()});
  RunUntilSettled();
  ASSERT_TRUE(OnEditor());
  ASSERT_EQ(editorContexts.size(), 1u);
  EXPECT_EQ(PhotoBytes(editorContexts[0]), Lumiva::Testing::ReadBytes(picture));
  EXPECT_EQ(Logged("home_open_pc"), 0);

  CloseEditor();
  ASSERT_TRUE(Landing());
  EXPECT_EQ(editorContexts.size(), 1u) << "the next start screen does not open it again";
  EXPECT_EQ(Logged("home_open_pc"), 1);
}

TEST_F(LandingStartupTest, APictureOpenedWhileTheStartScreenShowsReachesTheEditorOnce) {
  Start({});
  RunUntilSettled();
  ASSERT_TRUE(Landing());
  EXPECT_TRUE(editorContexts.empty());

  const auto picture = Incoming("later.png", 90);
  Activate({ActivationKind::File, picture.string()});
  RunUntilSettled();
  ASSERT_TRUE(OnEditor());
  ASSERT_EQ(editorContexts.size(), 1u);
  EXPECT_EQ(PhotoBytes(editorContexts[0]), Lumiva::Testing::ReadBytes(picture));
  EXPECT_EQ(app->PageFrame()->BackStackDepth(), 1u) << "only the start screen that opened it lies below the editor";

  CloseEditor();
  EXPECT_EQ(editorContexts.size(), 1u);
  EXPECT_FALSE(App::ExternalFile());
}

}  // namespace
