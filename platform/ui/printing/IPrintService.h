#pragma once

#include <memory>

#include "platform/threading/Task.h"

namespace Platform::UI {

class IPrintDocumentSource;
class PrintTask;

// What prints behind the print manager: the desktop's print dialog in the application, a PDF
// file in tests. The manager hands it a task whose document source is already known.
class IPrintService {
 public:
  virtual ~IPrintService() = default;
  // Runs on the user-interface thread: sets the task's page, asks the source for the page count,
  // the preview pages and the pages, prints them, and reports the outcome through the task
  // (possibly later and on another thread). The result says whether the print was shown.
  virtual Threading::Task<bool> ShowPrintUIAsync(std::shared_ptr<PrintTask> task,
                                                 std::shared_ptr<IPrintDocumentSource> source) = 0;
};

}  // namespace Platform::UI
