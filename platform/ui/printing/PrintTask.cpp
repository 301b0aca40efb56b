/*
 * Keeps the settings of a print task and carries its document request and outcome between
 * application and print service. The settings are copied in and out under a mutex, so a reader on
 * another thread sees no half-written page description.
 */
#include "platform/ui/printing/PrintTask.h"

namespace Platform::UI {

PrintOrientation PrintTaskOptions::Orientation() const {
  std::lock_guard lock(mutex_);
  return orientation_;
}

void PrintTaskOptions::Orientation(PrintOrientation value) {
  std::lock_guard lock(mutex_);
  orientation_ = value;
}

// The page number is ignored: one description serves the whole job.
PrintPageDescription PrintTaskOptions::GetPageDescription(unsigned) const {
  std::lock_guard lock(mutex_);
  return page_;
}

void PrintTaskOptions::PageDescription(const PrintPageDescription& value) {
  std::lock_guard lock(mutex_);
  page_ = value;
}

PrintTask::PrintTask(std::string title, PrintTaskSourceRequestedHandler sourceRequested)
    : title_(std::move(title)), sourceRequested_(std::move(sourceRequested)) {}

std::shared_ptr<IPrintDocumentSource> PrintTask::RequestSource() const {
  PrintTaskSourceRequestedArgs args;
  // Calling an empty std::function would throw; without a handler the source stays null.
  if (sourceRequested_) sourceRequested_(args);
  return args.Source();
}

void PrintTask::ReportCompleted(PrintTaskCompletion completion) {
  // exchange returns the old value, so of several threads reporting at once just one gets past
  // this line.
  if (completed_.exchange(true)) return;
  Completed(std::static_pointer_cast<PrintTask>(shared_from_this()), PrintTaskCompletedEventArgs(completion));
}

}  // namespace Platform::UI
