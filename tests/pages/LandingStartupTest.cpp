// The start screen reached through the application's own start-up, with the real pages
// registered: a picture the application is opened with, cold or while it runs, reaches the
// editor once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "PagesTesting.h"
#include "editor/workspace/StartContext.h"
#include "pages/Views/Chooser/ImageChooser.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/DoubleExposureQuickElement.h"
#include "tests/support/Taps.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ListViewBase.h"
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
  // The order matters: handlers, log, account and pages are registered first, then the current
  // service locator is dropped, and only then is the App created. An application built earlier
  // could pick up services or hooks from before these registrations.
  void SetUp() override {
    DispatcherTest::SetUp();
    // A runtime folder of its own keeps the application under test apart from whatever runs in the
    // user's session.
    folders.SetEnvironment("XDG_RUNTIME_DIR", runtime.Path().string());
    for (const char* path : {"/photos/unsplash/search", "/photos/mixed/freetoedit/search.json", "/templates/ratios/all_sizes"})
      server.Handle("GET", path, [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
        reply.set_content(R"({"status":"success","response":[],"metadata":{"next_page":null}})", "application/json");
      });
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
    // The start must not depend on whether the machine running the test is online; TearDown takes
    // the override away again.
    Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
    log = std::make_shared<Lumiva::Testing::FakeLogService>();
    App::ServiceCollection().AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
    // The second hook answers that a user is signed in, so the start leads to the start screen and
    // not to the sign-in page.
    StartupHooks::SetAccount({nullptr, [] { return true; }});
    Lumiva::Testing::ProvideEditorServices();
    LumivaPro::Views::RegisterStartupPages();
    Lumiva::AppManager::RegisterStartupHooks();
    // A locator made before the fake log was registered must not live on, as the application would
    // then log where Logged cannot see it.
    LumivaPro::ServiceLocator::DisposeCurrent();
    window = Platform::UI::Window::Create({1280, 720});
    app = std::make_shared<App>(window);
  }
  // Dialogs are closed first, while their window can still handle it. Then the application goes
  // before its window, and the queue runs once more so that work left by the closing ends before
  // the window object is released.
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

  // Returns once the request has been delivered, which can be before the editor shows; the tests
  // follow it with RunUntilSettled.
  void Activate(ActivationRequest request) {
    auto delivery = app->ActivateAsync(std::move(request));
    Await(delivery);
  }
  // The first start, run until its first page has loaded.
  void Start(ActivationRequest request) {
    Activate(std::move(request));
    // The phase alone is not enough: the frame may not exist yet or may hold a page that is still
    // loading. Any loaded page ends the wait, since the first one need not be the start screen.
    dispatcher->RunUntil([&] {
      auto frame = app->PageFrame();
      return app->CurrentPhase() == App::Phase::Running && frame && frame->Content().Is<std::shared_ptr<Platform::UI::Page>>() &&
             frame->Content().As<std::shared_ptr<Platform::UI::Page>>()->IsLoaded();
    });
    // The frame exists only from here on. An editor navigation made before this point would not be
    // recorded, so the wait above must end as soon as the first page has loaded.
    Watch();
  }
  void Watch() {
    // A second handler on the same frame would record each editor navigation twice and break the
    // checks that a picture opens once.
    if (watched) return;
    watched = app->PageFrame();
    watched->Navigated.add([this](const auto&, const Platform::UI::NavigationEventArgs& args) {
      if (args.SourcePageType() == Type::Of<SinglePaneEditorView>()) editorContexts.push_back(args.Parameter().As<StartupContextPtr>());
    });
  }
  // Runs until the editor shows, or the start screen has settled without it.
  void RunUntilSettled() {
    // A start screen counts as settled only when it is loaded, has its view model and is not
    // starting; a missing view model means keep waiting. The page is fetched anew on each turn,
    // because the editor may take its place at any moment.
    dispatcher->RunUntil([&] {
      auto landing = Landing();
      return OnEditor() || (landing && landing->IsLoaded() && landing->ViewModel() && !landing->ViewModel()->IsStarting());
    });
    // Runs what is still queued once the condition holds, so that a second, unwanted navigation
    // would show up in the checks that follow.
    dispatcher->RunUntilIdle();
  }
  // Needs the application's frame, so it can be used only after Start.
  std::shared_ptr<SinglePaneLandingView> Landing() const {
    auto content = app->PageFrame()->Content();
    return content.Is<std::shared_ptr<SinglePaneLandingView>>() ? content.As<std::shared_ptr<SinglePaneLandingView>>() : nullptr;
  }
  bool OnEditor() const { return app->PageFrame()->Content().Is<std::shared_ptr<SinglePaneEditorView>>(); }
  void CloseEditor() {
    auto frame = app->PageFrame();
    // Removes the entry below the editor before the new start screen comes, so that entry does not
    // stay in the history; an empty stack is left alone.
    if (!frame->BackStack().empty()) frame->BackStack().pop_back();
    frame->Navigate(Type::Of<SinglePaneLandingView>());
    RunUntilSettled();
  }
  // Makes an 80 × 60 picture of one colour in a folder outside the application's own. The shade
  // sets the first channel, so pictures with different shades differ in their bytes and a test can
  // tell which one arrived.
  std::filesystem::path Incoming(const std::string& name, std::uint8_t shade) {
    auto path = incoming.Path() / name;
    Lumiva::Testing::WriteBytes(path, Lumiva::Testing::Encoded(Lumiva::Testing::Filled(80, 60, {shade, 40, 90, 255}),
                                                               Platform::Imaging::ImageFormat::Png));
    return path;
  }
  // The bytes of the photo layer of a start context.
  static std::vector<std::uint8_t> PhotoBytes(const StartupContextPtr& context) {
    // The context must have its Items set. The photo is the first entry with a file whose path
    // does not contain "canvas". Bytes are returned and not a path, since the editor may be given
    // a copy that lies elsewhere.
    for (const auto& resource : *context->ResourceContext()->Items)
      if (resource->ItemVFile && resource->ItemVFile->FileFullPath().find("canvas") == std::string::npos)
        return Lumiva::Testing::ReadBytes(resource->ItemVFile->FileFullPath());
    return {};
  }
  int Logged(const std::string& name) const {
    int count = 0;
    // The comparison gives 0 or 1, so the sum is the number of events with this name.
    for (const auto& event : log->events) count += event.first == name;
    return count;
  }

  Lumiva::Testing::MessageDialogReader Messages() const { return Lumiva::Testing::MessageDialogReader(window); }

  // Both free-to-edit sources give two photos, served by the backend as pictures of their own.
  void ServeFreeToEditPhotos() {
    // Builds one source's reply and registers its two pictures. Prefix "u" gives u0.png and
    // u1.png, and "d" gives d0.png and d1.png.
    const auto page = [&](const std::string& prefix) {
      std::string items;
      for (int i = 0; i < 2; ++i) {
        const std::string url = server.BaseUrl() + "/files/" + prefix + std::to_string(i) + ".png";
        if (!items.empty()) items += ",";
        // The two sources describe a photo in different shapes, so each prefix needs its own; an
        // item in the other source's shape would not stand for what that endpoint sends.
        items += prefix == "u" ? R"({"original_url":")" + url + R"(","preview_url":")" + url + R"("})"
                               : R"({"type":"photo","url":")" + url + R"("})";
        // The prefix sets the first channel to 200 or 40 and the index sets the third to 60 or
        // 140, so all four pictures differ and a picked photo can be recognised by its bytes.
        const auto bytes = Lumiva::Testing::Encoded(
            Lumiva::Testing::Filled(120, 90, {static_cast<std::uint8_t>(prefix == "u" ? 200 : 40), 120,
                                              static_cast<std::uint8_t>(60 + 80 * i), 255}),
            Platform::Imaging::ImageFormat::Png);
        // The handler answers long after this loop has ended, so it holds its own copy of the
        // bytes.
        const std::string body(bytes.begin(), bytes.end());
        served[url] = bytes;
        server.Handle("GET", "/files/" + prefix + std::to_string(i) + ".png",
                      [body](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
                        reply.set_content(body, "image/png");
                      });
      }
      return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})";
    };
    // These handlers take over the two paths that SetUp answers with empty lists, so this has to
    // be called before Start loads them. Each reply is built once, here, and then sent unchanged.
    for (const auto& [path, prefix] : {std::pair<std::string, std::string>{"/photos/unsplash/search", "u"},
                                       {"/photos/mixed/freetoedit/search.json", "d"}})
      server.Handle("GET", path, [reply = page(prefix)](const Lumiva::Testing::RecordedRequest&, httplib::Response& response) {
        response.set_content(reply, "application/json");
      });
  }

  std::map<std::string, std::vector<std::uint8_t>> served;
  // Members are destroyed in reverse order, so the slots outlast the application, window, folders
  // and server declared below them.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory runtime;
  Lumiva::Testing::TempDirectory incoming;
  Lumiva::Testing::HttpTestServer server;
  // Optional because it can be made only in SetUp, when the server's address is known, and has to
  // go in TearDown before the base class finishes.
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
  // Equal bytes show that the opened picture reached the editor unchanged, wherever the
  // application keeps it.
  EXPECT_EQ(PhotoBytes(editorContexts[0]), Lumiva::Testing::ReadBytes(picture));
  EXPECT_EQ(Logged("home_open_pc"), 0);

  CloseEditor();
  ASSERT_TRUE(Landing());
  EXPECT_EQ(editorContexts.size(), 1u) << "the next start screen does not open it again";
  // Only now has a start screen stayed open; the first one merely passed the picture on and logged
  // nothing.
  EXPECT_EQ(Logged("home_open_pc"), 1);
}

TEST_F(LandingStartupTest, APictureOpenedWhileTheStartScreenShowsReachesTheEditorOnce) {
  // An empty request carries no picture, so the application stays on its start screen.
  Start({});
  RunUntilSettled();
  ASSERT_TRUE(Landing());
  EXPECT_TRUE(editorContexts.empty());

  const auto picture = Incoming("later.png", 90);
  // The application is already running, so this goes through the second kind of delivery: no first
  // start, only a request handed to the live application.
  Activate({ActivationKind::File, picture.string()});
  RunUntilSettled();
  ASSERT_TRUE(OnEditor());
  ASSERT_EQ(editorContexts.size(), 1u);
  EXPECT_EQ(PhotoBytes(editorContexts[0]), Lumiva::Testing::ReadBytes(picture));
  EXPECT_EQ(app->PageFrame()->BackStackDepth(), 1u) << "only the start screen that opened it lies below the editor";

  CloseEditor();
  EXPECT_EQ(editorContexts.size(), 1u);
  // The waiting file must be gone, or the start screen that CloseEditor has just shown would have
  // opened it again.
  EXPECT_FALSE(App::ExternalFile());
}

TEST_F(LandingStartupTest, AJourneyThroughADoubleExposureBackToANewStartScreenThatOpensAPicture) {
  ServeFreeToEditPhotos();
  Start({});
  RunUntilSettled();
  auto landing = Landing();
  ASSERT_TRUE(landing);
  window->UpdateLayout();

  // The double-exposure tile opens its chooser on the free-to-edit photos.
  auto vm = landing->ViewModel();
  // Starts one past the last tile, so if no double-exposure tile is found the index stays out of
  // range and the check against the tiles below fails.
  std::size_t index = vm->QuickTools()->Count();
  for (std::size_t i = 0; i < vm->QuickTools()->Count(); ++i)
    if (std::dynamic_pointer_cast<Lumiva::ViewModels::Landing::DoubleExposureQuickElement>((*vm->QuickTools())[i])) index = i;
  auto tiles = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Platform::UI::SelectorItem>(landing->Tools());
  ASSERT_LT(index, tiles.size());
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*tiles[index]));
  auto chooser = vm->ImageChooserViewModel();
  ASSERT_TRUE(chooser && chooser->IsControlVisible());
  auto photos = std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(chooser->ShownPage());
  ASSERT_TRUE(photos);
  // Two sources with two photos each make four; waiting for loading to end as well keeps the list
  // from changing under the taps.
  dispatcher->RunUntil([&] { return photos->Collection()->Count() == 4 && !photos->IsLoading(); });
  // The photos need a layout pass before they have cells that can be found and tapped.
  window->UpdateLayout();
  dispatcher->RunUntilIdle();

  // Two photos, then Next.
  auto views = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<LumivaPro::Views::FreeToEditPhotosView>(landing->ImageChooser());
  ASSERT_FALSE(views.empty());
  auto cells = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Platform::UI::SelectorItem>(views[0]->FreeToEditPhotos());
  ASSERT_GE(cells.size(), 2u);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*cells[0]));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*cells[1]));
  // Next has to be enabled by the two picks; a tap on a disabled button would only show up later
  // as a wait that never ends.
  ASSERT_TRUE(landing->ImageChooser()->NextBtn()->IsEnabled());
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->ImageChooser()->NextBtn()));
  // An error message ends the wait too, so a failed start stops here and the next line prints its
  // text.
  dispatcher->RunUntil([&] { return OnEditor() || !Messages().Texts().empty(); });
  ASSERT_TRUE(OnEditor()) << Messages().OpenText().value_or("");

  ASSERT_EQ(editorContexts.size(), 1u);
  // Refers into the vector, which may move its elements when the second picture adds a context, so
  // it is used only before that.
  const auto& context = editorContexts[0];
  EXPECT_EQ(context->StartType(), LumivaPro::EditorStartedContext::Contexts::StartType::Quick);
  EXPECT_EQ(context->SelectedToolType(), LumivaPro::Editor::ToolKind::DoubleExposureToolModel);
  ASSERT_EQ(context->ResourceContext()->Items->size(), 2u);
  std::vector<std::vector<std::uint8_t>> picked;
  for (const auto& resource : *context->ResourceContext()->Items)
    picked.push_back(Lumiva::Testing::ReadBytes(resource->ItemVFile->FileFullPath()));
  EXPECT_NE(picked[0], picked[1]) << "background and overlay are the two photos picked";
  // Each layer must match one of the four served pictures byte for byte; together with the check
  // above, this rules out both a repeated photo and a changed one.
  for (const auto& bytes : picked)
    EXPECT_TRUE(std::any_of(served.begin(), served.end(), [&](const auto& photo) { return photo.second == bytes; }));

  // The editor closes to a new start screen, where a picture the application is opened with goes
  // straight to the editor.
  CloseEditor();
  ASSERT_TRUE(Landing());
  const auto picture = Incoming("journey.png", 150);
  Activate({ActivationKind::File, picture.string()});
  RunUntilSettled();
  ASSERT_TRUE(OnEditor());
  // One context from the double exposure and one from the picture, so index 1 is the one to
  // compare.
  ASSERT_EQ(editorContexts.size(), 2u);
  EXPECT_EQ(PhotoBytes(editorContexts[1]), Lumiva::Testing::ReadBytes(picture));
  // The whole journey leaves a single entry below the editor, although two editors and two start
  // screens have been shown.
  EXPECT_EQ(app->PageFrame()->BackStackDepth(), 1u);
}

}  // namespace
