/*
 * Checks that printing can start, then gives each request a PrintJob of its own, together with the
 * parent window, the action and the file in force at that moment.
 */
#include "platform/host/DesktopPrintService.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/host/Desktop.h"
#include "platform/host/detail/PrintJob.h"
#include "platform/host/detail/WeakWidget.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"

namespace Platform::Host {

DesktopPrintService::DesktopPrintService(const HostWindow* parent) {
  if (!Desktop::IsOpen()) throw Runtime::InvalidOperationException("No desktop display is open.");
  // Without a parent an empty WeakWidget stands in, so parent_ is never null and ShowPrintUIAsync
  // can ask it for a window unchecked.
  parent_ = parent ? detail::WatchWindow(*parent) : std::make_unique<detail::WeakWidget>(nullptr);
}

DesktopPrintService::~DesktopPrintService() = default;

void DesktopPrintService::UseForTests(Action action, std::filesystem::path file) {
  if (action == Action::Export && file.empty()) throw Runtime::ArgumentException("An export needs a file.", "file");
  action_ = action;
  file_ = std::move(file);
}

Threading::Task<bool> DesktopPrintService::ShowPrintUIAsync(std::shared_ptr<UI::PrintTask> task,
                                                            std::shared_ptr<UI::IPrintDocumentSource> source) {
  if (!task) throw Runtime::ArgumentNullException("task");
  if (!source) throw Runtime::ArgumentNullException("source");
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher) throw Runtime::InvalidOperationException("Printing starts on the user-interface thread.");
  // The coroutine's frame holds this reference until the awaited task is done, so the job outlives
  // the call that started it.
  auto job = std::make_shared<detail::PrintJob>(std::move(task), std::move(source), std::move(dispatcher));
  co_return co_await job->Start(parent_->Window(), action_, file_);
}

}  // namespace Platform::Host
