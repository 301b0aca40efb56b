/*
 * Brings the application and the installed print service together. A print raises the manager's
 * request event, takes the task that a handler created, asks it for its document and passes both
 * to the service. Service and manager live in global slots, and the manager is made on first use.
 */
#include "platform/ui/printing/PrintManager.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/printing/IPrintService.h"

namespace Platform::UI {

namespace {
Runtime::GlobalSlot<std::shared_ptr<IPrintService>> g_service;
Runtime::GlobalSlot<std::shared_ptr<PrintManager>> g_manager;
}  // namespace

std::shared_ptr<PrintTask> PrintTaskRequest::CreatePrintTask(std::string title, PrintTaskSourceRequestedHandler handler) {
  if (task_) throw Runtime::InvalidOperationException("A print request makes one print task.");
  task_ = std::make_shared<PrintTask>(std::move(title), std::move(handler));
  return task_;
}

std::shared_ptr<PrintManager> PrintManager::GetForCurrentView() {
  return g_manager.GetOrMake([] { return std::make_shared<PrintManager>(); });
}

bool PrintManager::IsSupported() { return g_service.Get() != nullptr; }

// Installing null makes IsSupported false again.
std::shared_ptr<IPrintService> PrintManager::InstallService(std::shared_ptr<IPrintService> service) {
  return g_service.Exchange(std::move(service));
}

Threading::Task<bool> PrintManager::ShowPrintUIAsync() {
  // This local reference keeps the chosen service alive until the print ends, even when
  // InstallService replaces it meanwhile.
  auto service = g_service.Get();
  if (!service) throw Runtime::InvalidOperationException("Printing is not supported: no print service is installed.");
  auto manager = GetForCurrentView();
  PrintTaskRequestedEventArgs args;
  // The task is read as soon as this returns, so a handler has to create it before it returns.
  manager->PrintTaskRequested(manager, args);
  auto task = args.Request().Task();
  if (!task) throw Runtime::InvalidOperationException("Nothing to print: no print task was created.");
  auto source = task->RequestSource();
  if (!source) throw Runtime::InvalidOperationException("Nothing to print: the print task gave no document.");
  co_return co_await service->ShowPrintUIAsync(std::move(task), std::move(source));
}

}  // namespace Platform::UI
