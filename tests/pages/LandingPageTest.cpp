// The start screen in a launched shell over the fake backend: the file it was activated with, the
// navigation to the editor, the chooser it opens, log-out, the support mail and the browsers'
// item sizes through real resizes of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PagesTesting.h"
#include "SignInPageTesting.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/workspace/DefaultContext.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/Chooser/ImageChooser.h"
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/SinglePaneEditorView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/runtime/Type.h"
#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationEventArgs.h"
#include "shell/App.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/ICommonServices.h"
#include "shell/services/IMessageService.h"
#include "start/RecentItemsManager.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/LandingDefaultElement.h"
#include "start/landing/LandingProViewModel.h"
#include "start/preferences/ApplicationSettingsViewModel.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using Lumiva::Testing::RecordedRequest;
using Lumiva::ViewModels::LandingProViewModel;
using LumivaPro::Views::SinglePaneEditorView;
using LumivaPro::Views::SinglePaneLandingView;
using Platform::Runtime::Type;
using StartContextPtr = std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartContext>;

// SetUp gives each of these three paths a handler on the local server, so the start screen's lists
// load without a real service.
constexpr const char* kLandingUnsplash = "/photos/unsplash/search";
constexpr const char* kLandingDeposit = "/photos/mixed/freetoedit/search.json";
constexpr const char* kLandingTemplates = "/templates/ratios/all_sizes";
// A successful reply with no items and a null next_page: the lists finish loading empty, and there
// is no further page to ask for.
constexpr const char* kEmptyPage = R"({"status":"success","response":[],"metadata":{"next_page":null}})";

// Resources of a start size the editor accepts, with nothing to place.
std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartResourceContext> UsableResources() {
  // Only the two sizes are set and Items is left as constructed. The tests wrap the result in a
  // DefaultContext when they need a context that is not null but do not care about a picture.
  auto resources = std::make_shared<LumivaPro::EditorStartedContext::Contexts::StartResourceContext>();
  resources->Width = 400;
  resources->Height = 300;
  return resources;
}

// A signed-in user's start screen in a 1280 × 720 window, the shell launched with a frame; every
// navigation of the frame is recorded with its parameter.
class LandingPageTest : public Lumiva::Testing::PagesTest {
 protected:
  // The handlers, the editor services and the log must be in place before a test shows its first
  // start screen, because that page loads its lists and logs as soon as it is shown. The window
  // gets its size before the frame is launched, so the first layout already runs at 1280.
  void SetUp() override {
    PagesTest::SetUp();
    for (const char* path : {kLandingUnsplash, kLandingDeposit, kLandingTemplates})
      server.Handle("GET", path, [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content(kEmptyPage, "application/json");
      });
    Lumiva::Testing::ProvideEditorServices();
    Lumiva::Testing::UseShellServicesLoggingTo(log);
    // Waited for here, so no start screen is created while the recent items are still being set
    // up.
    Await(Lumiva::AppManager::Recents::RecentItemsManager::Init());
    window->Resize({1280, 720});
    frame = std::make_shared<Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    // Attached after Launch, so navigations holds only what happens from here on. The handler
    // keeps a raw this, which is one reason why TearDown lets go of the frame while the fixture
    // still exists.
    frame->Navigated.add([this](const auto&, const NavigationEventArgs& args) {
      navigations.push_back({args.SourcePageType(), args.Parameter()});
    });
  }
  void TearDown() override {
    // The file to open is held by the App class and not by the fixture. A file left there by one
    // test would send the next test's start screen to the editor.
    LumivaPro::App::ExternalFile(nullptr);
    while (Messages().Close()) dispatcher->RunUntilIdle();
    // Closing dialogs can queue further work; it runs here, while the frame and the pages in it
    // still exist.
    dispatcher->RunUntilIdle();
    frame.reset();
    PagesTest::TearDown();
  }

  // Navigates to a new start screen, as the sign-in page and the editor's close do, and lets it
  // load and settle.
  std::shared_ptr<SinglePaneLandingView> ShowLanding() {
    // The result is null when the page has already moved on, for example to the editor because a
    // file was waiting. Tests that set an external file therefore ignore the result, call
    // SettleStart and then ask Landing or OnEditor.
    frame->Navigate(Type::Of<SinglePaneLandingView>());
    Settle();
    return Landing();
  }
  // Null whenever the frame shows another page. Tests use it both to ask whether a start screen
  // shows and, by comparing pointers, to check that it is still the same page.
  std::shared_ptr<SinglePaneLandingView> Landing() const {
    return frame->Content().Is<std::shared_ptr<SinglePaneLandingView>>()
               ? frame->Content().As<std::shared_ptr<SinglePaneLandingView>>()
               : nullptr;
  }
  bool OnEditor() const { return frame->Content().Is<std::shared_ptr<SinglePaneEditorView>>(); }
  // The editor's close: the entry below it goes, and a new start screen comes.
  void CloseEditor() {
    // Takes off the entry directly below the editor, which would otherwise stay on the stack under
    // the new start screen. The check comes first because pop_back needs an entry to remove.
    if (!frame->BackStack().empty()) frame->BackStack().pop_back();
    ShowLanding();
  }
  // The first layout raises size and load events, the queue then runs the work they started, and
  // the second layout applies what that work changed. A start that reads files can take longer
  // than this and needs SettleStart.
  void Settle() {
    window->UpdateLayout();
    dispatcher->RunUntilIdle();
    window->UpdateLayout();
  }
  // Lets a start that reads and writes files run to its end.
  void SettleStart() {
    // The page is looked up again on each check, because the start may replace it with the editor;
    // a page that is gone or has no view model ends the wait too. The condition also holds when no
    // start has begun, so call this after the navigation that begins one.
    dispatcher->RunUntil([&] {
      auto landing = Landing();
      return !landing || !landing->ViewModel() || !landing->ViewModel()->IsStarting();
    });
    Settle();
  }

  // Returns the contexts in the order of navigation, with null ones included, so the size is the
  // number of times the editor was opened. Each editor navigation must carry a StartContextPtr, as
  // the parameter is read as exactly that type.
  std::vector<StartContextPtr> EditorContexts() const {
    std::vector<StartContextPtr> contexts;
    for (const auto& [type, parameter] : navigations)
      if (type == Type::Of<SinglePaneEditorView>()) contexts.push_back(parameter.As<StartContextPtr>());
    return contexts;
  }
  // Counts the events whose name matches exactly; whatever else an event carries is ignored.
  int Logged(const std::string& name) const {
    return static_cast<int>(std::count_if(log->events.begin(), log->events.end(),
                                          [&](const auto& event) { return event.first == name; }));
  }
  // Writes a 64 × 48 gradient and returns a file that names it by its path relative to the
  // temporary folder. The folder written to and the "Temp\" prefix must stay in step, or the file
  // would point at nothing. A repeated name overwrites the earlier picture.
  std::shared_ptr<Lumiva::IO::VFile> PictureFile(const std::string& name, Platform::Imaging::ImageFormat format) {
    // Where the application keeps the copies it takes of opened files.
    Lumiva::Testing::WriteBytes(folders.Temporary() / "Temp" / name, Lumiva::Testing::EncodedGradient(64, 48, format));
    return std::make_shared<Lumiva::IO::VFile>("Temp\\" + name);
  }
  // The file exists and can be read, but holds nine bytes of plain text, so the start fails at
  // decoding and not at finding the file.
  std::shared_ptr<Lumiva::IO::VFile> UndecodableFile() {
    Lumiva::Testing::WriteBytes(folders.Temporary() / "Temp" / "broken.png",
                                std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    return std::make_shared<Lumiva::IO::VFile>("Temp\\broken.png");
  }
  // The picture file a start context's photo layer was made from.
  static std::string PhotoOf(const StartContextPtr& context) {
    // Items may be unset, and value_or turns that into an empty list. Entries without a file are
    // passed over, as are those with "canvas" in their path; the first one left is the photo.
    for (const auto& resource : context->ResourceContext()->Items.value_or(decltype(context->ResourceContext()->Items)::value_type{}))
      if (resource->ItemVFile && resource->ItemVFile->FileFullPath().find("canvas") == std::string::npos)
        return resource->ItemVFile->FileFullPath();
    // An empty path means no photo was found, so a comparison with a real file's path fails
    // instead of crashing.
    return {};
  }
  // The height stays at 720, so a change in item size can only come from the width. Settling lets
  // the size handlers finish before a test reads the result.
  void Resize(double width) {
    window->Resize({width, 720});
    Settle();
  }
  // Puts the view model's navigate message on the shared bus by hand, with the sender's current
  // StartContext, which may be null. Tests can so choose sender and context freely, without a
  // picture being opened first.
  void Send(const std::shared_ptr<LandingProViewModel>& sender) {
    auto bus = LumivaPro::ServiceLocator::Current()->GetService<Lumiva::Services::ICommonServices>()->MessageService();
    bus->Send<LandingProViewModel, Platform::Runtime::Value>(sender, LandingProViewModel::NavigateKey,
                                                             Platform::Runtime::Value(sender->StartContext()));
  }

  Lumiva::Testing::MessageDialogReader Messages() const { return Lumiva::Testing::MessageDialogReader(window); }

  struct Navigation {
    Type page;
    Platform::Runtime::Value parameter;
  };
  std::shared_ptr<Frame> frame;
  std::vector<Navigation> navigations;
};

TEST_F(LandingPageTest, AFileActivationOpensTheEditorOnceAndALaterStartScreenDoesNotOpenItAgain) {
  auto file = PictureFile("activated.png", Platform::Imaging::ImageFormat::Png);
  // Set before the navigation, because the start screen looks for a waiting file when it is shown.
  LumivaPro::App::ExternalFile(file);
  ShowLanding();
  SettleStart();

  ASSERT_TRUE(OnEditor());
  auto contexts = EditorContexts();
  ASSERT_EQ(contexts.size(), 1u);
  ASSERT_TRUE(contexts[0]);
  // The photo layer refers to the very file that was activated, which shows that the picture
  // itself arrived and not just an empty canvas.
  EXPECT_EQ(PhotoOf(contexts[0]), file->FileFullPath());
  EXPECT_EQ(LumivaPro::App::ExternalFile(), nullptr);
  EXPECT_EQ(Logged("home_open_pc"), 0) << "the start screen was only passed through";

  // The second start screen finds no file waiting, so it stays and logs its opening. That makes
  // the count 1 here after 0 above, while the number of editor contexts does not move.
  CloseEditor();
  SettleStart();
  EXPECT_TRUE(Landing());
  EXPECT_EQ(EditorContexts().size(), 1u) << "the file is opened once";
  EXPECT_EQ(Logged("home_open_pc"), 1);
}

TEST_F(LandingPageTest, AFileThatFailsIsToldOnceAndNotTriedAgain) {
  LumivaPro::App::ExternalFile(UndecodableFile());
  // Created before the start screen, so it is there for the whole start; the check below needs the
  // indicator to be gone again after the failure.
  Lumiva::Testing::LoadingIndicatorReader indicator;
  ShowLanding();
  SettleStart();

  EXPECT_TRUE(Landing());
  EXPECT_TRUE(EditorContexts().empty());
  EXPECT_EQ(LumivaPro::App::ExternalFile(), nullptr) << "taken before it was tried";
  EXPECT_FALSE(indicator.IsShown());
  EXPECT_EQ(Messages().Texts().size(), 1u);
  EXPECT_EQ(Logged("home_open_pc"), 0);
  // The first message has to be closed here, or the check for no messages after the second start
  // screen would find this one.
  Messages().Close();

  ShowLanding();
  SettleStart();
  EXPECT_TRUE(EditorContexts().empty());
  EXPECT_TRUE(Messages().Texts().empty()) << "a later start screen does not try it again";
  EXPECT_EQ(Logged("home_open_pc"), 1);
}

TEST_F(LandingPageTest, ColumnsAndItemSizesFollowTheWidthOfARealResize) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  // The width less 8, and less 8 for each column, is shared among the columns: at 1280 there are
  // five, so (1280 - 8 - 40) / 5 = 246.4.
  EXPECT_DOUBLE_EQ(vm->FreeToEditViewModel()->ItemSize(), (1280 - 8 - 8 * 5) / 5.0) << "from the first layout on";
  EXPECT_DOUBLE_EQ(vm->TemplateViewModel()->ItemSize(), (1280 - 8 - 8 * 5) / 5.0);
  struct Case {
    double width;
    int columns;
  };
  // 500 and 501 lie on either side of the step from one column to two, and 1920 and 1921 on either
  // side of the step from five to six: 500 gives 484, 501 gives 238.5, 1920 gives 374.4. The case
  // of 1000 must stay last, because the checks after the loop build on its size of (1000 - 8 - 32)
  // / 4 = 240.
  for (auto [width, columns] : {Case{500, 1}, Case{501, 2}, Case{1920, 5}, Case{1921, 6}, Case{1000, 4}}) {
    Resize(width);
    // Makes sure the resize really reached the view; otherwise a wrong item size could not be told
    // from a layout that never ran.
    ASSERT_DOUBLE_EQ(landing->FTEView()->ActualWidth(), width);
    const double expected = (width - 8 - 8.0 * columns) / columns;
    EXPECT_DOUBLE_EQ(vm->FreeToEditViewModel()->ItemSize(), expected) << width;
    EXPECT_DOUBLE_EQ(vm->TemplateViewModel()->ItemSize(), expected) << width;
  }
  EXPECT_DOUBLE_EQ(vm->FreeToEditViewModel()->ItemSize(), 240);

  // A width of 0 put through the formula would give a negative size, so the last good size has to
  // stay.
  Resize(0);
  EXPECT_DOUBLE_EQ(vm->FreeToEditViewModel()->ItemSize(), 240) << "no width, no new size";
  EXPECT_DOUBLE_EQ(vm->TemplateViewModel()->ItemSize(), 240);
}

TEST_F(LandingPageTest, TheTemplatesTabKeepsTheSizesAndTheFreeToEditTabTakesTheNewWidthBack) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->TemplatesTab()));
  Settle();
  EXPECT_EQ(landing->TemplatesTab()->IsChecked(), true);
  EXPECT_EQ(landing->PhotosTab()->IsChecked(), false);
  EXPECT_EQ(landing->TemplateView()->Visibility(), Visibility::Visible);
  EXPECT_EQ(landing->FTEView()->Visibility(), Visibility::Collapsed);
  Resize(1000);
  // Read while the free-to-edit view is collapsed. The value is not checked, since only the size
  // after the tab returns matters; it is printed if that check fails.
  const double before = vm->FreeToEditViewModel()->ItemSize();

  // Showing the tab again must bring its size up to the width set while it was hidden: four
  // columns at 1000 give 240, with no further resize of the window.
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->PhotosTab()));
  Settle();
  EXPECT_EQ(landing->FTEView()->Visibility(), Visibility::Visible);
  EXPECT_EQ(landing->TemplateView()->Visibility(), Visibility::Collapsed);
  EXPECT_DOUBLE_EQ(vm->FreeToEditViewModel()->ItemSize(), 240) << "was " << before;
  EXPECT_DOUBLE_EQ(vm->TemplateViewModel()->ItemSize(), 240);
}

TEST_F(LandingPageTest, TheEditorButtonOpensThePlainEditorsChooserForUpToAHundredPhotos) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  EXPECT_EQ(landing->ImageChooser()->Visibility(), Visibility::Collapsed);

  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->EditorBtn()));
  Settle();
  // The cast gives null for any other kind of element, so this also proves that the button
  // selected the plain editor and not one of the tiles.
  auto plain = std::dynamic_pointer_cast<Lumiva::ViewModels::Landing::LandingDefaultElement>(vm->SelectedItem());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->SelectedPhotosMaxCount(), 100);
  ASSERT_TRUE(vm->ImageChooserViewModel());
  // The view model, the selected element and the chooser control must all hold the same explorer
  // object; a second one would show photos whose selection the element never sees.
  EXPECT_EQ(vm->ImageChooserViewModel(), plain->ChooserItemExplorer());
  EXPECT_TRUE(vm->ImageChooserViewModel()->IsControlVisible());
  EXPECT_EQ(landing->ImageChooser()->Visibility(), Visibility::Visible);
  EXPECT_EQ(landing->ImageChooser()->ImageChooserViewModel(), plain->ChooserItemExplorer());
  EXPECT_EQ(Logged("home_click_pc"), 1);
  EXPECT_EQ(Logged("chooser_open_pc"), 1);
}

TEST_F(LandingPageTest, ATileTapOpensThatTilesOwnChooser) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  // The containers come in the order of the tiles, so index 1 means the same tile in both lists,
  // and equal counts confirm that pairing. Taking the second tile also tells a real tap from a
  // selection that defaults to the first.
  auto containers = Lumiva::FrameworkElementExtensions::GetChildrenRecursive<SelectorItem>(landing->Tools());
  ASSERT_EQ(containers.size(), vm->QuickTools()->Count());
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*containers[1]));
  Settle();
  const auto& tile = (*vm->QuickTools())[1];
  EXPECT_EQ(vm->SelectedItem(), tile);
  EXPECT_EQ(vm->ImageChooserViewModel(), tile->ChooserItemExplorer());
  EXPECT_EQ(landing->ImageChooser()->Visibility(), Visibility::Visible);
  ASSERT_EQ(Logged("home_click_pc"), 1);
  EXPECT_EQ(Logged("chooser_open_pc"), 1);
}

TEST_F(LandingPageTest, TheSettingsButtonShowsThePreferences) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  EXPECT_EQ(landing->SettingsView()->Visibility(), Visibility::Collapsed);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->SettingButton()));
  Settle();
  EXPECT_TRUE(landing->ViewModel()->AppSettingViewModel()->IsSettingControlVisible());
  EXPECT_EQ(landing->SettingsView()->Visibility(), Visibility::Visible);
}

TEST_F(LandingPageTest, LogOutCancelledStaysAndConfirmedShowsTheSignInPage) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  // No answer at all has to count as a refusal: the same page object stays and the user remains
  // signed in.
  popup.AnswerAlways(std::nullopt);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->LogOutBtn()));
  Settle();
  EXPECT_EQ(Landing(), landing);
  EXPECT_TRUE(tandem->User()) << "still signed in";

  popup.AnswerAlways(true);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->LogOutBtn()));
  // Logging out is waited for by its result, the sign-in page, as a single Settle might end before
  // it.
  dispatcher->RunUntil([&] { return frame->Content().Is<std::shared_ptr<LumivaPro::Views::LoginRegisterView>>(); });
  EXPECT_TRUE(frame->Content().Is<std::shared_ptr<LumivaPro::Views::LoginRegisterView>>());
  // The sign-in page is reached with an empty parameter; the log-out is the last navigation
  // recorded, so it is at the back.
  EXPECT_EQ(navigations.back().parameter, Platform::Runtime::Value());
}

TEST_F(LandingPageTest, TheSupportMailGoesToTheSetMailboxAndNowhereWithoutOne) {
  Lumiva::Testing::LauncherRecording launcher;
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->EmailBtn()));
  Settle();
  EXPECT_TRUE(launcher.Launched().empty());
  // Kept in a variable so that begin and end belong to the same list.
  const auto lines = trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("Site.SupportEmail") != std::string::npos; }),
            1);

  // The fixture's backend setting is dropped before a configuration is written for the same
  // folder. The new text repeats the server's address, so the page keeps its backend and only
  // gains a mailbox.
  backend.reset();
  Lumiva::Testing::LocalConfig config(folders.Local(), R"({"Backend": {"BaseUrl": ")" + server.BaseUrl() +
                                                           R"(/"}, "Site": {"SupportEmail": "help@example.test"}})");
  // The same page is tapped again without being reloaded, so the mailbox must be read at the tap
  // and not when the page was created.
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->EmailBtn()));
  Settle();
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{"mailto:help@example.test"});
}

TEST_F(LandingPageTest, TheUserButtonOpensTheSignedInUsersPageOnTheSite) {
  Lumiva::Testing::LauncherRecording launcher;
  // Configured before the page is shown. The site's address ends in a slash and the user's name
  // follows it directly, so the expected address has a single slash between them.
  backend.reset();
  Lumiva::Testing::LocalConfig config(folders.Local(), R"({"Backend": {"BaseUrl": ")" + server.BaseUrl() +
                                                           R"(/"}, "Site": {"BaseUrl": "https://site.example.test/"}})");
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*landing->UserBtn()));
  Settle();
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{"https://site.example.test/anna_k"});
}

TEST_F(LandingPageTest, TenEditorRoundTripsLeaveOneEntryBelowTheEditor) {
  ShowLanding();
  for (int trip = 0; trip < 10; ++trip) {
    auto landing = Landing();
    ASSERT_TRUE(landing) << trip;
    auto photos = std::make_shared<LandingProViewModel::FileList>();
    // Each trip writes a file of its own name, so no trip depends on a picture the one before has
    // used.
    photos->Add(PictureFile("trip" + std::to_string(trip) + ".jpg", Platform::Imaging::ImageFormat::Jpeg));
    auto opening = landing->ViewModel()->PhotoToEditorNavigate(photos);
    dispatcher->RunUntil(opening);
    Settle();
    ASSERT_TRUE(OnEditor()) << trip;
    // Checked on every trip and not just at the end: one entry left behind each time would make
    // the depth grow with the number of trips.
    ASSERT_EQ(frame->BackStackDepth(), 1u) << trip;
    EXPECT_EQ(frame->BackStack().back().SourcePageType, Type::Of<SinglePaneLandingView>());
    CloseEditor();
  }
  EXPECT_EQ(EditorContexts().size(), 10u);
}

TEST_F(LandingPageTest, OnlyItsOwnViewModelsNavigateWithAContextNavigatesAndOnlyOnce) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  auto services = LumivaPro::ServiceLocator::Current()->GetService<Lumiva::Services::ICommonServices>();
  // The same context serves both view models below, so the sender is the only difference between
  // the message that is ignored and the one that navigates.
  auto context = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(
      UsableResources());

  Send(vm);
  EXPECT_EQ(Landing(), landing) << "no context, no editor";

  // Built on the same services and so on the same message bus; the page does receive this message
  // and has to turn it down by its sender.
  auto other = std::make_shared<LandingProViewModel>(services);
  other->StartContext(context);
  Send(other);
  EXPECT_EQ(Landing(), landing) << "another start screen's view model";
  other->Dispose();

  vm->StartContext(context);
  Send(vm);
  // Sent before the queue has run, so the second message follows directly on the first; it must
  // not open a second editor.
  Send(vm);
  Settle();
  ASSERT_EQ(EditorContexts().size(), 1u);
  EXPECT_EQ(EditorContexts()[0], context);
  EXPECT_TRUE(OnEditor());
}

TEST_F(LandingPageTest, AStartScreenShownAgainHasAFreshViewModelThatNavigatesOnce) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto first = landing->ViewModel();
  auto shown = window->Content();
  // Taking the content off the window unloads the page without any navigation, so the frame still
  // holds the same page object when it is shown again.
  window->Content(nullptr);
  Settle();
  window->Content(shown);
  Settle();
  ASSERT_TRUE(landing->IsLoaded());
  auto second = landing->ViewModel();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "the first was disposed when the page went";

  auto context = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(
      UsableResources());
  first->StartContext(context);
  // The first view model now has a usable context, so only the page's having let go of it can
  // explain why nothing happens.
  Send(first);
  EXPECT_EQ(Landing(), landing);
  second->StartContext(context);
  Send(second);
  Settle();
  EXPECT_EQ(EditorContexts().size(), 1u) << "one subscription per showing";
}

TEST_F(LandingPageTest, UnloadingDisposesTheViewModelAndStopsListening) {
  auto landing = ShowLanding();
  ASSERT_TRUE(landing);
  auto vm = landing->ViewModel();
  frame->Navigate(Type::Of<LumivaPro::Views::LoginRegisterView>());
  Settle();
  ASSERT_FALSE(landing->IsLoaded());
  // With a valid context in place, a missing one cannot be the reason that the call below does
  // nothing.
  vm->StartContext(std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(
      UsableResources()));
  const auto before = navigations.size();
  // Calls the handler directly instead of using the bus, so it tests the page's own check for
  // being unloaded and not only the end of its subscription. The count before it was taken after
  // the move to the sign-in page.
  landing->OnNavigateToEditor(vm, LandingProViewModel::NavigateKey);
  EXPECT_EQ(navigations.size(), before) << "a page no longer shown does not navigate";
}


}  // namespace
