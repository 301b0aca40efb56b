/*
 * Tests the share dialog from Init through ShowAsync to its result, with taps on its real controls
 * and uploads going to a fake server. Init takes the picture, tags and canvas size and raises the
 * loading indicator; ShowAsync puts up the overlay and returns a task that completes when the
 * dialog closes. A successful upload or a close ends the task, while a refused upload leaves the
 * dialog open for another try. Tests can hold an upload at the gate to look at the state in
 * between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PagesTesting.h"
#include "pages/Views/ShareScreenDialogView.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "shell/AppModel.h"
#include "tests/support/Gate.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/Pictures.h"
#include "tests/support/Taps.h"

namespace {

using namespace Platform::UI;
using Lumiva::Testing::RecordedRequest;
using LumivaPro::Editor::CanvasSize;
using LumivaPro::Views::ShareScreenDialogResult;
using LumivaPro::Views::ShareScreenDialogView;

constexpr const char* kPhotoUpload = "/photos/add.json";

// The share dialog on the page of a launched shell, over its own model and the fake backend.
class ShareScreenDialogTest : public Lumiva::Testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    frame = std::make_shared<Frame>();
    ::AppModel::AppModel::CurrentModel()->Launch(frame);
    dispatcher->RunUntilIdle();
    // The reader is an optional so that it can be built after the launch and dropped before the
    // base fixture is taken down.
    indicator.emplace();
    Lumiva::Testing::WriteBytes(folders.Local() / "flattened.png",
                                Lumiva::Testing::EncodedGradient(40, 30, Platform::Imaging::ImageFormat::Png));
    Lumiva::Testing::WriteBytes(folders.Local() / "broken.png", std::vector<std::uint8_t>{'n', 'o'});
    model = std::make_shared<Lumiva::ViewModels::ShareScreenViewModel>();
    dialog = ShareScreenDialogView::Create();
    dialog->ViewModel(model);
    frame->Content(dialog);
    window->UpdateLayout();
    Reply(200, R"({"status":"success"})");
  }
  void TearDown() override {
    // Opening the gate first frees a held upload. Closing with None then ends a showing the test
    // left open, before the dialog is taken out of the frame.
    gate.Open();
    dialog->CloseView(ShareScreenDialogResult::None);
    dispatcher->RunUntilIdle();
    frame->Content(nullptr);
    indicator.reset();
    dispatcher->RunUntilIdle();
    PagesTest::TearDown();
  }

  void Reply(int status, std::string body) {
    // Status and body are copied into the handler, so a new reply needs another call. The hold
    // flag is read when the request arrives and can be set after registration.
    server.Handle("POST", kPhotoUpload, [this, status, body](const RecordedRequest&, httplib::Response& reply) {
      if (holdUploads) gate.Wait();
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  template <class T>
  std::shared_ptr<T> Part(const char* name) const {
    return XamlReader::GetPart<T>(*dialog, name);
  }
  std::string SizeText() const { return Part<TextBlock>("ImageSize")->Text(); }
  double Slider() const { return Part<Platform::UI::Slider>("ImageQuality")->Value(); }
  bool Tap(const char* name) {
    window->UpdateLayout();
    const bool tapped = Lumiva::Testing::TapCentre(*Part<UIElement>(name));
    // The next tap is no double tap.
    dispatcher->AdvanceTime(std::chrono::milliseconds(1000));
    return tapped;
  }

  // Init and ShowAsync for the picture in the local folder.
  Platform::Threading::Task<ShareScreenDialogResult> Open(CanvasSize size = {400, 300}) {
    dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "WIN_Image", size);
    auto shown = dialog->ShowAsync();
    // A showing that fails never becomes visible, so completion of the task also ends the wait.
    dispatcher->RunUntil([&] { return dialog->Visibility() == Visibility::Visible || shown.IsCompleted(); });
    window->UpdateLayout();
    return shown;
  }

  std::shared_ptr<Frame> frame;
  std::optional<Lumiva::Testing::LoadingIndicatorReader> indicator;
  Lumiva::Testing::Gate gate;
  bool holdUploads = false;
  std::shared_ptr<Lumiva::ViewModels::ShareScreenViewModel> model;
  std::shared_ptr<ShareScreenDialogView> dialog;
};

}  // namespace

TEST_F(ShareScreenDialogTest, TheDefaultSizeKeepsLargeDocumentsNearTheLimitAndSmallOnesWhole) {
  struct Case {
    CanvasSize size;
    double slider;
    const char* shown;
  };
  // The numbers fit an area limit of 2048 x 2048 = 4194304 pixels. For 4000 x 3000 that is 0.3495
  // of 12000000, which the slider shows as 34. The sides scale by the root of the unrounded share,
  // 0.5912, giving 2364.8 and 1773.6, cut to 2364 and 1773. The other two sizes do not exceed the
  // limit and stay at 100.
  for (const Case& c : {Case{{4000, 3000}, 34, "2364 x 1773"}, Case{{2000, 2000}, 100, "2000 x 2000"},
                        Case{{2048, 2048}, 100, "2048 x 2048"}}) {
    dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "", c.size);
    EXPECT_EQ(Slider(), c.slider) << c.shown;
    EXPECT_EQ(SizeText(), c.shown);
    EXPECT_EQ(model->ImageQuality()->SourceSize, c.size);
  }
  // The slider stands for a share of the area, so the sides scale by its root: 0.25 gives 0.5, and
  // 2048 from the last case becomes 1024.
  Part<Platform::UI::Slider>("ImageQuality")->Value(25);
  EXPECT_EQ(SizeText(), "1024 x 1024") << "a quarter of the area halves both sides";
}

TEST_F(ShareScreenDialogTest, InitStartsAsAPublicFreeToEditPngPhoto) {
  // These values differ from the starting choices on purpose, to show that Init resets sticker and
  // format but keeps the title and puts the tag in front of it.
  model->Title("Sea");
  model->IsSticker(true);
  model->ImageType(Inkor::ImageType::Jpg);
  dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "WIN_Image,WIN_Text", {400, 300});
  EXPECT_EQ(Part<RadioButton>("Photo")->IsChecked(), true);
  EXPECT_EQ(Part<RadioButton>("Png")->IsChecked(), true);
  EXPECT_FALSE(model->IsSticker());
  EXPECT_EQ(model->ImageType(), Inkor::ImageType::Png);
  EXPECT_TRUE(model->IsPublic());
  EXPECT_TRUE(model->IsFTE());
  EXPECT_EQ(model->Title(), "#freetoeditSea");
  EXPECT_EQ(model->HiddenTags(), "WIN_Image,WIN_Text");
  EXPECT_EQ(model->SourceImage()->FilePath(), "flattened.png");
}

TEST_F(ShareScreenDialogTest, ASizeWithoutAreaIsRefusedAndShowsNothing) {
  // NaN compares false with every number, so a check that only looked for sides at or below zero
  // would let it through. Infinity is above zero and needs refusing as well.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  for (CanvasSize size : {CanvasSize{0, 300}, CanvasSize{400, -1}, CanvasSize{nan, 300}, CanvasSize{400, infinity}}) {
    EXPECT_THROW(dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "", size),
                 Platform::Runtime::ArgumentException);
  }
  // The size is refused before the indicator is raised or the model gets its quality settings.
  EXPECT_EQ(indicator->TimesShown(), 0);
  EXPECT_EQ(model->ImageQuality(), nullptr);
}

TEST_F(ShareScreenDialogTest, TheIndicatorOfInitGoesAfterThreeSecondsOrWhenTheDialogShows) {
  dialog->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "", {400, 300});
  EXPECT_TRUE(indicator->IsShown());
  dispatcher->AdvanceTime(std::chrono::milliseconds(2999));
  EXPECT_TRUE(indicator->IsShown());
  dispatcher->AdvanceTime(std::chrono::milliseconds(1));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(indicator->IsShown());

  // Open calls Init again, which accounts for the second showing of the indicator. This time the
  // dialog becoming visible takes it away.
  auto shown = Open();
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(indicator->TimesShown(), 2);
  EXPECT_EQ(dialog->Visibility(), Visibility::Visible);
  EXPECT_FALSE(shown.IsCompleted());
}

TEST_F(ShareScreenDialogTest, StickerAndPhotoAndThePublicSwitchSetTheChoices) {
  auto shown = Open();
  auto publicInfo = Part<ToggleSwitch>("PublicInfo");
  auto freeToEditGrid = Part<FrameworkElement>("FreeToEditGrid");

  ASSERT_TRUE(Tap("Sticker"));
  EXPECT_TRUE(model->IsSticker());
  EXPECT_TRUE(model->IsPublic());
  EXPECT_TRUE(publicInfo->IsOn());
  EXPECT_FALSE(publicInfo->IsEnabled()) << "a sticker is always public";
  EXPECT_EQ(freeToEditGrid->Visibility(), Visibility::Collapsed);

  // Going back to a photo unlocks the public switch but leaves it on, and the free-to-edit choice
  // returns still checked.
  ASSERT_TRUE(Tap("Photo"));
  EXPECT_FALSE(model->IsSticker());
  EXPECT_TRUE(publicInfo->IsEnabled());
  EXPECT_TRUE(publicInfo->IsOn());
  EXPECT_EQ(freeToEditGrid->Visibility(), Visibility::Visible);
  EXPECT_EQ(Part<CheckBox>("FreeToEdit")->IsChecked(), true);

  model->Title("#freetoeditSea");
  publicInfo->IsOn(false);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(model->IsPublic());
  EXPECT_FALSE(model->IsFTE());
  EXPECT_EQ(freeToEditGrid->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(model->Title(), "#freetoeditSea") << "switching public off leaves the title";
}

TEST_F(ShareScreenDialogTest, TheFormatButtonsSetTheFormatByTheirNames) {
  auto shown = Open();
  ASSERT_TRUE(Tap("Jpg"));
  EXPECT_EQ(model->ImageType(), Inkor::ImageType::Jpg);
  ASSERT_TRUE(Tap("Png"));
  EXPECT_EQ(model->ImageType(), Inkor::ImageType::Png);
}

TEST_F(ShareScreenDialogTest, EachDialogOwnsItsRadioGroups) {
  auto shown = Open();
  // Both dialogs contain radio buttons with the same part names. If they shared a group, choosing
  // Sticker and Jpg in the first would uncheck Photo and Png in this one.
  auto other = ShareScreenDialogView::Create();
  other->ViewModel(std::make_shared<Lumiva::ViewModels::ShareScreenViewModel>());
  other->Init(std::make_shared<Lumiva::IO::VFile>("flattened.png"), "", {10, 10});
  ASSERT_TRUE(Tap("Sticker"));
  ASSERT_TRUE(Tap("Jpg"));
  EXPECT_EQ(XamlReader::GetPart<RadioButton>(*other, "Photo")->IsChecked(), true);
  EXPECT_EQ(XamlReader::GetPart<RadioButton>(*other, "Png")->IsChecked(), true);
}

TEST_F(ShareScreenDialogTest, ClosingAnswersCancelUploadsNothingAndTakesTheOverlayAway) {
  auto shown = Open();
  EXPECT_GT(window->OverlayCount(), 0);
  ASSERT_TRUE(Tap("Close"));
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_EQ(shown.Result(), ShareScreenDialogResult::Cancel);
  EXPECT_EQ(dialog->Result(), ShareScreenDialogResult::Cancel);
  EXPECT_EQ(dialog->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(window->OverlayCount(), 0);
  EXPECT_EQ(server.CountRequests(kPhotoUpload), 0u);
}

TEST_F(ShareScreenDialogTest, ASecondShowingWhileOpenFailsAndLeavesTheFirst) {
  auto shown = Open();
  EXPECT_THROW(Await(dialog->ShowAsync()), Platform::Runtime::InvalidOperationException);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->Visibility(), Visibility::Visible);
  // The refused second call must not have replaced the first task, which still completes with the
  // result given here.
  dialog->CloseView(ShareScreenDialogResult::Cancel);
  EXPECT_EQ(Await(shown), ShareScreenDialogResult::Cancel);
}

TEST_F(ShareScreenDialogTest, AnUndecodablePictureFailsTheShowingWithTheIndicatorGone) {
  // Init accepts the file, whose two bytes are no picture; the failure comes only with the
  // showing, which has to clean up after itself.
  dialog->Init(std::make_shared<Lumiva::IO::VFile>("broken.png"), "", {400, 300});
  EXPECT_THROW(Await(dialog->ShowAsync()), Platform::Runtime::ArgumentException);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(window->OverlayCount(), 0);
}

TEST_F(ShareScreenDialogTest, ASuccessfulShareClosesWithShareAndTheButtonWaitsMeanwhile) {
  holdUploads = true;
  auto shown = Open();
  ASSERT_TRUE(Tap("Share"));
  // The request is counted while its reply is still held at the gate, so the checks that follow
  // see the dialog in the middle of an upload.
  dispatcher->RunUntil([&] { return server.CountRequests(kPhotoUpload) == 1; });
  EXPECT_FALSE(Part<Button>("Share")->IsEnabled());
  EXPECT_TRUE(indicator->IsShown());
  // The count is read after the tap. The tap may or may not report a hit; what matters is that no
  // second request follows, which is checked again once the upload has ended.
  EXPECT_FALSE(Tap("Share") && server.CountRequests(kPhotoUpload) > 1);
  gate.Open();
  EXPECT_EQ(Await(shown), ShareScreenDialogResult::Share);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(server.CountRequests(kPhotoUpload), 1u);
  EXPECT_FALSE(Message());
}

TEST_F(ShareScreenDialogTest, ARefusedUploadKeepsTheDialogOpenWithOneMessage) {
  Reply(200, R"({"status":"error","message":"refused"})");
  // The log may already hold records from the launch, so only the growth from here is compared.
  const auto logged = log->records.size();
  auto shown = Open();
  ASSERT_TRUE(Tap("Share"));
  dispatcher->RunUntil([&] { return Message().has_value(); });
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(Part<Button>("Share")->IsEnabled());
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_EQ(log->records.size(), logged + 1);
  CloseMessage();
  // Nothing may appear once the first message is closed, which would reveal a second one waiting
  // behind it.
  EXPECT_FALSE(Message());
}
