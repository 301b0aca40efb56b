#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "platform/ui/printing/PrintTask.h"

namespace Platform::UI {

class IPrintService;

// A print manager's request for a task; the application answers it with CreatePrintTask.
class PrintTaskRequest {
 public:
  // Once per request: a second call fails with an invalid-operation error.
  std::shared_ptr<PrintTask> CreatePrintTask(std::string title, PrintTaskSourceRequestedHandler handler);
  // The task created, or null.
  const std::shared_ptr<PrintTask>& Task() const noexcept { return task_; }

 private:
  std::shared_ptr<PrintTask> task_;
};

class PrintTaskRequestedEventArgs {
 public:
  PrintTaskRequest& Request() noexcept { return request_; }

 private:
  PrintTaskRequest request_;
};

// Printing of the current view. Printing is supported while a print service is installed: the
// desktop host installs its print dialog, tests a PDF print service. Nothing else prints, and no
// outside program is started.
class PrintManager : public Runtime::Object {
 public:
  static std::shared_ptr<PrintManager> GetForCurrentView();
  static bool IsSupported();
  // Returns the service it replaced.
  static std::shared_ptr<IPrintService> InstallService(std::shared_ptr<IPrintService> service);

  // Asks the current view's application for a print task and its document, and hands both to the
  // print service. Fails with an invalid-operation error when no service is installed, no task was
  // created or the task gave no document; nothing is printed then.
  static Threading::Task<bool> ShowPrintUIAsync();

  Runtime::Event<const std::shared_ptr<PrintManager>&, PrintTaskRequestedEventArgs&> PrintTaskRequested;
};

}  // namespace Platform::UI
