/*
 * Carries one print through GTK's print operation. Start sets it up and leaves Run to the
 * desktop's loop; begin-print starts drawing the pages into bitmaps, paginate is asked repeatedly
 * until they are ready, and draw-page paints them. The outcome comes from "done" or, for data
 * still on its way to a printer, from a later status change, and Finish reports it once. A
 * shared_ptr must own the job before Start, which calls shared_from_this.
 */
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/DesktopPrintService.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/threading/Task.h"
#include "platform/ui/printing/PrintTask.h"

namespace Platform::Graphics {
class Bitmap;
}
namespace Platform::Threading {
class Dispatcher;
}

namespace Platform::Host::detail {

// One print, from the dialog to its outcome. GTK's signals reach it by a plain pointer: it keeps
// itself alive until the outcome has reached the task.
class PrintJob : public std::enable_shared_from_this<PrintJob> {
 public:
  PrintJob(std::shared_ptr<UI::PrintTask> task, std::shared_ptr<UI::IPrintDocumentSource> source,
           std::shared_ptr<Threading::Dispatcher> dispatcher);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Runs the operation from the desktop's loop and says whether it began.
  Threading::Task<bool> Start(GtkWindow* parent, DesktopPrintService::Action action, const std::filesystem::path& file);

 private:
  template <class F>
  void Connect(const char* signal, F handler) {
    ConnectGuarded(operation_, signal, handler, this);
  }
  void OfferFilePrinter(const std::filesystem::path& file);
  void Run();
  void OnBeginPrint(GtkPrintContext* context);
  UI::PrintPageDescription Describe(GtkPrintContext* context) const;
  Threading::Task<void> DrawPagesAsync();
  gboolean OnPaginate();
  void OnDrawPage(GtkPrintContext* context, gint page);
  void OnDone(GtkPrintOperationResult result);
  void OnStatusChanged();
  void OnSent();
  void Fail(const std::string& why);
  void Finish(UI::PrintTaskCompletion outcome);

  std::shared_ptr<UI::PrintTask> task_;
  std::shared_ptr<UI::IPrintDocumentSource> source_;
  std::shared_ptr<Threading::Dispatcher> dispatcher_;
  // Set in Start and moved into the closure Finish posts, which releases it after ReportCompleted.
  std::shared_ptr<PrintJob> self_;
  Threading::TaskCompletionSource<bool> shown_;
  GtkPrintOperation* operation_ = nullptr;
  GtkPrintOperationAction action_ = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  GtkWindow* parent_ = nullptr;
  UI::PrintPageDescription page_;
  std::vector<std::shared_ptr<Graphics::Bitmap>> pictures_;
  // Also set when drawing failed, so that OnPaginate stops waiting and can cancel.
  bool rendered_ = false;
  bool sending_ = false;
  bool finished_ = false;
  // Empty means no failure; a cancelled operation with text here counts as failed.
  std::string failure_;
};

}  // namespace Platform::Host::detail
