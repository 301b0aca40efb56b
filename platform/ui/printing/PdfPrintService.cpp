/*
 * Prints to a PDF file with no dialog, walking through the same steps a dialog would: page
 * description, pagination, preview pages, then the pages themselves. Pages are rendered to bitmaps
 * first, and a pool thread writes them to the file. The outcome goes both to the print task and to
 * the task that Printed() returns. Settings and recorded results are shared between threads under
 * mutex_, which is not held while the document source is called.
 */
#include "platform/ui/printing/PdfPrintService.h"

#include <numeric>
#include <string>
#include <utility>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PdfPageWriter.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/printing/PrintPageRenderer.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

namespace {
using Pictures = std::vector<std::shared_ptr<const Graphics::Bitmap>>;
// View units are 96 to the inch and PDF points 72, so the factor is 0.75: a page 800 units wide
// becomes 600 points.
constexpr double PointsPerViewUnit = 72.0 / 96.0;

// Landscape swaps the two sides. The imageable rectangle covers the whole page, leaving no
// unprintable margin.
PrintPageDescription A4(PrintOrientation orientation, double dpi) {
  PrintPageDescription page;
  page.PageSize = orientation == PrintOrientation::Landscape ? Size{PdfPrintService::A4Height, PdfPrintService::A4Width}
                                                             : Size{PdfPrintService::A4Width, PdfPrintService::A4Height};
  page.ImageableRect = Rect(0, 0, page.PageSize.Width, page.PageSize.Height);
  page.DpiX = page.DpiY = dpi;
  return page;
}

void Report(const std::shared_ptr<PrintTask>& task, Threading::TaskCompletionSource<PrintTaskCompletion>& printed,
            PrintTaskCompletion outcome) {
  // The print task hears first, so code resumed by Printed() finds the outcome already reported
  // there.
  task->ReportCompleted(outcome);
  printed.TrySetResult(outcome);
}

void Fail(const std::shared_ptr<PrintTask>& task, Threading::TaskCompletionSource<PrintTaskCompletion>& printed,
          const std::exception_ptr& error) {
  Runtime::DiagnosticTrace::Write("PdfPrintService: the print failed: " + Runtime::MessageOf(error));
  Report(task, printed, PrintTaskCompletion::Failed);
}

// Reports on the thread pool, as a print spooler would.
void ReportFromPool(std::shared_ptr<PrintTask> task, Threading::TaskCompletionSource<PrintTaskCompletion> printed,
                    PrintTaskCompletion outcome) {
  // The lambda is mutable because Report takes the completion source by non-const reference.
  Threading::TaskFactory::Run([task = std::move(task), printed = std::move(printed), outcome]() mutable {
    Report(task, printed, outcome);
  });
}

void WriteFromPool(std::filesystem::path file, Pictures pictures, Size pageSize, std::shared_ptr<PrintTask> task,
                   Threading::TaskCompletionSource<PrintTaskCompletion> printed) {
  Threading::TaskFactory::Run([file = std::move(file), pictures = std::move(pictures), pageSize,
                               task = std::move(task), printed = std::move(printed)]() mutable {
    try {
      Graphics::PdfPageWriter writer(file);
      for (auto& picture : pictures)
        writer.AddPicturePage(pageSize.Width * PointsPerViewUnit, pageSize.Height * PointsPerViewUnit, picture);
      // Closing comes before the report, so whoever waits for Submitted finds the file written. An
      // error while writing is caught and reported as Failed.
      writer.Close();
      Report(task, printed, PrintTaskCompletion::Submitted);
    } catch (...) {
      Fail(task, printed, std::current_exception());
    }
  });
}

// Draws the pages on the user-interface thread; the file is written on the pool.
Threading::Task<void> PrintPages(std::filesystem::path file, std::shared_ptr<PrintTask> task,
                                 std::shared_ptr<IPrintDocumentSource> source,
                                 Threading::TaskCompletionSource<PrintTaskCompletion> printed) {
  const auto& options = task->Options();
  // Copied before the first await; the description for page 1 serves all the pages, both for
  // rendering and for the size in the file.
  const PrintPageDescription page = options->GetPageDescription(1);
  Pictures pictures;
  std::exception_ptr failure;
  try {
    auto pages = co_await source->AddPages(options);
    // Pages are rendered one after another, which keeps the pictures in page order.
    for (auto& element : pages) pictures.push_back(co_await PrintPageRenderer::RenderAsync(element, page));
  } catch (...) {
    // Any error from the source or the renderer ends the print as Failed, and no file is started,
    // since writing begins after the last page is rendered.
    failure = std::current_exception();
  }
  if (failure) {
    Fail(task, printed, failure);
    co_return;
  }
  WriteFromPool(std::move(file), std::move(pictures), page.PageSize, std::move(task), std::move(printed));
}

}  // namespace

// Gives Printed() a task to return before the first print; each print replaces it with its own.
PdfPrintService::PdfPrintService(std::filesystem::path file)
    : file_(std::move(file)), printed_(Threading::TaskCompletionSource<PrintTaskCompletion>().GetTask()) {}

double PdfPrintService::Dpi() const {
  std::lock_guard lock(mutex_);
  return dpi_;
}

void PdfPrintService::Dpi(double value) {
  // Written as a negated range so that NaN, for which both comparisons are false, is rejected too.
  if (!(value > 0 && value <= PrintPageRenderer::MaximumDpi))
    throw Runtime::ArgumentOutOfRangeException("value", "A print resolution lies above 0 and at most 300 DPI.");
  std::lock_guard lock(mutex_);
  dpi_ = value;
}

PrintTaskCompletion PdfPrintService::Outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

void PdfPrintService::Outcome(PrintTaskCompletion value) {
  std::lock_guard lock(mutex_);
  outcome_ = value;
}

void PdfPrintService::PreviewPageNumbers(std::vector<int> value) {
  std::lock_guard lock(mutex_);
  previewPageNumbers_ = std::move(value);
}

std::optional<PreviewPageCount> PdfPrintService::PageCount() const {
  std::lock_guard lock(mutex_);
  return pageCount_;
}

std::vector<PdfPrintService::PreviewPage> PdfPrintService::PreviewPagesAsked() const {
  std::lock_guard lock(mutex_);
  return previewPagesAsked_;
}

// Returns the task of the latest print, so it should be fetched after that print has been started.
Threading::Task<PrintTaskCompletion> PdfPrintService::Printed() const {
  std::lock_guard lock(mutex_);
  return printed_;
}

Threading::Task<bool> PdfPrintService::ShowPrintUIAsync(std::shared_ptr<PrintTask> task,
                                                        std::shared_ptr<IPrintDocumentSource> source) {
  if (!task) throw Runtime::ArgumentNullException("task");
  if (!source) throw Runtime::ArgumentNullException("source");
  Threading::TaskCompletionSource<PrintTaskCompletion> printed;
  std::vector<int> previewNumbers;
  {
    // Clears the previous print's results and copies the wanted numbers in one locked step, so
    // that readers never see old pages beside the new task.
    std::lock_guard lock(mutex_);
    printed_ = printed.GetTask();
    pageCount_.reset();
    previewPagesAsked_.clear();
    previewNumbers = previewPageNumbers_;
  }
  const auto& options = task->Options();
  // Dpi() takes the mutex itself, so this stands outside the locked block. The description must be
  // set before Paginate, which receives these options.
  options->PageDescription(A4(options->Orientation(), Dpi()));

  // The preview, as a print dialog would show it.
  auto count = source->Paginate(options);
  // Without chosen numbers, the whole document is previewed: a count of 3 gives 1, 2, 3. If
  // Paginate returns no count, no preview page is asked for.
  if (previewNumbers.empty() && count) {
    previewNumbers.resize(static_cast<std::size_t>(count->Count));
    std::iota(previewNumbers.begin(), previewNumbers.end(), 1);
  }
  std::vector<PreviewPage> asked;
  for (int number : previewNumbers) asked.push_back({number, source->GetPreviewPage(number)});
  {
    // Count and pages are published together, after the last preview call has returned.
    std::lock_guard lock(mutex_);
    pageCount_ = count;
    previewPagesAsked_ = std::move(asked);
  }

  // A preset outcome other than Submitted is reported as it is, after the preview but without
  // asking for the final pages or writing a file.
  if (auto outcome = Outcome(); outcome != PrintTaskCompletion::Submitted) {
    ReportFromPool(std::move(task), std::move(printed), outcome);
    co_return true;
  }
  // Not awaited: the method returns true once printing is under way, and the result arrives later
  // through the task and Printed().
  PrintPages(file_, std::move(task), std::move(source), std::move(printed));
  co_return true;
}

}  // namespace Platform::UI
