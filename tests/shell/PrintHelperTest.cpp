/*
 * Runs PrintHelper against a print service that writes a PDF file, and checks the page, the
 * preview, the dialogs and the thread a print completes on. A Print call goes through PrintManager
 * to RecordingService, which notes the task and passes it on to PdfPrintService unless told to
 * refuse or complete it. Tests await Printed() for the outcome and then let the dispatcher run,
 * because dialogs are shown from there. The service has to be installed in PrintManager before a
 * helper prints, which SetUp does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/imaging/ImageFormat.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/window/Application.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/popups/ContentDialog.h"
#include "platform/ui/printing/IPrintService.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/printing/PdfPrintService.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/printing/PrintManager.h"
#include "platform/ui/window/Window.h"
#include "shell/services/PrintHelper.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"
#include "TestPictures.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Helpers::PrintHelper;
using Platform::Threading::Task;
namespace Testing = Lumiva::Testing;

using Platform::Graphics::Testing::Bgra;

// A4 is 210 × 297 mm and a point is 1/72 inch, so the sides are 210 / 25.4 * 72 = 595.28 and 297 /
// 25.4 * 72 = 841.89.
constexpr double A4ShortPoints = 595.28;
constexpr double A4LongPoints = 841.89;

// Stands between the print manager and the PDF service: records each task handed over, and can
// refuse to show the print, or complete a task on the spot (on the user-interface thread) instead
// of printing.
class RecordingService : public IPrintService {
 public:
  explicit RecordingService(std::shared_ptr<IPrintService> inner) : inner_(std::move(inner)) {}

  // The task is recorded and its completion hooked up first, so refused tasks and those completed
  // on the spot are counted as well. The parameters are taken by value because the coroutine still
  // needs them after it has been suspended.
  Task<bool> ShowPrintUIAsync(std::shared_ptr<PrintTask> task, std::shared_ptr<IPrintDocumentSource> source) override {
    tasks.push_back(task);
    orientations.push_back(task->Options()->Orientation());
    task->Completed.add([this](const auto&, const auto&) {
      // Completed can be raised on another thread than the one the test reads from, so the list of
      // thread ids is guarded.
      std::lock_guard lock(mutex_);
      completedOn_.push_back(std::this_thread::get_id());
    });
    if (refuse) throw Platform::Runtime::InvalidOperationException("The print dialog is gone.");
    if (completeAtOnce) {
      // Raises Completed within this call, so the id recorded is that of the calling thread.
      task->ReportCompleted(*completeAtOnce);
      co_return true;
    }
    co_return co_await inner_->ShowPrintUIAsync(std::move(task), std::move(source));
  }

  // The threads the tasks completed on.
  std::vector<std::thread::id> CompletedOn() const {
    // Returns a copy made under the lock, so the caller can read it while further tasks complete.
    std::lock_guard lock(mutex_);
    return completedOn_;
  }

  std::vector<std::shared_ptr<PrintTask>> tasks;
  std::vector<PrintOrientation> orientations;
  bool refuse = false;
  // While empty, tasks go on to the inner service. Once set, it stays in force for the tasks that
  // follow.
  std::optional<PrintTaskCompletion> completeAtOnce;

 private:
  std::shared_ptr<IPrintService> inner_;
  // Mutable so that the const reader above can lock it.
  mutable std::mutex mutex_;
  std::vector<std::thread::id> completedOn_;
};

// Red, green, blue and white quarters (top left, top right, bottom left, bottom right).
Platform::Imaging::PixelBuffer Quarters(std::uint32_t width, std::uint32_t height) {
  Platform::Imaging::PixelBuffer picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Integer division puts the odd column on the right: at a width of 1001 the left part has
      // columns 0 to 499 and the right part 500 to 1000.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      // The bytes are in the order blue, green, red, alpha, so {0, 0, 255, 255} is red.
      const Testing::Pixel pixel = !bottom ? (right ? Testing::Pixel{0, 255, 0, 255} : Testing::Pixel{0, 0, 255, 255})
                                           : (right ? Testing::Pixel{255, 255, 255, 255} : Testing::Pixel{255, 0, 0, 255});
      std::copy(pixel.begin(), pixel.end(), picture.Row(y) + 4 * x);
    }
  }
  return picture;
}

// The middles of the four quarters of a rasterised page show what Quarters paints there; the
// rasteriser rounds.
void ExpectQuarters(const Platform::Graphics::Bitmap& page) {
  const auto size = page.PixelSize();
  // Samples at one and three quarters of each side, far from the borders between colours, where
  // the rasteriser blends. A page 100 wide is read at 25 and 75.
  const std::uint32_t left = size.width / 4, right = size.width * 3 / 4, top = size.height / 4,
                      bottom = size.height * 3 / 4;
  const std::pair<std::pair<std::uint32_t, std::uint32_t>, Bgra> expected[] = {
      {{left, top}, {0, 0, 255, 255}},
      {{right, top}, {0, 255, 0, 255}},
      {{left, bottom}, {255, 0, 0, 255}},
      {{right, bottom}, {255, 255, 255, 255}},
  };
  for (const auto& [at, colour] : expected) {
    const auto actual = Platform::Graphics::Testing::PixelAt(page, at.first, at.second);
    EXPECT_TRUE(Platform::Graphics::Testing::Near(actual, colour, 2))
        << "at " << at.first << "," << at.second << ": " << actual << " instead of " << colour;
  }
}

// Compared as a whole, so a test can check title, content and button text in one expectation.
struct DialogText {
  std::string title;
  std::string content;
  std::string primary;
  friend bool operator==(const DialogText&, const DialogText&) = default;
};

// GoogleTest finds this by its name and the argument type. Printing the strings in quoted form
// makes the leading line break of a text visible in a failure message.
void PrintTo(const DialogText& text, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(text.title) << ", " << ::testing::PrintToString(text.content) << ", "
       << ::testing::PrintToString(text.primary) << "}";
}

// These texts are compared exactly, line break and spacing included.
const DialogText NotSupported{"Printing not supported", "\nSorry, printing is not supported on this device.", "OK"};
const DialogText CannotProceed{"Printing error", "\nSorry, printing can' t proceed at this time.", "OK"};
const DialogText FailedToPrint{"Printing error", "\nSorry, failed to print.", "OK"};

class PrintHelperTest : public Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    window = Window::Create({400, 300});
    // Spaces, quotes and an apostrophe in the folder name check that the tools given these paths
    // handle them unbroken.
    folder = temp.Path() / "prints \"of\" Ann's pictures";
    std::filesystem::create_directories(folder);
    pdf = folder / "page one.pdf";
    pdfService = std::make_shared<PdfPrintService>(pdf);
    service = std::make_shared<RecordingService>(pdfService);
    PrintManager::InstallService(service);
  }
  void TearDown() override {
    window.reset();
    DispatcherTest::TearDown();
  }

  // A picture decoded from a PNG file of that size.
  std::shared_ptr<BitmapImage> Picture(std::uint32_t width, std::uint32_t height) {
    auto bitmap = std::make_shared<BitmapImage>();
    // Waits until decoding has finished, so printing this picture does not depend on loading.
    Await(bitmap->SetSourceAsync(Testing::Encoded(Testing::Gradient(width, height), Platform::Imaging::ImageFormat::Png)));
    EXPECT_EQ(bitmap->PixelWidth(), width);
    return bitmap;
  }

  // The dialog on top of the window, if any.
  std::shared_ptr<ContentDialog> OpenDialog() {
    // An open dialog lies inside a Border in the topmost popup layer. A layer built in another way
    // gives null, the same as no layer.
    const auto* layer = window->Popups().Top();
    auto smoke = layer ? std::dynamic_pointer_cast<Border>(layer->element) : nullptr;
    return smoke ? std::dynamic_pointer_cast<ContentDialog>(smoke->Child()) : nullptr;
  }
  // The texts of the open dialog, which is then closed; none when no dialog is open.
  std::optional<DialogText> TakeDialog() {
    // A dialog may still be queued on the dispatcher, so that work runs before looking.
    dispatcher->RunUntilIdle();
    auto dialog = OpenDialog();
    if (!dialog) return std::nullopt;
    DialogText text{dialog->Title().As<std::string>(), dialog->Content().As<std::string>(), dialog->PrimaryButtonText()};
    EXPECT_EQ(dialog->SecondaryButtonText(), "");
    EXPECT_EQ(dialog->CloseButtonText(), "");
    // Closing the dialog lets a second call show whether another one was waiting.
    dialog->Hide();
    dispatcher->RunUntilIdle();
    return text;
  }

  // Prints with `helper` and waits for the PDF service's outcome.
  PrintTaskCompletion PrintAndWait(PrintHelper& helper, std::shared_ptr<BitmapImage> picture) {
    // Print returns before the page is written. The outcome comes from the PDF service, and the
    // run after it handles what the completion has posted to this thread.
    helper.Print(std::move(picture));
    auto outcome = Await(pdfService->Printed());
    dispatcher->RunUntilIdle();
    return outcome;
  }

  // Declared first and so destroyed last, after the window and the services below.
  Testing::RestoreGlobalSlots slots;
  Testing::TempDirectory temp;
  std::shared_ptr<Window> window;
  std::filesystem::path folder;
  std::filesystem::path pdf;
  std::shared_ptr<PdfPrintService> pdfService;
  std::shared_ptr<RecordingService> service;
};

TEST_F(PrintHelperTest, APictureWiderThanHighPrintsLandscapeAndAnyOtherPortrait) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    PrintOrientation orientation;
    double pageWidth;
    double pageHeight;
  };
  PrintHelper helper;
  // The limits around a square: 1000 × 1000 stays upright, one more pixel of width turns the page
  // to 841.89 × 595.28, and one more of height changes nothing.
  for (const Case& c : {Case{1000, 1000, PrintOrientation::Default, A4ShortPoints, A4LongPoints},
                        Case{1001, 1000, PrintOrientation::Landscape, A4LongPoints, A4ShortPoints},
                        Case{1000, 1001, PrintOrientation::Default, A4ShortPoints, A4LongPoints}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The same service records all three prints, so its lists are emptied for the checks of index
    // 0 below.
    service->tasks.clear();
    service->orientations.clear();
    EXPECT_EQ(PrintAndWait(helper, Picture(c.width, c.height)), PrintTaskCompletion::Submitted);
    ASSERT_EQ(service->tasks.size(), 1u);
    EXPECT_EQ(service->tasks[0]->Title(), "Print");
    EXPECT_EQ(service->orientations[0], c.orientation);
    // Every print here writes to the same path, so the single page found belongs to the current
    // case.
    auto boxes = Testing::PdfPageBoxes(pdf);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].Width, c.pageWidth, 0.01);
    EXPECT_NEAR(boxes[0].Height, c.pageHeight, 0.01);
    EXPECT_FALSE(TakeDialog()) << "a submitted print says nothing";
  }
}

TEST_F(PrintHelperTest, ThePrintedPageIsThePictureStretchedOverAllOfIt) {
  // As the editor hands it over: a PNG file read into a bitmap that has finished decoding.
  const auto file = folder / "wide picture.png";
  Testing::WriteBytes(file, Testing::Encoded(Quarters(1001, 1000), Platform::Imaging::ImageFormat::Png));
  auto picture = std::make_shared<BitmapImage>();
  Await(picture->SetSourceAsync(Testing::ReadBytes(file)));
  PrintHelper helper;
  ASSERT_EQ(PrintAndWait(helper, picture), PrintTaskCompletion::Submitted);

  const auto raster = folder / "page \"1\".png";
  ASSERT_TRUE(Testing::RasterisePdfPage(pdf, 1, 10, raster));
  auto page = Platform::Graphics::Testing::ReadPng(raster);
  ASSERT_TRUE(page);
  // This comparison covers the whole page, while the four samples below would also fit a centred
  // picture with its own proportions: about 596 wide, it would reach from 123 to 719 on the 842
  // wide page, and the samples lie near 210 and 631.
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*page, "printed_picture_landscape", 2));
  ExpectQuarters(*page);
}

TEST_F(PrintHelperTest, APictureStillLoadingPrintsAsThePictureNotAsABlankPage) {
  const auto file = folder / "tall picture.png";
  Testing::WriteBytes(file, Testing::Encoded(Quarters(300, 400), Platform::Imaging::ImageFormat::Png));
  // The picture's bytes arrive only when the test lets them.
  Platform::Threading::TaskCompletionSource<std::vector<std::uint8_t>> bytes;
  // The loader ignores the address and hands out a task that stays open until SetResult is called
  // below.
  BitmapImage::RegisterImageLoader([&](const std::string&) { return bytes.GetTask(); });
  auto picture = std::make_shared<BitmapImage>();
  picture->UriSource("https://pictures.test/tall.png");
  PrintHelper helper;
  helper.Print(picture);
  dispatcher->RunUntilIdle();
  // The dispatcher has run out of work by now, so an empty page would already have been printed if
  // the helper did not wait.
  EXPECT_FALSE(pdfService->Printed().IsCompleted()) << "the page waits for its picture";
  bytes.SetResult(Testing::ReadBytes(file));
  ASSERT_EQ(Await(pdfService->Printed()), PrintTaskCompletion::Submitted);

  const auto raster = folder / "page.png";
  ASSERT_TRUE(Testing::RasterisePdfPage(pdf, 1, 10, raster));
  auto page = Platform::Graphics::Testing::ReadPng(raster);
  ASSERT_TRUE(page);
  ExpectQuarters(*page);
}

TEST_F(PrintHelperTest, EveryPreviewPageIsTheSameStretchedPictureOfAFinalCountOfOne) {
  PrintHelper helper;
  auto picture = Picture(30, 20);
  // Asks for pages beyond the single one and for page 1 twice. Each request must get the very same
  // element, not an equal copy.
  pdfService->PreviewPageNumbers({1, 2, 9, 1});
  EXPECT_EQ(PrintAndWait(helper, picture), PrintTaskCompletion::Submitted);
  ASSERT_TRUE(pdfService->PageCount());
  EXPECT_EQ(pdfService->PageCount()->Count, 1);
  EXPECT_EQ(pdfService->PageCount()->Type, PreviewPageCountType::Final);
  auto asked = pdfService->PreviewPagesAsked();
  ASSERT_EQ(asked.size(), 4u);
  auto image = std::dynamic_pointer_cast<Image>(asked[0].Element);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Source(), picture);
  EXPECT_EQ(image->Stretch(), Stretch::Fill);
  for (const auto& page : asked) EXPECT_EQ(page.Element, image) << "page " << page.PageNumber;
}

TEST_F(PrintHelperTest, WithoutAPrintServiceTheNotSupportedDialogShowsAndNoTaskIsCreated) {
  // Takes out the service that SetUp installed. The test still holds the object and can check that
  // it received no task.
  PrintManager::InstallService(nullptr);
  PrintHelper helper;
  helper.Print(Picture(10, 10));
  EXPECT_EQ(TakeDialog(), NotSupported);
  EXPECT_TRUE(service->tasks.empty());
  EXPECT_FALSE(TakeDialog()) << "one dialog only";
}

TEST_F(PrintHelperTest, APrintDialogThatCannotBeShownSaysPrintingCannotProceed) {
  // The service throws after it has recorded the task, so one task is counted below although no
  // file is written.
  service->refuse = true;
  PrintHelper helper;
  helper.Print(Picture(10, 10));
  EXPECT_EQ(TakeDialog(), CannotProceed);
  EXPECT_EQ(service->tasks.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintHelperTest, OnlyAFailedPrintIsReportedOnTheMainThreadWhereverItCompletes) {
  PrintHelper helper;
  // The rounds through the PDF service come first: completeAtOnce stays set once assigned and
  // would keep later tasks away from it.
  for (bool fromPool : {true, false}) {
    for (auto outcome : {PrintTaskCompletion::Abandoned, PrintTaskCompletion::Canceled, PrintTaskCompletion::Failed,
                         PrintTaskCompletion::Submitted}) {
      SCOPED_TRACE(std::string(fromPool ? "pool " : "inline ") + std::to_string(static_cast<int>(outcome)));
      if (fromPool) pdfService->Outcome(outcome);
      else service->completeAtOnce = outcome;
      // The list of thread ids grows over all eight rounds, so each round checks that exactly one
      // was added.
      const auto before = service->CompletedOn().size();
      helper.Print(Picture(10, 10));
      if (fromPool) Await(pdfService->Printed());
      auto shown = TakeDialog();
      if (outcome == PrintTaskCompletion::Failed) EXPECT_EQ(shown, FailedToPrint);
      else EXPECT_FALSE(shown);
      auto completedOn = service->CompletedOn();
      ASSERT_EQ(completedOn.size(), before + 1);
      // Holds in both directions: another thread than this one when the PDF service completes the
      // task, this very thread when it completes on the spot.
      EXPECT_EQ(completedOn.back() != std::this_thread::get_id(), fromPool);
    }
  }
}

TEST_F(PrintHelperTest, AfterUnSubscribeAPrintRequestCreatesNoTask) {
  PrintHelper helper;
  helper.UnSubscribe();
  // Asks the manager directly, without the helper. With nobody subscribed to supply a task, the
  // request fails with an exception held in the returned task.
  auto shown = PrintManager::ShowPrintUIAsync();
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_THROW(shown.Result(), Platform::Runtime::InvalidOperationException);
  EXPECT_TRUE(service->tasks.empty());

  // Print makes the same request, but the helper turns the failure into a dialog instead of
  // passing it on.
  helper.Print(Picture(10, 10));
  EXPECT_EQ(TakeDialog(), CannotProceed);
  EXPECT_TRUE(service->tasks.empty());

  // Subscribing again makes the helper answer requests as before, with one task for one print.
  helper.Subscribe();
  EXPECT_EQ(PrintAndWait(helper, Picture(10, 10)), PrintTaskCompletion::Submitted);
  EXPECT_EQ(service->tasks.size(), 1u);
}

TEST_F(PrintHelperTest, AHelperThatIsGoneAnswersNoRequest) {
  // The optional lets the helper's life end in the middle of the test. Its destructor has to end
  // the subscription, or the request below would reach an object that is gone.
  std::optional<PrintHelper> helper(std::in_place);
  helper.reset();
  auto shown = PrintManager::ShowPrintUIAsync();
  dispatcher->RunUntilIdle();
  EXPECT_THROW(shown.Result(), Platform::Runtime::InvalidOperationException);
  EXPECT_TRUE(service->tasks.empty());
}

TEST_F(PrintHelperTest, OtherFailuresReachTheApplicationsHandlerOfUnhandledErrors) {
  auto app = std::make_shared<Application>();
  std::vector<std::string> unhandled;
  // Marks each error as handled, so the test goes on and can collect the next one.
  app->UnhandledException.add([&](const auto&, UnhandledExceptionEventArgs& args) {
    unhandled.push_back(Platform::Runtime::TypeNameOf(args.Exception()));
    args.Handled(true);
  });
  PrintHelper helper;
  helper.Print(nullptr);
  // Checked without running the dispatcher, so the error from the null picture has to arrive
  // during Print itself.
  EXPECT_EQ(unhandled, std::vector<std::string>{"NullReferenceException"});

  // With no window, neither the not-supported dialog nor the failure dialog can be shown.
  window.reset();
  PrintManager::InstallService(nullptr);
  helper.Print(Picture(10, 10));
  dispatcher->RunUntilIdle();
  // The service is back, so this print goes through and then fails, which leads to the failure
  // dialog instead of the not-supported one. Each of the two adds one InvalidOperationException.
  PrintManager::InstallService(service);
  pdfService->Outcome(PrintTaskCompletion::Failed);
  helper.Print(Picture(10, 10));
  Await(pdfService->Printed());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(unhandled, (std::vector<std::string>{"NullReferenceException", "InvalidOperationException",
                                                  "InvalidOperationException"}));
}

}  // namespace
