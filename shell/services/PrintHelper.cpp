/*
 * Runs a one-page print job through the callbacks of a print manager and a print document. Print
 * stores the picture element and the orientation, then opens the print dialog. The manager's
 * request leads to PrintTaskRequested, whose task later fetches printDocSource, and the document
 * then asks for the page count, the preview and the final page, the last two served from
 * elementToPrint. The outcome is reported on the main view, without the helper.
 */
#include "shell/services/PrintHelper.h"

#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/popups/ContentDialog.h"
#include "platform/ui/media/Image.h"

namespace LumivaPro::Helpers {

namespace {
using namespace Platform::UI;
using Platform::Threading::FireAndForget;
using Platform::Threading::Task;

// These texts are fixed English, like every print message.
Task<ContentDialogResult> ShowMessage(std::string title, std::string content) {
  auto dialog = std::make_shared<ContentDialog>();
  dialog->Title(std::move(title));
  dialog->Content(std::move(content));
  dialog->PrimaryButtonText("OK");
  return dialog->ShowAsync();
}

// Speaks up for Failed alone; other outcomes end silently.
FireAndForget ShowIfFailed(PrintTaskCompletion completion) {
  if (completion == PrintTaskCompletion::Failed) co_await ShowMessage("Printing error", "\nSorry, failed to print.");
}
}  // namespace

PrintHelper::PrintHelper() { Subscribe(); }

PrintHelper::~PrintHelper() { UnSubscribe(); }

// The earlier registration has to go first because the new tokens overwrite the old ones, after
// which the old handlers could no longer be removed.
void PrintHelper::Subscribe() {
  UnSubscribe();
  printMan = PrintManager::GetForCurrentView();
  // The handlers here hold a plain this, so they must be removed before the helper is destroyed.
  taskRequestedToken_ = printMan->PrintTaskRequested.add(
      [this](const auto& sender, PrintTaskRequestedEventArgs& args) { PrintTaskRequested(sender, args); });
  printDoc = std::make_shared<PrintDocument>();
  printDocSource = printDoc->DocumentSource();
  paginateToken_ = printDoc->Paginate.add([this](const auto& sender, const auto& e) { Paginate(sender, e); });
  previewToken_ = printDoc->GetPreviewPage.add([this](const auto& sender, const auto& e) { GetPreviewPage(sender, e); });
  addPagesToken_ = printDoc->AddPages.add([this](const auto& sender, const auto& e) { AddPages(sender, e); });
}

// Does nothing on the constructor's first call, when neither the document nor the manager is set.
// Clearing printDoc keeps a repeated call from removing its handlers twice.
void PrintHelper::UnSubscribe() {
  if (printDoc) {
    printDoc->Paginate.remove(paginateToken_);
    printDoc->GetPreviewPage.remove(previewToken_);
    printDoc->AddPages.remove(addPagesToken_);
  }
  printDoc = nullptr;
  printDocSource = nullptr;
  if (printMan) printMan->PrintTaskRequested.remove(taskRequestedToken_);
}

FireAndForget PrintHelper::Print(std::shared_ptr<BitmapImage> bitmapImage) {
  if (!bitmapImage) throw Platform::Runtime::NullReferenceException();
  // Read before the picture is moved into the image element below. 1600 by 900 gives Landscape; a
  // square 800 by 800 is not wider than high and gives Default.
  printOrientation = bitmapImage->PixelWidth() > bitmapImage->PixelHeight() ? PrintOrientation::Landscape
                                                                             : PrintOrientation::Default;
  auto image = std::make_shared<Image>();
  image->Stretch(Stretch::Fill);
  image->Source(std::move(bitmapImage));
  // Set before the dialog opens, since the preview and page callbacks take the element from here.
  elementToPrint = std::move(image);

  if (!PrintManager::IsSupported()) {
    co_await ShowMessage("Printing not supported", "\nSorry, printing is not supported on this device.");
    co_return;
  }
  // A coroutine cannot wait inside a catch block, so the failure is noted and the message shown
  // after it.
  bool failed = false;
  try {
    co_await PrintManager::ShowPrintUIAsync();
  } catch (...) {
    failed = true;
  }
  if (failed) co_await ShowMessage("Printing error", "\nSorry, printing can' t proceed at this time.");
}

void PrintHelper::PrintTaskRequested(const std::shared_ptr<PrintManager>&, PrintTaskRequestedEventArgs& args) {
  auto printTask = args.Request().CreatePrintTask(
      "Print", [this](PrintTaskSourceRequestedArgs& sourceArgs) { PrintTaskSourceRequrested(sourceArgs); });
  printTask->Completed.add(
      [](const std::shared_ptr<PrintTask>& sender, const PrintTaskCompletedEventArgs& completed) {
        PrintTaskCompleted(sender, completed);
      });
  // Uses the value that the latest Print call worked out.
  printTask->Options()->Orientation(printOrientation);
}

void PrintHelper::PrintTaskSourceRequrested(PrintTaskSourceRequestedArgs& args) { args.SetSource(printDocSource); }

void PrintHelper::Paginate(const std::shared_ptr<Platform::Runtime::Object>&, const PaginateEventArgs&) {
  // The whole job is one page, so the count is final at once.
  printDoc->SetPreviewPageCount(1, PreviewPageCountType::Final);
}

void PrintHelper::GetPreviewPage(const std::shared_ptr<Platform::Runtime::Object>&, const GetPreviewPageEventArgs& e) {
  printDoc->SetPreviewPage(e.PageNumber(), elementToPrint);
}

void PrintHelper::AddPages(const std::shared_ptr<Platform::Runtime::Object>&, const AddPagesEventArgs&) {
  printDoc->AddPage(elementToPrint);
  // Tells the document that no more pages follow, so it must come after the last AddPage.
  printDoc->AddPagesComplete();
}

FireAndForget PrintHelper::PrintTaskCompleted(const std::shared_ptr<PrintTask>&,
                                              const PrintTaskCompletedEventArgs& args) {
  // The task may complete on another thread; the dialog belongs to the main view.
  const auto completion = args.Completion();
  // The completion was copied out of args because the lambda runs later, when the reference may no
  // longer be valid.
  auto main = Platform::Threading::Dispatcher::Main();
  if (!main) throw Platform::Runtime::InvalidOperationException("There is no main view to report the print in.");
  co_await main->RunAsync(Platform::Threading::DispatcherPriority::Normal, [completion] { ShowIfFailed(completion); });
}

}  // namespace LumivaPro::Helpers
