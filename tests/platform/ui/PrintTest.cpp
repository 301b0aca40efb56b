/*
 * Runs print jobs from the print UI request to the finished PDF, with PdfPrintService standing
 * where a system print service would be. A PrintingApp subscribes to the view's PrintManager,
 * hands over a PrintDocument and answers its pagination, preview and page requests, while the
 * fixture waits first for the UI and then for the outcome. The service must be installed before
 * the UI is shown, and the fixture leaves that to each test. Some tests skip the job and call the
 * document, the task request or the page renderer directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/printing/IPrintService.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/printing/PdfPrintService.h"
#include "platform/ui/printing/PrintDocument.h"
#include "platform/ui/printing/PrintManager.h"
#include "platform/ui/printing/PrintPageRenderer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
namespace Testing = Lumiva::Testing;

namespace {

// A4 is 210 by 297 mm; at 72 points to the inch 210 / 25.4 * 72 gives 595.28 and 297 / 25.4 * 72
// gives 841.89.
constexpr double A4ShortPoints = 595.28;
constexpr double A4LongPoints = 841.89;

// An application that prints `pages` as a document of that many pages, each its own preview.
class PrintingApp {
 public:
  explicit PrintingApp(std::vector<std::shared_ptr<UIElement>> pages,
                       PrintOrientation orientation = PrintOrientation::Default)
      : pages_(std::move(pages)), orientation_(orientation) {
    document->Paginate.add([this](const auto&, const PaginateEventArgs&) {
      document->SetPreviewPageCount(static_cast<int>(pages_.size()), PreviewPageCountType::Final);
    });
    document->GetPreviewPage.add([this](const auto&, const GetPreviewPageEventArgs& args) {
      // Page numbers start at 1 and the vector at 0. A number past the end, such as 7 of 2 pages,
      // gets no answer, and the preview then holds a null element.
      if (args.PageNumber() <= static_cast<int>(pages_.size()))
        document->SetPreviewPage(args.PageNumber(), pages_[static_cast<std::size_t>(args.PageNumber() - 1)]);
    });
    document->AddPages.add([this](const auto&, const AddPagesEventArgs&) {
      ++addPagesAsked;
      // Returning without AddPagesComplete leaves the print open, so that a test can add the pages
      // later from its own handler.
      if (!addsPagesAtOnce) return;
      for (const auto& page : pages_) document->AddPage(page);
      document->AddPagesComplete();
    });
    // The manager belongs to the view and outlives this object, while the handler captures this;
    // the token is kept so that the destructor can unsubscribe.
    token_ = PrintManager::GetForCurrentView()->PrintTaskRequested.add(
        [this](const auto&, PrintTaskRequestedEventArgs& args) {
          // The document is handed over in a second callback, run when the source is wanted, not
          // while the task is being created.
          auto task = args.Request().CreatePrintTask("Pages", [this](PrintTaskSourceRequestedArgs& source) {
            source.SetSource(document->DocumentSource());
          });
          task->Options()->Orientation(orientation_);
          task->Completed.add([this](const auto&, const PrintTaskCompletedEventArgs& completed) {
            completions.push_back(completed.Completion());
            // The thread is kept along with the outcome because the report can come from a thread
            // other than the test's.
            completedOn.push_back(std::this_thread::get_id());
          });
          tasks.push_back(task);
        });
  }
  // Without this the next PrintingApp in a loop would share the request with a destroyed one.
  ~PrintingApp() { PrintManager::GetForCurrentView()->PrintTaskRequested.remove(token_); }
  // Not copyable, since the handlers point at this very object and the token may be removed only
  // once.
  PrintingApp(const PrintingApp&) = delete;
  PrintingApp& operator=(const PrintingApp&) = delete;

  std::shared_ptr<PrintDocument> document = std::make_shared<PrintDocument>();
  std::vector<std::shared_ptr<PrintTask>> tasks;
  std::vector<PrintTaskCompletion> completions;
  std::vector<std::thread::id> completedOn;
  int addPagesAsked = 0;
  // Set this before the print UI is shown; it is read when AddPages is raised.
  bool addsPagesAtOnce = true;

 private:
  std::vector<std::shared_ptr<UIElement>> pages_;
  PrintOrientation orientation_;
  Platform::Runtime::EventToken token_;
};

// The border gets no size of its own, so its rendered size shows the area the printing code laid
// it out in.
std::shared_ptr<Border> Coloured(Color color) {
  auto page = std::make_shared<Border>();
  page->Background(std::make_shared<SolidColorBrush>(color));
  return page;
}

class PrintTest : public Testing::DispatcherTest {
 protected:
  // The service is built here but not installed, which lets the first test see a manager without
  // one. The PDF path is only a name until a print writes to it.
  void SetUp() override {
    DispatcherTest::SetUp();
    // Printing must not care what the folder is called.
    folder = temp.Path() / "print \"job\" it's";
    std::filesystem::create_directories(folder);
    pdf = folder / "out file.pdf";
    service = std::make_shared<PdfPrintService>(pdf);
  }

  // Shows the print UI and waits for the print's outcome.
  PrintTaskCompletion PrintAndWait() {
    // Two separate waits: the first ends when the UI has been shown, the second when the print has
    // finished. Printed() is asked for after showing, so it stands for the print just started.
    auto shown = PrintManager::ShowPrintUIAsync();
    EXPECT_TRUE(Await(shown));
    return Await(service->Printed());
  }

  Testing::RestoreGlobalSlots slots;
  Testing::TempDirectory temp;
  std::filesystem::path folder;
  std::filesystem::path pdf;
  std::shared_ptr<PdfPrintService> service;
};

// Completion is asserted first, so a task that is still running shows up as a failure here and is
// not asked for its result. The function returns void because ASSERT_TRUE leaves it with a plain
// return.
template <class Error, class T>
void ExpectFails(const Task<T>& task) {
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.Result(), Error);
}

// The subscriber is there to prove that it is not called: without a service the task fails before
// anybody is asked for a print task.
TEST_F(PrintTest, WithoutAServiceNothingIsSupportedAndNoTaskIsAskedFor) {
  int requests = 0;
  PrintManager::GetForCurrentView()->PrintTaskRequested.add([&](const auto&, auto&) { ++requests; });
  EXPECT_FALSE(PrintManager::IsSupported());
  auto shown = PrintManager::ShowPrintUIAsync();
  dispatcher->RunUntilIdle();
  ExpectFails<Platform::Runtime::InvalidOperationException>(shown);
  EXPECT_EQ(requests, 0);
}

TEST_F(PrintTest, ARequestThatYieldsNoTaskOrNoDocumentFailsAndPrintsNothing) {
  PrintManager::InstallService(service);
  ASSERT_TRUE(PrintManager::IsSupported());
  enum class Answer { NoSubscriber, NoTask, NoDocument };
  // One manager serves all three rounds: nobody listens, a listener creates no task, or a task is
  // created whose source callback never calls SetSource.
  for (Answer answer : {Answer::NoSubscriber, Answer::NoTask, Answer::NoDocument}) {
    SCOPED_TRACE(static_cast<int>(answer));
    auto manager = PrintManager::GetForCurrentView();
    Platform::Runtime::EventToken token{};
    if (answer != Answer::NoSubscriber) {
      token = manager->PrintTaskRequested.add([answer](const auto&, PrintTaskRequestedEventArgs& args) {
        if (answer == Answer::NoDocument) args.Request().CreatePrintTask("Empty", [](PrintTaskSourceRequestedArgs&) {});
      });
    }
    auto shown = PrintManager::ShowPrintUIAsync();
    dispatcher->RunUntilIdle();
    ExpectFails<Platform::Runtime::InvalidOperationException>(shown);
    // PageCount stays empty until a document has been paginated for the service, so an empty value
    // shows that the preview did not begin.
    EXPECT_FALSE(service->PageCount()) << "the service was never asked";
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // Removed before the next round, which needs a manager that has only its own subscriber.
    manager->PrintTaskRequested.remove(token);
  }
}

TEST_F(PrintTest, EveryPageComesOutOnA4WithoutMarginsInTheTaskOrientation) {
  PrintManager::InstallService(service);
  struct Case {
    PrintOrientation orientation;
    double width;
    double height;
  };
  // Default comes out as portrait. Both rounds write the same file, and finding 2 boxes instead of
  // 4 in the second shows that the later print replaces the earlier.
  for (const Case& c : {Case{PrintOrientation::Default, A4ShortPoints, A4LongPoints},
                        Case{PrintOrientation::Landscape, A4LongPoints, A4ShortPoints}}) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    std::vector<std::shared_ptr<UIElement>> pages{Coloured(Colors::Red()), Coloured(Colors::Blue())};
    PrintingApp app(pages, c.orientation);
    EXPECT_EQ(PrintAndWait(), PrintTaskCompletion::Submitted);

    auto boxes = Testing::PdfPageBoxes(pdf);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
      EXPECT_NEAR(box.Width, c.width, 0.01);
      EXPECT_NEAR(box.Height, c.height, 0.01);
    }
    // Each page was laid out over the whole printable area, in view units.
    for (const auto& page : pages) {
      // A view unit is 1/96 inch and a point 1/72 inch, so 595.28 points are about 793.7 units and
      // 841.89 points about 1122.5.
      EXPECT_NEAR(page->RenderSize().Width, c.width * 96 / 72, 1);
      EXPECT_NEAR(page->RenderSize().Height, c.height * 96 / 72, 1);
    }
    ASSERT_EQ(app.tasks.size(), 1u);
    EXPECT_EQ(app.tasks[0]->Title(), "Pages");
    EXPECT_EQ(app.completions, std::vector<PrintTaskCompletion>{PrintTaskCompletion::Submitted});
    EXPECT_NE(app.completedOn.at(0), std::this_thread::get_id()) << "a spooler reports from its own thread";
  }
}

TEST_F(PrintTest, ThePreviewAsksForEachPageOfTheCountOrForThePagesTheTestNames) {
  PrintManager::InstallService(service);
  std::vector<std::shared_ptr<UIElement>> pages{Coloured(Colors::Red()), Coloured(Colors::Blue())};
  PrintingApp app(pages);
  struct Case {
    std::vector<int> asked;
    std::vector<std::shared_ptr<UIElement>> expected;
  };
  // An empty list asks for pages 1 to the count. A given list is followed as it stands, with its
  // order and repeats: 2, 7, 2 gives the second page, null as there is no page 7, and the second
  // page again.
  for (const Case& c : {Case{{}, pages}, Case{{2, 7, 2}, {pages[1], nullptr, pages[1]}}}) {
    service->PreviewPageNumbers(c.asked);
    EXPECT_EQ(PrintAndWait(), PrintTaskCompletion::Submitted);
    // Asserted because the lines below dereference the optional.
    ASSERT_TRUE(service->PageCount());
    EXPECT_EQ(service->PageCount()->Count, 2);
    EXPECT_EQ(service->PageCount()->Type, PreviewPageCountType::Final);
    auto asked = service->PreviewPagesAsked();
    // The second print expects 3 entries and not 5, so the record must start afresh with each
    // print.
    ASSERT_EQ(asked.size(), c.expected.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].PageNumber, c.asked.empty() ? static_cast<int>(i + 1) : c.asked[i]);
      EXPECT_EQ(asked[i].Element, c.expected[i]) << "preview page " << asked[i].PageNumber;
    }
  }
}

TEST_F(PrintTest, AScriptedOutcomeEndsThePrintAfterThePreviewAndWritesNothing) {
  PrintManager::InstallService(service);
  for (auto outcome : {PrintTaskCompletion::Abandoned, PrintTaskCompletion::Canceled, PrintTaskCompletion::Failed}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // A new app for each round keeps completions down to one outcome, although the service is
    // reused.
    PrintingApp app({Coloured(Colors::Red())});
    service->Outcome(outcome);
    EXPECT_EQ(PrintAndWait(), outcome);
    EXPECT_EQ(app.completions, std::vector<PrintTaskCompletion>{outcome});
    EXPECT_EQ(service->PreviewPagesAsked().size(), 1u) << "the preview was shown";
    // Pages are asked for only when the print goes ahead; the preview alone must not raise
    // AddPages.
    EXPECT_EQ(app.addPagesAsked, 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}

TEST_F(PrintTest, AFileThatCannotBeWrittenCompletesFailedAndSaysWhy) {
  Testing::TraceCapture trace;
  // The parent folder is left uncreated, so opening the file fails. The fixture's service is
  // replaced before anything is installed.
  service = std::make_shared<PdfPrintService>(folder / "missing folder" / "out.pdf");
  PrintManager::InstallService(service);
  PrintingApp app({Coloured(Colors::Red())});
  // The write error does not reach the caller as an exception: it becomes the Failed outcome, and
  // the reason goes to the trace as one line naming the service.
  EXPECT_EQ(PrintAndWait(), PrintTaskCompletion::Failed);
  EXPECT_EQ(app.completions, std::vector<PrintTaskCompletion>{PrintTaskCompletion::Failed});
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("PdfPrintService"), std::string::npos) << trace.Lines()[0];
}

TEST_F(PrintTest, PagesAddedAfterAWaitArePrintedOnceTheDocumentCompletesThem) {
  PrintManager::InstallService(service);
  PrintingApp app({});
  // The app's own handler now only counts; the handler added below supplies the page.
  app.addsPagesAtOnce = false;
  TaskCompletionSource<void> later;
  Task<void> adding;
  app.document->AddPages.add([&](const auto&, const AddPagesEventArgs&) {
    // The lambda captures nothing and takes what it needs as parameters, since a coroutine copies
    // its parameters into its frame, while captures would die with the temporary lambda at the end
    // of the statement.
    adding = [](std::shared_ptr<PrintDocument> document, std::shared_ptr<UIElement> page,
                Task<void> gate) -> Task<void> {
      co_await gate;
      document->AddPage(page);
      document->AddPagesComplete();
    }(app.document, Coloured(Colors::Red()), later.GetTask());
  });
  auto shown = PrintManager::ShowPrintUIAsync();
  EXPECT_TRUE(Await(shown));
  dispatcher->RunUntilIdle();
  // Draining the dispatcher is not enough to finish the print: the gate is closed and
  // AddPagesComplete has not been called.
  EXPECT_FALSE(service->Printed().IsCompleted());
  later.SetResult();
  EXPECT_EQ(Await(service->Printed()), PrintTaskCompletion::Submitted);
  EXPECT_EQ(Testing::PdfPageBoxes(pdf).size(), 1u);
}

TEST_F(PrintTest, TheDocumentAnswersOnlyWhatItWasGiven) {
  auto document = std::make_shared<PrintDocument>();
  auto source = document->DocumentSource();
  // Repeated calls give the same source object.
  EXPECT_EQ(document->DocumentSource(), source);
  auto options = std::make_shared<PrintTaskOptions>();
  // There is no Paginate subscriber to set a count, so the answer is false; likewise a preview
  // page nobody supplied is null and not an error.
  EXPECT_FALSE(source->Paginate(options)) << "no page count was set";
  EXPECT_EQ(source->GetPreviewPage(1), nullptr);
  // A count may not be negative, and page numbers begin at 1, so page 0 is refused.
  EXPECT_THROW(document->SetPreviewPageCount(-1, PreviewPageCountType::Intermediate),
               Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(document->SetPreviewPage(0, Coloured(Colors::Red())), Platform::Runtime::ArgumentOutOfRangeException);

  // The source keeps the document alive for a print that is still running.
  std::weak_ptr<PrintDocument> weak = document;
  document.reset();
  EXPECT_FALSE(weak.expired());
  // Dropping the source frees the document. That also rules out a cycle in which the two keep each
  // other alive.
  source.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(PrintTest, ATaskIsCreatedOnceAndReportsOnlyItsFirstOutcome) {
  PrintTaskRequest request;
  // A null source callback is accepted when the task is created. The second call on the same
  // request throws, even with another title.
  auto task = request.CreatePrintTask("Once", nullptr);
  EXPECT_THROW(request.CreatePrintTask("Twice", nullptr), Platform::Runtime::InvalidOperationException);
  std::vector<PrintTaskCompletion> heard;
  task->Completed.add([&](const auto& sender, const PrintTaskCompletedEventArgs& args) {
    // The lambda refers to the local task by reference; a captured shared_ptr would make the task
    // own itself through its handler.
    EXPECT_EQ(sender, task);
    heard.push_back(args.Completion());
  });
  task->ReportCompleted(PrintTaskCompletion::Canceled);
  task->ReportCompleted(PrintTaskCompletion::Submitted);
  // Checked without running the dispatcher, so handlers run inside ReportCompleted. The Submitted
  // report that follows Canceled is dropped.
  EXPECT_EQ(heard, std::vector<PrintTaskCompletion>{PrintTaskCompletion::Canceled});
}

TEST_F(PrintTest, PagesAreDrawnAtTheServiceResolutionUpTo300Dpi) {
  struct Case {
    double dpi;
    std::uint32_t width;
    std::uint32_t height;
  };
  // The size is the paper in inches times the resolution, rounded: 210 / 25.4 * 150 is 1240.2 and
  // gives 1240, and at 96 dpi 793.7 gives 794. At 600 dpi the result is the same as at 300, as the
  // renderer caps it.
  for (const Case& c : {Case{150, 1240, 1754}, Case{300, 2480, 3508}, Case{600, 2480, 3508}, Case{96, 794, 1123}}) {
    SCOPED_TRACE(c.dpi);
    PrintPageDescription page;
    page.PageSize = {PdfPrintService::A4Width, PdfPrintService::A4Height};
    page.ImageableRect = Rect(0, 0, page.PageSize.Width, page.PageSize.Height);
    page.DpiX = page.DpiY = c.dpi;
    auto bitmap = Await(PrintPageRenderer::RenderAsync(Coloured(Colors::Red()), page));
    EXPECT_EQ(bitmap->PixelSize(), (Platform::Graphics::SizeU{c.width, c.height}));
  }
  // The service's setter is stricter than the renderer: it rejects a value above 300 where the
  // renderer quietly lowers it.
  EXPECT_THROW(service->Dpi(301), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(PrintTest, APageWaitsForItsPicturesToFinishLoadingOrFailing) {
  const auto png = Testing::Encoded(Testing::Filled(40, 20, {0, 0, 255, 255}), Platform::Imaging::ImageFormat::Png);
  std::vector<TaskCompletionSource<std::vector<std::uint8_t>>> fetches;
  // The loader hands out tasks that the test completes itself, which lets it hold a picture in the
  // loading state. Each request appends one source, so back() belongs to the current round.
  BitmapImage::RegisterImageLoader([&](const std::string&) {
    fetches.emplace_back();
    return fetches.back().GetTask();
  });
  // No resolution is set here, and the 200 by 100 page still comes out at 200 by 100 pixels, one
  // pixel to a unit.
  PrintPageDescription page;
  page.PageSize = {200, 100};
  page.ImageableRect = Rect(0, 0, 200, 100);
  for (bool loads : {true, false}) {
    SCOPED_TRACE(loads);
    auto picture = std::make_shared<BitmapImage>();
    picture->UriSource("http://pictures.test/red.png");
    auto image = std::make_shared<Image>();
    image->Source(picture);
    image->Stretch(Stretch::Fill);
    auto drawn = PrintPageRenderer::RenderAsync(image, page);
    dispatcher->RunUntilIdle();
    EXPECT_FALSE(drawn.IsCompleted()) << "the picture is still on its way";
    if (loads) fetches.back().SetResult(png);
    else fetches.back().SetException(std::make_exception_ptr(std::runtime_error("gone")));
    auto bitmap = Await(drawn);
    EXPECT_EQ(picture->PixelWidth(), loads ? 40u : 0u);
    ASSERT_EQ(bitmap->PixelSize(), (Platform::Graphics::SizeU{200, 100}));
    // The picture stretched over the page, or nothing where it failed.
    const std::uint8_t* middle = bitmap->Bits() + 50 * bitmap->Stride() + 100 * 4;
    const Testing::Pixel centre{middle[0], middle[1], middle[2], middle[3]};
    const Testing::Pixel expected = loads ? Testing::Pixel{0, 0, 255, 255} : Testing::Pixel{0, 0, 0, 0};
    EXPECT_EQ(centre, expected);
  }
}

}  // namespace
