#include "platform/host/detail/PrintJob.h"

#include <exception>
#include <utility>

#include "platform/graphics/Bitmap.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/printing/PrintDocument.h"
#include "platform/ui/printing/PrintPageRenderer.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::Host::detail {

namespace {

using UI::PrintTaskCompletion;
constexpr double ViewUnitsPerPoint = 96.0 / 72.0;

// Where the printable area begins on the turned page, in points. A page setup keeps its margins
// as they lie on the upright sheet.
std::pair<double, double> PrintableCorner(GtkPageSetup* setup) {
  const double left = gtk_page_setup_get_left_margin(setup, GTK_UNIT_POINTS);
  const double top = gtk_page_setup_get_top_margin(setup, GTK_UNIT_POINTS);
  const double right = gtk_page_setup_get_right_margin(setup, GTK_UNIT_POINTS);
  const double bottom = gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_POINTS);
  switch (gtk_page_setup_get_orientation(setup)) {
    case GTK_PAGE_ORIENTATION_LANDSCAPE:
      return {bottom, left};
    case GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT:
      return {right, bottom};
    case GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE:
      return {top, right};
    case GTK_PAGE_ORIENTATION_PORTRAIT:
      break;
  }
  return {left, top};
}

bool IsVectorOutput(GtkPrintContext* context) {
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  switch (cr ? cairo_surface_get_type(cairo_get_target(cr)) : CAIRO_SURFACE_TYPE_IMAGE) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
      return true;
    default:
      return false;
  }
}

}  // namespace

PrintJob::PrintJob(std::shared_ptr<UI::PrintTask> task, std::shared_ptr<UI::IPrintDocumentSource> source,
                   std::shared_ptr<Threading::Dispatcher> dispatcher)
    : task_(std::move(task)), source_(std::move(source)), dispatcher_(std::move(dispatcher)) {}

PrintJob::~PrintJob() {
  if (operation_) {
    g_signal_handlers_disconnect_by_data(operation_, this);
    g_object_unref(operation_);
  }
  if (parent_) g_object_unref(parent_);
}

Threading::Task<bool> PrintJob::Start(GtkWindow* parent, DesktopPrintService::Action action,
                                      const std::filesystem::path& file) {
  self_ = shared_from_this();
  operation_ = gtk_print_operation_new();
  gtk_print_operation_set_job_name(operation_, task_->Title().c_str());
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, task_->Options()->Orientation() == UI::PrintOrientation::Landscape
                                            ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                            : GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_print_operation_set_default_page_setup(operation_, setup);
  g_object_unref(setup);
  gtk_print_operation_set_unit(operation_, GTK_UNIT_POINTS);
  gtk_print_operation_set_allow_async(operation_, TRUE);
  if (action == DesktopPrintService::Action::Export) {
    gtk_print_operation_set_export_filename(operation_, file.c_str());
    action_ = GTK_PRINT_OPERATION_ACTION_EXPORT;
  } else if (!file.empty()) {
    OfferFilePrinter(file);
  }
  // GTK keeps the parent by a plain pointer while the print runs.
  if (parent) parent_ = GTK_WINDOW(g_object_ref(parent));

  Connect("begin-print", [](GtkPrintOperation*, GtkPrintContext* context, PrintJob* self) { self->OnBeginPrint(context); });
  Connect("paginate", [](GtkPrintOperation*, GtkPrintContext*, PrintJob* self) -> gboolean { return self->OnPaginate(); });
  Connect("draw-page", [](GtkPrintOperation*, GtkPrintContext* context, gint page, PrintJob* self) {
    self->OnDrawPage(context, page);
  });
  Connect("done", [](GtkPrintOperation*, GtkPrintOperationResult result, PrintJob* self) { self->OnDone(result); });
  Connect("status-changed", [](GtkPrintOperation*, PrintJob* self) { self->OnStatusChanged(); });

  // Not from within dispatcher work: an export runs GTK's own loop until the file is written,
  // and that loop must go on running the dispatcher, which draws the pages.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      Guarded<G_SOURCE_REMOVE>([](gpointer data) -> gboolean {
        static_cast<PrintJob*>(data)->Run();
        return G_SOURCE_REMOVE;
      }),
      this, nullptr);
  return shown_.GetTask();
}


void PrintJob::OfferFilePrinter(const std::filesystem::path& file) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  if (gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  gtk_print_operation_set_print_settings(operation_, settings);
  g_object_unref(settings);
}

void PrintJob::Run() {
  auto keep = shared_from_this();
  GError* error = nullptr;
  auto result = gtk_print_operation_run(operation_, action_, parent_, &error);
  if (error) g_error_free(error);  // "done" has it too
  shown_.TrySetResult(result != GTK_PRINT_OPERATION_RESULT_ERROR);
}

void PrintJob::OnBeginPrint(GtkPrintContext* context) {
  page_ = Describe(context);
  const auto& options = task_->Options();
  options->PageDescription(page_);
  try {
    source_->Paginate(options);
  } catch (...) {
    failure_ = Runtime::MessageOf(std::current_exception());
    rendered_ = true;
    return;
  }
  DrawPagesAsync();
}

UI::PrintPageDescription PrintJob::Describe(GtkPrintContext* context) const {
  GtkPageSetup* setup = gtk_print_context_get_page_setup(context);
  UI::PrintPageDescription page;
  page.PageSize = {gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS) * ViewUnitsPerPoint,
                   gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS) * ViewUnitsPerPoint};
  const auto [left, top] = PrintableCorner(setup);
  page.ImageableRect = UI::Rect(left * ViewUnitsPerPoint, top * ViewUnitsPerPoint,
                                gtk_print_context_get_width(context) * ViewUnitsPerPoint,
                                gtk_print_context_get_height(context) * ViewUnitsPerPoint);
  page.DpiX = gtk_print_context_get_dpi_x(context);
  page.DpiY = gtk_print_context_get_dpi_y(context);
  // A printer's output keeps what is drawn as it is drawn (PDF or PostScript) and its context
  // counts points, 72 to the inch, whatever the printer's own dots: a page drawn at that would
  // print coarse, so it is drawn as finely as pages are drawn at all.
  if (IsVectorOutput(context)) page.DpiX = page.DpiY = UI::PrintPageRenderer::MaximumDpi;
  return page;
}

// On the dispatcher's thread; pictures may still be loading, so GTK asks again until done.
Threading::Task<void> PrintJob::DrawPagesAsync() {
  auto keep = shared_from_this();
  try {
    auto elements = co_await source_->AddPages(task_->Options());
    for (const auto& element : elements)
      pictures_.push_back(co_await UI::PrintPageRenderer::RenderAsync(element, page_));
    if (pictures_.empty()) failure_ = "the document added no pages";
  } catch (...) {
    failure_ = Runtime::MessageOf(std::current_exception());
  }
  rendered_ = true;
}

gboolean PrintJob::OnPaginate() {
  if (!rendered_) return FALSE;
  if (!failure_.empty()) {
    gtk_print_operation_cancel(operation_);
    return FALSE;
  }
  gtk_print_operation_set_n_pages(operation_, static_cast<gint>(pictures_.size()));
  return TRUE;
}

void PrintJob::OnDrawPage(GtkPrintContext* context, gint page) {
  if (page < 0 || static_cast<std::size_t>(page) >= pictures_.size()) return;
  auto& picture = *pictures_[static_cast<std::size_t>(page)];
  const int width = static_cast<int>(picture.PixelSize().width), height = static_cast<int>(picture.PixelSize().height);
  // Premultiplied BGRA is cairo's ARGB32. The output refers to these pixels until it is finished,
  // so the job keeps them to the end.
  cairo_surface_t* image = cairo_image_surface_create_for_data(picture.Bits(), CAIRO_FORMAT_ARGB32, width, height,
                                                               static_cast<int>(picture.Stride()));
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  cairo_save(cr);
  // The context's origin is the printable area's corner, in points.
  cairo_scale(cr, gtk_print_context_get_width(context) / width, gtk_print_context_get_height(context) / height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void PrintJob::OnDone(GtkPrintOperationResult result) {
  switch (result) {
    case GTK_PRINT_OPERATION_RESULT_ERROR: {
      GError* error = nullptr;
      gtk_print_operation_get_error(operation_, &error);
      Fail(error ? error->message : "the print operation failed");
      if (error) g_error_free(error);
      return;
    }
    case GTK_PRINT_OPERATION_RESULT_CANCEL:
      if (!failure_.empty())
        Fail(failure_);
      else
        Finish(PrintTaskCompletion::Canceled);
      return;
    case GTK_PRINT_OPERATION_RESULT_APPLY:
      if (!failure_.empty())
        Fail(failure_);
      else if (gtk_print_operation_get_status(operation_) == GTK_PRINT_STATUS_SENDING_DATA)
        sending_ = true;
      else
        OnSent();
      return;
    case GTK_PRINT_OPERATION_RESULT_IN_PROGRESS:
      return;
  }
}

// A printer's job is handed over after "done"; its status tells how that went.
void PrintJob::OnStatusChanged() {
  if (sending_ && gtk_print_operation_get_status(operation_) != GTK_PRINT_STATUS_SENDING_DATA) OnSent();
}

void PrintJob::OnSent() {
  sending_ = false;
  if (gtk_print_operation_get_status(operation_) != GTK_PRINT_STATUS_FINISHED_ABORTED) {
    Finish(PrintTaskCompletion::Submitted);
    return;
  }
  GError* error = nullptr;
  gtk_print_operation_get_error(operation_, &error);
  Fail(error ? error->message : gtk_print_operation_get_status_string(operation_));
  if (error) g_error_free(error);
}

void PrintJob::Fail(const std::string& why) {
  Runtime::DiagnosticTrace::Write("DesktopPrintService: the print failed: " + why);
  Finish(PrintTaskCompletion::Failed);
}

// The task hears from the dispatcher, outside GTK's signal, and the job goes after it.
void PrintJob::Finish(PrintTaskCompletion outcome) {
  if (finished_) return;
  finished_ = true;
  dispatcher_->Post(Threading::DispatcherPriority::Normal,
                    [self = std::move(self_), outcome] { self->task_->ReportCompleted(outcome); });
}

}  // namespace Platform::Host::detail
