#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/printing/PrintDocument.h"
#include "platform/ui/printing/PrintManager.h"
#include "platform/ui/printing/PrintTask.h"

namespace Platform::UI {
class BitmapImage;
class UIElement;
}  // namespace Platform::UI

namespace LumivaPro::Helpers {

// Prints one picture as a single page, stretched over it, landscape when the picture is wider
// than high. Registered with the current view's print manager from construction until
// UnSubscribe, so that only the open editor page answers print requests. Use on the user-interface
// thread.
class PrintHelper {
 public:
  PrintHelper();
  // Unregisters: the print manager and a running print must not call into a helper that is gone.
  ~PrintHelper();
  PrintHelper(const PrintHelper&) = delete;
  PrintHelper& operator=(const PrintHelper&) = delete;

  // Registering again first drops the earlier registration.
  void Subscribe();
  void UnSubscribe();

  // Returns at its first wait; a failure other than the print dialog's reaches the application's
  // handler of unhandled errors.
  Platform::Threading::FireAndForget Print(std::shared_ptr<Platform::UI::BitmapImage> bitmapImage);

  void PrintTaskRequested(const std::shared_ptr<Platform::UI::PrintManager>& sender,
                          Platform::UI::PrintTaskRequestedEventArgs& args);
  void PrintTaskSourceRequrested(Platform::UI::PrintTaskSourceRequestedArgs& args);
  void Paginate(const std::shared_ptr<Platform::Runtime::Object>& sender, const Platform::UI::PaginateEventArgs& e);
  void GetPreviewPage(const std::shared_ptr<Platform::Runtime::Object>& sender,
                      const Platform::UI::GetPreviewPageEventArgs& e);
  void AddPages(const std::shared_ptr<Platform::Runtime::Object>& sender, const Platform::UI::AddPagesEventArgs& e);
  // Static: the task outlives the helper, and the handler needs nothing of it.
  static Platform::Threading::FireAndForget PrintTaskCompleted(const std::shared_ptr<Platform::UI::PrintTask>& sender,
                                                               const Platform::UI::PrintTaskCompletedEventArgs& args);

 private:
  std::shared_ptr<Platform::UI::PrintManager> printMan;
  std::shared_ptr<Platform::UI::PrintDocument> printDoc;
  std::shared_ptr<Platform::UI::IPrintDocumentSource> printDocSource;
  std::shared_ptr<Platform::UI::UIElement> elementToPrint;
  Platform::UI::PrintOrientation printOrientation = Platform::UI::PrintOrientation::Default;

  Platform::Runtime::EventToken taskRequestedToken_{};
  Platform::Runtime::EventToken paginateToken_{};
  Platform::Runtime::EventToken previewToken_{};
  Platform::Runtime::EventToken addPagesToken_{};
};

}  // namespace LumivaPro::Helpers
