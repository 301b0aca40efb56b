/*
 * Drives the start screen's view model from outside and checks what comes out of it: bus messages,
 * analytics events, log entries, the message box and the busy indicator. A start can begin with a
 * tile's chooser, the template strip, the free-to-edit browser or a file handed in directly. The
 * tests trigger one through the fixture's helpers, let the dispatcher run until the start has
 * ended, then compare the recorded navigations with the model's own context. Log and indicator
 * counts add up over a test, so where several starts follow each other they are compared with a
 * value taken beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/QuickContext.h"
#include "editor/workspace/TemplateContext.h"
#include "network/records/Template.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "start/chooser/ComputerUploadsViewModel.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/CanvasEffectQuickElement.h"
#include "start/landing/CollageQuickElement.h"
#include "start/landing/ColorExposureQuickElement.h"
#include "start/landing/DoubleExposureQuickElement.h"
#include "start/landing/LandingDefaultElement.h"
#include "start/landing/LandingProViewModel.h"
#include "start/landing/LandingTemplateElement.h"
#include "start/landing/LutEffectQuickElement.h"
#include "start/landing/MagicQuickElement.h"
#include "start/landing/PolygonQuickElement.h"
#include "start/landing/SketchQuickElement.h"
#include "start/landing/StretchQuickElement.h"
#include "start/landing/StyleTransferQuickElement.h"
#include "start/preferences/ApplicationSettingsViewModel.h"
#include "tests/start/LandingTesting.h"
#include "tests/support/Gate.h"
#include "tests/support/Pictures.h"
#include "tests/support/RecordingLauncher.h"

using namespace Lumiva::ViewModels::Landing;
using namespace LumivaPro::ViewModels::Landing;
using Lumiva::Testing::LandingTest;
using Lumiva::ViewModels::ImageChooserViewModel;
using Lumiva::ViewModels::LandingProViewModel;
using LumivaPro::EditorStartedContext::Contexts::StartContext;
using LumivaPro::Explorers::PhotoSelectedEventArgs;

namespace {

// Expected as the sole entry of the message list after a failed start, so a second message or
// another wording fails the test.
constexpr const char* kSomethingWrong = "Something went wrong, please try again.";

// Puts one view model on top of the base fixture's services. The model is built after the base
// set-up and disposed before the base tear-down, so its life lies within the base's.
class LandingProViewModelTest : public LandingTest {
 protected:
  void SetUp() override {
    LandingTest::SetUp();
    model = std::make_shared<LandingProViewModel>(services);
    // Listens as the start screen page does: to every message of a start screen's view model.
    bus->Subscribe<LandingProViewModel>(page, [this](const std::shared_ptr<LandingProViewModel>& sender,
                                                     const std::string& key, const Platform::Runtime::Value& payload) {
      // Neither the key nor the sender is filtered here. A message under another key, or from a
      // second view model, therefore also raises the size that the tests compare.
      navigations.push_back({sender, key, payload.As<std::shared_ptr<StartContext>>()});
    });
  }
  void TearDown() override {
    // The dispose test has already disposed its model twice when it gets here, so this relies on a
    // repeated call being harmless.
    model->Dispose();
    LandingTest::TearDown();
  }

  // Finds a tile by its exact dynamic type, so an object of a class derived from T is passed over.
  // The equal typeid is what makes the static cast valid. The result is null when no tile matches.
  template <class T>
  std::shared_ptr<T> TileOf() const {
    for (const auto& tile : model->AllTools()->Items())
      if (typeid(*tile) == typeid(T)) return std::static_pointer_cast<T>(tile);
    return nullptr;
  }
  // What a chooser sends after Next: the picked files.
  void ChooserSends(const std::shared_ptr<ImageChooserViewModel>& chooser, std::vector<File> files) {
    // The chooser goes out as the sender, which is how the model can tell its bound chooser from
    // others. Draining the dispatcher delivers the message, but the start it triggers may still be
    // running, so tests that need the outcome call Settle next.
    bus->Send<ImageChooserViewModel, FileList>(chooser, ImageChooserViewModel::CollectionToEditor, ListOf(std::move(files)));
    dispatcher->RunUntilIdle();
  }
  // Selects first and navigates second, because Navigate acts on the selected entry. An id of
  // nullopt makes an entry that exists but names no template.
  void ChooseTemplate(std::optional<std::string> id) {
    auto entry = std::make_shared<LumivaPro::Network::Template>();
    entry->Id = std::move(id);
    model->TemplateViewModel()->SelectedItem(entry);
    model->TemplateViewModel()->Navigate();
  }
  // Invokes the browser's callback directly, as a click on a photo would. With nullopt the
  // arguments exist but carry no address.
  void ChooseFreeToEdit(std::optional<std::string> url) {
    auto args = std::make_shared<PhotoSelectedEventArgs>();
    args->Url = std::move(url);
    model->FreeToEditViewModel()->PhotoSelected()(args);
  }
  // Runs until the started choice has ended (the indicator is down and no start is built).
  void Settle() {
    // Returns at once when nothing is being started, so it also suits choices that are expected to
    // do nothing. The second run delivers work that was posted as the start ended.
    dispatcher->RunUntil([&] { return !model->IsStarting(); });
    dispatcher->RunUntilIdle();
  }
  // The start screen's events logged so far, each as "name|item_name=…" or "name|origin=…|source=…".
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& [name, parameters] : log->events) {
      // Other events are dropped, so tests can compare the whole list without depending on
      // unrelated logging.
      if (name != "home_click_pc" && name != "editor_open_pc" && name != "home_open_pc") continue;
      std::string text = name;
      for (const auto& [key, value] : parameters) {
        // TryGet gives null for a value of another type, and such a parameter is left out. An
        // editor_open_pc event with origin "photo" and source "gallery" becomes
        // "editor_open_pc|origin=photo|source=gallery".
        const auto* tool = value.TryGet<std::string>();
        if ((key == "item_name" || key == "origin" || key == "source") && tool) text += "|" + key + "=" + *tool;
      }
      names.push_back(text);
    }
    return names;
  }

  // One received message. Holding the sender and context as shared pointers lets tests compare
  // object identity with the model and its StartContext.
  struct Navigation {
    std::shared_ptr<LandingProViewModel> sender;
    std::string key;
    std::shared_ptr<StartContext> context;
  };

  std::shared_ptr<LandingProViewModel> model;
  // Takes the page's place as the subscriber given to the bus. The number itself is never read.
  std::shared_ptr<int> page = std::make_shared<int>(0);
  std::vector<Navigation> navigations;
};

}  // namespace

TEST_F(LandingProViewModelTest, TheTilesComeInTheirOrderAndTheQuickRowLeavesOutTheTemplateAndEditorTiles) {
  std::vector<std::string> all;
  for (const auto& tile : model->AllTools()->Items()) all.push_back(tile->LandingItemInfo()->Title());
  EXPECT_EQ(all, (std::vector<std::string>{"Templates", "Editor", "Polygon", "Canvas Effects", "Style Transfer", "Magic",
                                           "Filters", "Double Exposure", "Color Exposure", "Pixel Stretch", "Sketch",
                                           "Collage"}));
  ASSERT_EQ(model->QuickTools()->Size(), 10U);
  // Compares pointers, so the quick row must share the tile objects and not hold equal copies. The
  // offset of 2 skips the first two tiles: quick 0 is "Polygon" at 2, and quick 9 is "Collage" at
  // 11.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ((*model->QuickTools())[i], (*model->AllTools())[i + 2]);
  EXPECT_NE(TileOf<PolygonQuickElement>(), nullptr);
  EXPECT_NE(TileOf<CollageQuickElement>(), nullptr);

  // Before any tile is chosen: a hidden chooser for one photo, the strip and the browser.
  ASSERT_NE(model->ImageChooserViewModel(), nullptr);
  EXPECT_FALSE(model->ImageChooserViewModel()->IsControlVisible());
  EXPECT_EQ(model->SelectedItem(), nullptr);
  EXPECT_EQ(model->StartContext(), nullptr);
  EXPECT_EQ(model->FreeToEditViewModel()->VisualState(), "VisualState3");
  EXPECT_TRUE(model->FreeToEditViewModel()->IsAdvanced());
  EXPECT_FALSE(model->TemplateViewModel()->IsTemplateExplorer());
  ASSERT_NE(model->AppSettingViewModel(), nullptr);
  EXPECT_FALSE(model->AppSettingViewModel()->IsSettingControlVisible());
}

// Each tile brings its own chooser, and the model exposes the one of the selected tile. Selecting
// the tile also makes that chooser visible and puts it on entry 0 of its menu.
TEST_F(LandingProViewModelTest, SelectingATileShowsItsOwnChooserOnItsFirstEntryAndNoneHidesIt) {
  std::vector<std::string> changed;
  model->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  const auto tile = TileOf<DoubleExposureQuickElement>();
  model->SelectedItem(tile);
  EXPECT_EQ(model->SelectedItem(), tile);
  const auto& chooser = model->ImageChooserViewModel();
  ASSERT_EQ(chooser, tile->ChooserItemExplorer());
  EXPECT_TRUE(chooser->IsControlVisible());
  EXPECT_EQ(chooser->SelectedModel(), (*chooser->MenuCollection())[0]);
  // The list is exact: one notification for each property, with the selection announced before the
  // chooser. It is compared before the next selection adds more.
  EXPECT_EQ(changed, (std::vector<std::string>{"SelectedItem", "ImageChooserViewModel"}));

  model->SelectedItem(TileOf<LandingTemplateElement>());
  EXPECT_EQ(model->ImageChooserViewModel(), nullptr) << "the template tile opens no chooser";
  model->SelectedItem(nullptr);
  EXPECT_EQ(model->SelectedItem(), nullptr);
  EXPECT_EQ(model->ImageChooserViewModel(), nullptr);
}

// Follows a successful start from the chooser's message to the navigation. Two photos are sent
// because this tile rejects a single one, as the failure test below shows.
TEST_F(LandingProViewModelTest, PhotosFromTheSelectedTilesChooserOpenTheEditorOnce) {
  const auto tile = TileOf<DoubleExposureQuickElement>();
  model->SelectedItem(tile);
  ChooserSends(model->ImageChooserViewModel(), {Photo("a.jpg", 64, 48), Photo("b.jpg", 32, 32)});
  Settle();
  ASSERT_EQ(navigations.size(), 1U);
  EXPECT_EQ(navigations[0].sender, model);
  EXPECT_EQ(navigations[0].key, "Navigate");
  ASSERT_NE(navigations[0].context, nullptr);
  // Pointer equality: the context that was published is the very object the model keeps.
  EXPECT_EQ(navigations[0].context, model->StartContext());
  EXPECT_EQ(navigations[0].context->SelectedToolType(), LumivaPro::Editor::ToolKind::DoubleExposureToolModel);
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());
  // A start from a chooser logs only the opening of the editor. The home_click_pc event belongs to
  // template and free-to-edit choices.
  EXPECT_EQ(Events(), std::vector<std::string>{"editor_open_pc|origin=double_exposure|source=gallery"});
  EXPECT_EQ(Logged(), 0U);
  EXPECT_FALSE(messages->OpenText());
}

// Four messages that must be ignored: from a tile's chooser before that tile is selected, from
// another tile's chooser, from the chooser a second model was constructed with, and from one that
// belongs to no model. Since the fixture records every sender, a start by the second model would
// show up as well.
TEST_F(LandingProViewModelTest, OnlyTheBoundChoosersMessagesCount) {
  const auto photo = Photo("a.jpg", 64, 48);
  ChooserSends(TileOf<MagicQuickElement>()->ChooserItemExplorer(), {photo});
  model->SelectedItem(TileOf<MagicQuickElement>());
  ChooserSends(TileOf<SketchQuickElement>()->ChooserItemExplorer(), {photo});
  auto otherScreen = std::make_shared<LandingProViewModel>(services);
  ChooserSends(otherScreen->ImageChooserViewModel(), {photo});
  ChooserSends(std::make_shared<ImageChooserViewModel>(services, 1, 1, std::nullopt), {photo});
  Settle();
  EXPECT_TRUE(navigations.empty());
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_TRUE(Events().empty());
  // The recents stay empty too, so an ignored message must not leave a copy of its photo behind.
  EXPECT_TRUE(RecentPhotoBytes().empty());
  // TearDown disposes only the fixture's model, so this one has to be ended here.
  otherScreen->Dispose();
}

TEST_F(LandingProViewModelTest, AFailingOrEmptyChooserStartIsLoggedOnceToldAndPublishesNothing) {
  struct Case {
    std::string name;
    std::shared_ptr<LandingToolsViewModelBase> tile;
    std::vector<File> photos;
  };
  // The two cases fail for different reasons. The first has enough photos but one that cannot be
  // decoded, while the second has a good photo but one too few for its tile.
  const std::vector<Case> cases = {
      {"undecodable", TileOf<LandingDefaultElement>(), {Undecodable("broken.jpg")}},
      {"too few for the tile", TileOf<DoubleExposureQuickElement>(), {Photo("one.jpg", 16, 16)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model->SelectedItem(c.tile);
    // Both counters are read before the message is sent, so each case is held to exactly one more
    // log entry and one more showing.
    const auto logged = Logged();
    const int shown = indicator->TimesShown();
    ChooserSends(model->ImageChooserViewModel(), c.photos);
    Settle();
    EXPECT_TRUE(navigations.empty());
    EXPECT_EQ(model->StartContext(), nullptr);
    EXPECT_EQ(Logged(), logged + 1);
    EXPECT_EQ(indicator->TimesShown(), shown + 1);
    EXPECT_FALSE(indicator->IsShown());
    EXPECT_EQ(messages->Texts(), std::vector<std::string>{kSomethingWrong});
    // Closes the message before the next case, which again expects a list with exactly one text.
    messages->Close();
    dispatcher->RunUntilIdle();
  }
}

// The choice is logged before the opening, and the order of the events is part of the comparison.
// The fractional board sides are valid input and must not stop the start.
TEST_F(LandingProViewModelTest, ATemplateLogsItsChoiceAndOpensTheEditorWithItsContext) {
  ServeTemplate("tpl-1", 200, TemplateJson("1080.6", "1920.2"));
  ChooseTemplate("tpl-1");
  Settle();
  ASSERT_EQ(navigations.size(), 1U);
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::EditorStartedContext::Contexts::TemplateContext>(navigations[0].context),
            nullptr);
  EXPECT_EQ(model->StartContext(), navigations[0].context);
  EXPECT_EQ(Events(), (std::vector<std::string>{"home_click_pc|item_name=template", "editor_open_pc|origin=template|source=gallery"}));
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(Logged(), 0U);
}

TEST_F(LandingProViewModelTest, AFailingTemplateLeavesNoIndicatorOneLogEntryOneMessageAndNoNavigation) {
  // A board width of 0 makes an otherwise complete template unusable: the reply arrives with
  // status 200 and the failure comes later, while the context is built.
  ServeTemplate("tpl-1", 200, TemplateJson("0", "100"));
  ChooseTemplate("tpl-1");
  Settle();
  EXPECT_TRUE(navigations.empty());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(Logged(), 1U);
  EXPECT_EQ(messages->Texts(), std::vector<std::string>{kSomethingWrong});

  // A choice without a template starts nothing and tells nothing.
  messages->Close();
  dispatcher->RunUntilIdle();
  // With no entry selected, Navigate has nothing to open. The earlier message was closed first, so
  // an open text here could only come from this choice.
  model->TemplateViewModel()->SelectedItem(nullptr);
  model->TemplateViewModel()->Navigate();
  Settle();
  EXPECT_TRUE(navigations.empty());
  EXPECT_FALSE(messages->OpenText());
}

// One successful start first leaves a context in the model. Three choices that build nothing
// follow: a server error, a photo without an address and too few photos. If the old context
// survived any of them, it could be published a second time, so the count must stay at 1 and
// StartContext must be null.
TEST_F(LandingProViewModelTest, APathThatBuildsNothingNeverSendsTheLastContextAgain) {
  model->SelectedItem(TileOf<StretchQuickElement>());
  ChooserSends(model->ImageChooserViewModel(), {Photo("a.jpg", 64, 48)});
  Settle();
  ASSERT_EQ(navigations.size(), 1U);
  ASSERT_NE(model->StartContext(), nullptr);

  ServeTemplate("tpl-1", 500, "{}");
  ChooseTemplate("tpl-1");
  Settle();
  EXPECT_EQ(model->StartContext(), nullptr);
  messages->Close();
  dispatcher->RunUntilIdle();
  ChooseFreeToEdit(std::nullopt);
  Settle();
  model->SelectedItem(TileOf<DoubleExposureQuickElement>());
  ChooserSends(model->ImageChooserViewModel(), {Photo("b.jpg", 64, 48)});
  Settle();
  EXPECT_EQ(navigations.size(), 1U);
  EXPECT_EQ(model->StartContext(), nullptr);
}

TEST_F(LandingProViewModelTest, AFreeToEditPhotoLogsItsChoiceFirstAndWithoutAnAddressDoesNothingMore) {
  ChooseFreeToEdit(std::nullopt);
  // Null arguments count as a photo without an address. Like the call before, this one still logs
  // both events, which is why four are expected, and the indicator stays down.
  model->FreeToEditViewModel()->PhotoSelected()(nullptr);
  Settle();
  EXPECT_EQ(Events(), (std::vector<std::string>{"home_click_pc|item_name=photo", "editor_open_pc|origin=photo|source=gallery",
                                                "home_click_pc|item_name=photo", "editor_open_pc|origin=photo|source=gallery"}));
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_TRUE(navigations.empty());
  EXPECT_FALSE(messages->OpenText());

  ServePicture("/photos/free.png");
  ChooseFreeToEdit(Url("/photos/free.png"));
  Settle();
  ASSERT_EQ(navigations.size(), 1U);
  const auto& context = navigations[0].context;
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(context), nullptr);
  EXPECT_EQ(context->StartType(), LumivaPro::EditorStartedContext::Contexts::StartType::Default);
  // The photo is the item at index 1 in a default context. Comparing whole files proves that the
  // bytes served were kept without being encoded again.
  const auto& photo = context->ResourceContext()->Items->at(1);
  EXPECT_EQ(BytesOf(photo->ItemVFile), Lumiva::Testing::EncodedGradient(4, 3, Platform::Imaging::ImageFormat::Png))
      << "the downloaded photo";
  EXPECT_FALSE(indicator->IsShown());

  // A photo that cannot be fetched is told.
  ChooseFreeToEdit(Url("/photos/missing.png"));
  Settle();
  // Still the one navigation from the photo before, so the failed download published nothing.
  EXPECT_EQ(navigations.size(), 1U);
  EXPECT_EQ(messages->Texts(), std::vector<std::string>{kSomethingWrong});
  EXPECT_FALSE(indicator->IsShown());
}

// Holds one template start open at the server and tries every other way to start in the meantime.
// Ignored choices must not be queued either, since only the held start may navigate at the end.
TEST_F(LandingProViewModelTest, AChoiceWhileAStartIsBuiltIsIgnoredAndLogged) {
  Lumiva::Testing::Gate gate;
  const std::string body = R"({"status":"success","response":)" + TemplateJson("100", "100") + "}";
  server.Handle("GET", "/templates/slow", [&gate, body](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    // Blocks the server's reply and not the test, so the start stays unfinished until the gate
    // opens. The handler refers to the local gate, which must therefore outlive the request.
    gate.Wait();
    reply.set_content(body, "application/json");
  });
  ChooseTemplate("slow");
  // Waits until the request has reached the server. From then on the start is certain to be under
  // way, and the choices below meet a busy model.
  dispatcher->RunUntil([&] { return server.CountRequests("/templates/slow") == 1; });
  ASSERT_TRUE(model->IsStarting());
  EXPECT_TRUE(indicator->IsShown());
  const auto logged = Logged();

  ChooseFreeToEdit(Url("/photos/free.png"));
  ChooseTemplate("slow");
  model->SelectedItem(TileOf<MagicQuickElement>());
  ChooserSends(model->ImageChooserViewModel(), {Photo("a.jpg", 64, 48)});
  auto external = model->PhotoToEditorNavigate(ListOf({Photo("b.jpg", 64, 48)}));
  Await(external);
  // The four are the free-to-edit photo, the second template, the chooser's photos and the file
  // opened from outside. Selecting the tile in between is not a start and adds no entry.
  EXPECT_EQ(Logged(), logged + 4) << "each ignored choice is logged";
  EXPECT_EQ(server.CountRequests("/photos/free.png"), 0U);

  // Must come before Settle, which would otherwise wait for a start that cannot end.
  gate.Open();
  Settle();
  ASSERT_EQ(navigations.size(), 1U);
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::EditorStartedContext::Contexts::TemplateContext>(navigations[0].context),
            nullptr);
  // Still one request, so the second choice of the same template was dropped and not run
  // afterwards.
  EXPECT_EQ(server.CountRequests("/templates/slow"), 1U);
  EXPECT_TRUE(RecentPhotoBytes().empty());
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(LandingProViewModelTest, AnOpenedFileStartsThePlainEditorWithoutAnalytics) {
  const File opened = Photo("opened.png", 300, 200, Platform::Imaging::ImageFormat::Png);
  Await(model->PhotoToEditorNavigate(ListOf({opened})));
  dispatcher->RunUntilIdle();
  ASSERT_EQ(navigations.size(), 1U);
  EXPECT_EQ(navigations[0].context->ResourceContext()->Width, 300);
  // Compares pointers: the editor gets the very file object that was handed in. The frame takes
  // the photo's own size, 300 x 200.
  EXPECT_EQ(navigations[0].context->ResourceContext()->Items->at(1)->ItemVFile, opened);
  EXPECT_TRUE(Events().empty());

  // No file, an empty list or an undecodable one: told, nothing published.
  Await(model->PhotoToEditorNavigate(nullptr));
  Await(model->PhotoToEditorNavigate(ListOf({})));
  Await(model->PhotoToEditorNavigate(ListOf({Undecodable("x.png")})));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(navigations.size(), 1U);
  EXPECT_EQ(Logged(), 3U);
  EXPECT_EQ(messages->Texts(), std::vector<std::string>{kSomethingWrong}) << "one message at a time";
}

// A page opens only with both a signed-in user and a configured site. Of the four clicks the first
// has neither, the second only the user, the third both and the fourth only the site, so exactly
// one address is launched.
TEST_F(LandingProViewModelTest, TheUserButtonOpensTheSignedInUsersPageWithTheNameAsOneSegment) {
  Lumiva::Testing::LauncherRecording launcher;
  Await(model->UserBtnClick());
  {
    Lumiva::Testing::SignedIn user("u1", "K", "a/b");
    Await(model->UserBtnClick());  // no site configured
    backend.reset();
    Lumiva::Testing::LocalConfig site(folders.Local(), R"({"Site": {"BaseUrl": "https://site.test/"}})");
    Await(model->UserBtnClick());
    dispatcher->RunUntilIdle();
  }
  // The user and the first site configuration ended with the block above. The site is set up again
  // so that the missing user is the only thing that differs from the successful click.
  Lumiva::Testing::LocalConfig site(folders.Local(), R"({"Site": {"BaseUrl": "https://site.test/"}})");
  Await(model->UserBtnClick());  // nobody signed in
  dispatcher->RunUntilIdle();
  // The slash in "a/b" must become %2F, or the name would turn into two path segments.
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{"https://site.test/a%2Fb"});
}

TEST_F(LandingProViewModelTest, DisposeReleasesTheChoicesAndTheChooserAndASecondCallDoesNothing) {
  model->SelectedItem(TileOf<MagicQuickElement>());
  // Takes its own shared pointer, so the chooser can still be inspected and used as a sender after
  // the model has let go of it.
  const auto chooser = model->ImageChooserViewModel();
  model->Dispose();
  model->Dispose();
  EXPECT_EQ(chooser->MenuCollection(), nullptr) << "the bound chooser is disposed";
  ChooserSends(chooser, {Photo("a.jpg", 64, 48)});
  ServeTemplate("tpl-1", 200, TemplateJson("100", "100"));
  ChooseTemplate("tpl-1");
  // A live model logs this choice even without an address, so the empty event list shows that the
  // callback is detached and not just that nothing was opened.
  ChooseFreeToEdit(std::nullopt);
  Await(model->PhotoToEditorNavigate(ListOf({Photo("b.jpg", 64, 48)})));
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(navigations.empty());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(indicator->TimesShown(), 0);
}

TEST_F(LandingProViewModelTest, TheChoosersFreeToEditPageLoadsWhenShownAndOnlyOnce) {
  ImageChooserViewModel::FreeToEditPage([](std::shared_ptr<Lumiva::Services::ICommonServices> services) {
    return std::make_shared<Lumiva::ViewModels::FreeToEditViewModel>(std::move(services));
  });
  // The model from SetUp was built before the page factory was installed, so it is replaced by one
  // whose choosers can create the page. The fixture's subscription goes by type and needs no
  // renewal.
  model->Dispose();
  model = std::make_shared<LandingProViewModel>(services);
  const std::string empty = R"({"status":"success","response":[],"metadata":{"next_page":null}})";
  // One load of the page queries both addresses, so both need an answer. The reply is valid but
  // empty and names no next page.
  for (const std::string path : {"/photos/unsplash/search", "/photos/mixed/freetoedit/search.json"}) {
    server.Handle("GET", path, [empty](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(empty, "application/json");
    });
  }
  Await(model->UpdateFreeToEdit());  // the construction's chooser is no tile's
  model->SelectedItem(TileOf<SketchQuickElement>());
  const auto chooser = model->ImageChooserViewModel();
  // Entry 3 is some other page of the menu. Entry 0, selected further down, is the one that loads.
  chooser->SelectedModel((*chooser->MenuCollection())[3]);
  Await(model->UpdateFreeToEdit());  // another page is shown
  // Two updates have run by now and neither may have reached the server.
  EXPECT_TRUE(server.Requests().empty());

  chooser->SelectedModel((*chooser->MenuCollection())[0]);
  Await(model->UpdateFreeToEdit());
  // The second update finds the page already loaded, so each address stays at one request.
  Await(model->UpdateFreeToEdit());
  EXPECT_EQ(server.CountRequests("/photos/unsplash/search"), 1U);
  EXPECT_EQ(server.CountRequests("/photos/mixed/freetoedit/search.json"), 1U);
}

// Goes through the real chooser, upload page and Next button instead of a sent message, because
// the point is which file the start may write to: its own copy, not the one on the user's disk.
TEST_F(LandingProViewModelTest, AFilePickedFromTheComputerKeepsItsBytesWhileTheStartReducesItsCopy) {
  auto picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
  Platform::Storage::FilePickers::SetService(picker);
  // 4000 x 2100 is over the 4K area: the start reduces the photo it opens.
  const auto mine = folders.Local() / "mine" / "holiday.jpg";
  Lumiva::Testing::WriteBytes(mine, Lumiva::Testing::EncodedGradient(4000, 2100, Platform::Imaging::ImageFormat::Jpeg));
  // Read before anything touches the file, as the reference for the comparison at the end.
  const auto myBytes = Lumiva::Testing::ReadBytes(mine);

  model->SelectedItem(TileOf<LandingDefaultElement>());
  const auto chooser = model->ImageChooserViewModel();
  chooser->SetUploadIsSelected();
  auto uploads = std::dynamic_pointer_cast<Lumiva::ViewModels::ComputerUploadsViewModel>(chooser->ShownPage());
  ASSERT_NE(uploads, nullptr);
  // The answer has to be in place before the upload page asks the picker.
  picker->AnswerOpen({mine});
  Await(uploads->UploadFromComputer());
  ASSERT_EQ(uploads->Collection()->Count(), 1U);
  uploads->AddToCollection(std::vector<Platform::Runtime::Value>{Platform::Runtime::Value((*uploads->Collection())[0])});
  Await(chooser->NextBtnClick());
  Settle();
  // The service was set through a static call and would outlast this test. It is cleared ahead of
  // the assertions below, where a failed ASSERT returns at once.
  Platform::Storage::FilePickers::SetService(nullptr);

  ASSERT_EQ(navigations.size(), 1U);
  const auto& opened = navigations[0].context->ResourceContext()->Items->at(1)->ItemVFile;
  EXPECT_NE(opened->FileFullPath(), mine.string());
  const auto size = SizeOf(opened);
  // The source has 4000 x 2100 = 8,400,000 pixels, just over this limit, so the check fails if the
  // photo is opened at full size.
  EXPECT_LE(size.Width * size.Height, 8294400.0);
  EXPECT_EQ(Lumiva::Testing::ReadBytes(mine), myBytes) << "the user's own file is never rewritten";
  EXPECT_EQ(RecentPhotoBytes().size(), 1U);
}
