#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/core/Size.h"

namespace Platform::UI {

class IPrintDocumentSource;

enum class PrintOrientation { Default = 0, Landscape = 5 };

enum class PrintTaskCompletion { Abandoned = 0, Canceled = 1, Failed = 2, Submitted = 3 };

// One printed page as the print service sees it: sizes in view units (96 to the inch), the
// printable area within the page, and the resolution the page is printed at.
struct PrintPageDescription {
  UI::Size PageSize;
  Rect ImageableRect;
  double DpiX = 96;
  double DpiY = 96;
};

// The settings of a print task. The application chooses the orientation when it creates the task;
// the print service then sets the page it prints on, before it asks for any page.
class PrintTaskOptions {
 public:
  PrintOrientation Orientation() const;
  void Orientation(PrintOrientation value);
  PrintPageDescription GetPageDescription(unsigned jobPageNumber) const;
  void PageDescription(const PrintPageDescription& value);

 private:
  mutable std::mutex mutex_;
  PrintOrientation orientation_ = PrintOrientation::Default;
  PrintPageDescription page_;
};

class PrintTaskCompletedEventArgs {
 public:
  explicit PrintTaskCompletedEventArgs(PrintTaskCompletion completion) : completion_(completion) {}
  PrintTaskCompletion Completion() const noexcept { return completion_; }

 private:
  PrintTaskCompletion completion_;
};

// What a task's source handler hands over.
class PrintTaskSourceRequestedArgs {
 public:
  void SetSource(std::shared_ptr<IPrintDocumentSource> source) { source_ = std::move(source); }
  const std::shared_ptr<IPrintDocumentSource>& Source() const noexcept { return source_; }

 private:
  std::shared_ptr<IPrintDocumentSource> source_;
};

using PrintTaskSourceRequestedHandler = std::function<void(PrintTaskSourceRequestedArgs&)>;

// One print, from the request to its outcome.
class PrintTask : public Runtime::Object {
 public:
  PrintTask(std::string title, PrintTaskSourceRequestedHandler sourceRequested);

  const std::string& Title() const noexcept { return title_; }
  const std::shared_ptr<PrintTaskOptions>& Options() const noexcept { return options_; }

  // Raised once, with the print service's outcome; possibly on another thread.
  Runtime::Event<const std::shared_ptr<PrintTask>&, const PrintTaskCompletedEventArgs&> Completed;

  // For the print manager: asks the application for the document (null when it gave none).
  std::shared_ptr<IPrintDocumentSource> RequestSource() const;
  // For print services: reports the outcome, from any thread; only the first report counts.
  void ReportCompleted(PrintTaskCompletion completion);

 private:
  std::string title_;
  PrintTaskSourceRequestedHandler sourceRequested_;
  std::shared_ptr<PrintTaskOptions> options_ = std::make_shared<PrintTaskOptions>();
  std::atomic<bool> completed_ = false;
};

}  // namespace Platform::UI
