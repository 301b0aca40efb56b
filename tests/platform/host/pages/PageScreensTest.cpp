/*
 * Draws whole pages in a real desktop window and compares the 1280 by 720 result with stored
 * pictures. Each test builds a page or its view model, puts it in the window, lets the dispatcher
 * run until data and pictures have arrived, draws again and only then compares. The fixtures
 * replace process-wide state such as the language, the log, the backend address, the connectivity
 * and the image loader, so what is replaced has to be put back in a careful order. Network content
 * comes from a local server and generated thumbnails, which keeps the pictures the same on each
 * run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "NetworkTesting.h"
#include "SignInPageTesting.h"
#include "TestPictures.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/Chooser/ImageChooser.h"
#include "pages/Views/ImageAnimation.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/LoginView.h"
#include "pages/Views/ShareScreenDialogView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "start/StartServices.h"
#include "start/landing/DoubleExposureQuickElement.h"
#include "start/landing/LandingProViewModel.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/net/NetworkInformation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "strings/AppResources.h"
#include "tests/platform/host/DesktopTest.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"

namespace {

using namespace std::chrono_literals;
using Platform::Graphics::Testing::MatchesGolden;

// Pictures decode off the user-interface thread: waits for every picture shown under `root`.
template <class TestDispatcher>
void AwaitPictures(TestDispatcher& dispatcher, const std::shared_ptr<Platform::UI::UIElement>& root) {
  // Only images already in the tree are found, so the page must have been laid out with its items
  // before this is called. Sources that are not a BitmapImage have no load task to wait for and
  // are passed over.
  for (const auto& image : Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Platform::UI::Image>(root)) {
    if (auto picture = std::dynamic_pointer_cast<Platform::UI::BitmapImage>(image->Source()))
      dispatcher.RunUntil(picture->LoadTask());
  }
}

// The first pages a person sees, as the desktop shows them, against their golden pictures (one
// per scale). Text is laid out in the English texts, and the pointer rests where nothing reacts.
class PageScreensTest : public Lumiva::Testing::DesktopTest {
 protected:
  // The old language settings are read before they are overwritten, because TearDown puts back
  // exactly these values. The pointer goes to the last pixel of the compared area, counted from
  // zero.
  void SetUp() override {
    DesktopTest::SetUp();
    MoveTo(1279, 719);
    previousOverride = Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride();
    previousCulture = LocalizeRes::Resources::AppResources::Culture();
    LocalizeRes::Resources::AppResources::Culture("en-US");
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    log = Lumiva::Testing::FakeLogService::Install();
    Lumiva::Testing::InitAppModel();
    Lumiva::Testing::UseShellServicesLoggingTo(log);
  }
  // The page leaves the window and the queued work runs out while the test's language and services
  // are still in place. Only then are the old settings restored, and the base class takes the
  // desktop down last.
  void TearDown() override {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(previousOverride);
    LocalizeRes::Resources::AppResources::Culture(previousCulture);
    DesktopTest::TearDown();
  }

  // The application model gets the frame before the navigation starts. A missing page is reported
  // with EXPECT because the ASSERT macros can't be used in a function that returns a value, so
  // each caller has to check the result before using it.
  std::shared_ptr<LumivaPro::Views::LoginRegisterView> SignInPage() {
    frame = std::make_shared<Platform::UI::Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    auto shown = Lumiva::Testing::NavigateToSignInPage(*frame, *window, *dispatcher);
    EXPECT_TRUE(shown);
    return shown;
  }
  // The scale is part of the name, since the same page has different pixels at each scale and
  // needs its own golden picture.
  std::string Named(const std::string& screen) const { return screen + "_x" + std::to_string(Scale()); }

  // Declared first, so it is constructed before SetUp changes anything and destroyed after the
  // other members of this class.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<Platform::UI::Frame> frame;
  std::string previousOverride;
  std::optional<std::string> previousCulture;
};

TEST_F(PageScreensTest, TheSignInPageHalfwayThroughTheSlideshowsFirstFade) {
  auto page = SignInPage();
  ASSERT_TRUE(page);
  // The test moves the clock itself to 500 ms past the slideshow's interval, so the fade is caught
  // at a chosen point instead of wherever real time has brought it.
  dispatcher->AdvanceTime(LumivaPro::Views::ImageAnimation::Interval + 500ms);
  AwaitPictures(*dispatcher, page);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_sign_in")));
}

TEST_F(PageScreensTest, TheRegistrationFormOnceFadedIn) {
  auto page = SignInPage();
  ASSERT_TRUE(page);
  // The click is raised directly on the link's event, so the pointer stays in its corner and no
  // hover effect gets into the picture. The event arguments are a temporary that is gone at the
  // end of this statement.
  Platform::UI::XamlReader::GetPart<Platform::UI::HyperlinkButton>(*page->LoginView(), "SignUpLink")
      ->Click(nullptr, *std::make_unique<Platform::UI::RoutedEventArgs>());
  // The form fades in.
  dispatcher->AdvanceTime(1s);
  AwaitPictures(*dispatcher, page);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_registration")));
}

TEST_F(PageScreensTest, TheLanguagePanelOfThePreferences) {
  auto settings = std::make_shared<Lumiva::ViewModels::ApplicationSettingsViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  // Made visible before the view receives the model, so the first drawing already shows the open
  // panel.
  settings->IsSettingControlVisible(true);
  auto view = LumivaPro::Views::ApplicationSettingsView::Create();
  view->ViewModel(settings);
  window->Content(view);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_languages")));
}

TEST_F(PageScreensTest, TheShareDialogOfALargeDocument) {
  // The file has only 400 by 300 pixels, while Init below is told 4000 by 3000. The dialog can
  // thus present a large document without the test having to encode one.
  Lumiva::Testing::WriteBytes(folders.Local() / "flattened.png",
                              Lumiva::Testing::EncodedGradient(400, 300, Platform::Imaging::ImageFormat::Png));
  auto model = std::make_shared<Lumiva::ViewModels::ShareScreenViewModel>();
  model->Title("Sunset");
  auto dialog = LumivaPro::Views::ShareScreenDialogView::Create();
  dialog->ViewModel(model);
  window->Content(dialog);
  dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "WIN_Image", {4000, 3000});
  auto shown = dialog->ShowAsync();
  // The task from ShowAsync is not awaited to its end, because the dialog has to be open for the
  // picture. The second condition stops the wait if the task finishes without the dialog becoming
  // visible; the comparison then fails instead of the test hanging.
  dispatcher->RunUntil([&] { return dialog->Visibility() == Platform::UI::Visibility::Visible || shown.IsCompleted(); });
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_share_dialog")));
  dialog->CloseView();
}

TEST_F(PageScreensTest, TheImageChooserOnItsFreeToEditPageWithFixtureThumbnails) {
  Lumiva::Testing::HttpTestServer server;
  Lumiva::Testing::BackendAt backend(folders.Local(), server.BaseUrl() + "/");
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  // Builds one reply in the shape its source uses: prefix "u" gives entries with a photographer,
  // any other prefix gives plain photo entries. The number in each address later selects the
  // thumbnail's colour. A null next_page says that nothing follows, so the number of items stays
  // fixed.
  const auto page = [](const std::string& prefix, int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
      const std::string url = "http://photos.test/" + prefix + std::to_string(i) + ".png";
      if (!items.empty()) items += ",";
      items += prefix == "u" ? R"({"original_url":")" + url + R"(","preview_url":")" + url +
                                   R"(","user":{"name":"Photographer )" + std::to_string(i) + R"(","web_url":"http://people.test/"}})"
                             : R"({"type":"photo","url":")" + url + R"("})";
    }
    return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})";
  };
  server.Handle("GET", "/photos/unsplash/search", [&](const auto&, httplib::Response& reply) {
    reply.set_content(page("u", 6), "application/json");
  });
  server.Handle("GET", "/photos/mixed/freetoedit/search.json", [&](const auto&, httplib::Response& reply) {
    reply.set_content(page("d", 6), "application/json");
  });
  // The thumbnails: a plain colour per photo, from its number.
  auto previousLoader = Platform::UI::BitmapImage::RegisterImageLoader([](const std::string& address) {
    const auto digit = address[address.rfind('.') - 1] - '0';
    const bool first = address[address.rfind('/') + 1] == 'u';
    const std::uint8_t shade = static_cast<std::uint8_t>(40 + 30 * digit);
    const Lumiva::Testing::Pixel colour = first ? Lumiva::Testing::Pixel{shade, 90, 200, 255}
                                                : Lumiva::Testing::Pixel{60, shade, 120, 255};
    return Platform::Threading::TaskFactory::FromResult(
        Lumiva::Testing::Encoded(Lumiva::Testing::Filled(64, 64, colour), Platform::Imaging::ImageFormat::Png));
  });
  // Registered before the chooser is created, so that the chooser can get its free-to-edit page
  // from this function. The cast of the shown page further down fails the test if another kind of
  // page appears.
  Lumiva::ViewModels::ImageChooserViewModel::FreeToEditPage([](std::shared_ptr<Lumiva::Services::ICommonServices> services) {
    auto browser = std::make_shared<Lumiva::ViewModels::FreeToEditViewModel>(std::move(services));
    browser->IsAdvanced(true);
    return browser;
  });
  auto chooser = std::make_shared<Lumiva::ViewModels::ImageChooserViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()), 1, 3,
      std::nullopt);
  chooser->SelectedModel((*chooser->MenuCollection())[0]);
  auto browser = std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(chooser->ShownPage());
  ASSERT_TRUE(browser);
  chooser->IsControlVisible(true);
  auto view = LumivaPro::Views::ImageChooser::Create();
  view->ImageChooserViewModel(chooser);
  window->Content(view);
  Drawn();
  // Twelve is six photos from each of the two sources. The loading flag is checked as well, so
  // that the picture is not taken while the page still counts as loading.
  dispatcher->RunUntil([&] { return browser->Collection()->Count() == 12 && !browser->IsLoading(); });
  // The first drawing lays out the items that have just arrived, so that their images are in the
  // tree for AwaitPictures to find. The drawing after it paints the decoded thumbnails.
  Drawn();
  AwaitPictures(*dispatcher, view);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_chooser_free_to_edit")));
  // The server and the backend setting are local to this test, so the view is dropped and pending
  // work finished here, while both still exist, rather than in TearDown. The loader and the
  // connectivity are put back only after that.
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  Platform::UI::BitmapImage::RegisterImageLoader(std::move(previousLoader));
  Platform::Net::NetworkInformation::SetOverride(std::nullopt);
}

TEST_F(PageScreensTest, TheImageChooserOnItsUploadPageWithPickedPictures) {
  auto chooser = std::make_shared<Lumiva::ViewModels::ImageChooserViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()), 1, 3,
      std::nullopt);
  chooser->SetUploadIsSelected();
  auto uploads = std::dynamic_pointer_cast<Lumiva::ViewModels::ComputerUploadsViewModel>(chooser->ShownPage());
  ASSERT_TRUE(uploads);
  const Lumiva::Testing::Pixel colours[] = {{200, 120, 40, 255}, {60, 180, 90, 255}, {40, 60, 210, 255}};
  // The pictures go straight into the collection, as if they had already been picked, so no file
  // dialog is involved. Each has its own colour, which makes a wrong order or a repeated picture
  // visible in the comparison.
  for (int i = 0; i < 3; ++i) {
    const auto path = folders.Local() / ("picked" + std::to_string(i) + ".png");
    Lumiva::Testing::WriteBytes(path, Lumiva::Testing::Encoded(Lumiva::Testing::Filled(160, 120, colours[i]),
                                                               Platform::Imaging::ImageFormat::Png));
    uploads->Collection()->Add(std::make_shared<Lumiva::IO::VFile>(path.string()));
  }
  chooser->IsControlVisible(true);
  auto view = LumivaPro::Views::ImageChooser::Create();
  view->ImageChooserViewModel(chooser);
  window->Content(view);
  Drawn();
  AwaitPictures(*dispatcher, view);
  Drawn();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_chooser_upload")));
}

// The start screen over a backend that answers the free-to-edit sources with six photos each and
// the templates with six, every picture a plain colour from its number.
class LandingScreensTest : public PageScreensTest {
 protected:
  void SetUp() override {
    PageScreensTest::SetUp();
    // Held in an optional because it needs the server's address, and so that TearDown can end it
    // at a chosen moment, before the base class cleans up.
    backend.emplace(folders.Local(), server.BaseUrl() + "/");
    Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
    // Same idea as the reply builder in the chooser test, with a third shape for templates: prefix
    // "t" gives entries with an id, a preview address and a size, such as id "t0" with t0.png.
    const auto photos = [](const std::string& prefix) {
      std::string items;
      for (int i = 0; i < 6; ++i) {
        const std::string url = "http://photos.test/" + prefix + std::to_string(i) + ".png";
        if (!items.empty()) items += ",";
        items += prefix == "u" ? R"({"original_url":")" + url + R"(","preview_url":")" + url +
                                     R"(","user":{"name":"Photographer )" + std::to_string(i) +
                                     R"(","web_url":"http://people.test/"}})"
                               : prefix == "t" ? R"({"id":"t)" + std::to_string(i) + R"(","preview_url":")" + url +
                                                     R"(","width":10,"height":10})"
                                               : R"({"type":"photo","url":")" + url + R"("})";
      }
      return R"({"status":"success","response":[)" + items + R"(],"metadata":{"next_page":null}})";
    };
    // The first pair names its type because the loop can't deduce one from bare braces. Each reply
    // is built now and stored by value in its handler, since requests can still arrive after SetUp
    // has returned and its locals are gone.
    for (const auto& [path, prefix] : {std::pair<std::string, std::string>{"/photos/unsplash/search", "u"},
                                       {"/photos/mixed/freetoedit/search.json", "d"},
                                       {"/templates/ratios/all_sizes", "t"}})
      server.Handle("GET", path, [reply = photos(prefix)](const auto&, httplib::Response& response) {
        response.set_content(reply, "application/json");
      });
    previousLoader = Platform::UI::BitmapImage::RegisterImageLoader([](const std::string& address) {
      const auto digit = address[address.rfind('.') - 1] - '0';
      const char source = address[address.rfind('/') + 1];
      const std::uint8_t shade = static_cast<std::uint8_t>(40 + 30 * digit);
      // The letter after the last slash tells the sources apart, so a thumbnail shown in the wrong
      // section has a visibly wrong colour. Anything other than "u" or "d" gets the templates'
      // colour.
      const Lumiva::Testing::Pixel colour = source == 'u'   ? Lumiva::Testing::Pixel{shade, 90, 200, 255}
                                            : source == 'd' ? Lumiva::Testing::Pixel{60, shade, 120, 255}
                                                            : Lumiva::Testing::Pixel{200, 60, shade, 255};
      return Platform::Threading::TaskFactory::FromResult(
          Lumiva::Testing::Encoded(Lumiva::Testing::Filled(64, 64, colour), Platform::Imaging::ImageFormat::Png));
    });
    // The chooser's free-to-edit page, the downloader and the other seams the application registers.
    Lumiva::AppManager::RegisterStartupHooks();
    frame = std::make_shared<Platform::UI::Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    frame->Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::SinglePaneLandingView>());
    page = frame->Content().As<std::shared_ptr<LumivaPro::Views::SinglePaneLandingView>>();
    Drawn();
    auto browser = page->ViewModel()->FreeToEditViewModel();
    // The count covers the two photo sources, six each. The six templates are not part of it.
    dispatcher->RunUntil([&] { return browser->Collection()->Count() == 12 && !browser->IsLoading(); });
  }
  // The page is released and its queued work finished before the loader, the connectivity and the
  // backend it relied on are taken away. The server is a member and outlives this whole sequence.
  void TearDown() override {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
    page.reset();
    frame.reset();
    Platform::UI::BitmapImage::RegisterImageLoader(std::move(previousLoader));
    Platform::Net::NetworkInformation::SetOverride(std::nullopt);
    backend.reset();
    PageScreensTest::TearDown();
  }
  // Draws until every shown picture has decoded: they decode off the user-interface thread.
  void DrawnWithPictures() {
    // Needed before the wait, since AwaitPictures sees only the images this layout has created.
    Drawn();
    AwaitPictures(*dispatcher, page);
    Drawn();
  }

  Lumiva::Testing::HttpTestServer server;
  std::optional<Lumiva::Testing::BackendAt> backend;
  Platform::UI::BitmapImage::ImageLoader previousLoader;
  std::shared_ptr<LumivaPro::Views::SinglePaneLandingView> page;
};

TEST_F(LandingScreensTest, TheStartScreenWithItsTilesAndFixtureThumbnails) {
  ASSERT_TRUE(page);
  DrawnWithPictures();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_landing")));
}

TEST_F(LandingScreensTest, TheStartScreenWithTheDoubleExposureChooserOpen) {
  ASSERT_TRUE(page);
  // Stays null when no quick tool has the wanted type, which the check after the loop reports. If
  // several matched, the last one would be used.
  std::shared_ptr<Lumiva::ViewModels::Landing::LandingToolsViewModelBase> tile;
  for (const auto& candidate : *page->ViewModel()->QuickTools())
    if (std::dynamic_pointer_cast<Lumiva::ViewModels::Landing::DoubleExposureQuickElement>(candidate)) tile = candidate;
  ASSERT_TRUE(tile);
  // The task is kept in a variable and completed by running the dispatcher, because blocking this
  // thread would also stop the work the task may be waiting for.
  auto opening = page->OpenChooser(tile);
  dispatcher->RunUntil(opening);
  auto chooser = page->ViewModel()->ImageChooserViewModel();
  ASSERT_TRUE(chooser);
  auto browser = std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(chooser->ShownPage());
  ASSERT_TRUE(browser);
  // SetUp waited for the browser reached through the start page's model. This one is reached
  // through the chooser, so its loading is waited for separately.
  dispatcher->RunUntil([&] { return browser->Collection()->Count() == 12 && !browser->IsLoading(); });
  DrawnWithPictures();
  EXPECT_TRUE(MatchesGolden(*Screen(0, 0, 1280, 720), Named("pages_landing_double_exposure")));
}

}  // namespace
