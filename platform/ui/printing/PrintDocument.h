#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Platform::UI {

class PrintTaskOptions;
class UIElement;

enum class PreviewPageCountType { Final = 0, Intermediate = 1 };

struct PreviewPageCount {
  int Count = 0;
  PreviewPageCountType Type = PreviewPageCountType::Final;
};

// The document as a print service sees it: it asks for the page count, the preview pages it
// shows and then the pages to print, always on the user-interface thread.
class IPrintDocumentSource {
 public:
  virtual ~IPrintDocumentSource() = default;
  // The count the document set in answer; none when it set none.
  virtual std::optional<PreviewPageCount> Paginate(const std::shared_ptr<PrintTaskOptions>& options) = 0;
  // The element the document set for page `pageNumber` (from 1); null when it set none.
  virtual std::shared_ptr<UIElement> GetPreviewPage(int pageNumber) = 0;
  // The pages added, once the document has declared them complete.
  virtual Threading::Task<std::vector<std::shared_ptr<UIElement>>> AddPages(
      const std::shared_ptr<PrintTaskOptions>& options) = 0;
};

class PaginateEventArgs {
 public:
  explicit PaginateEventArgs(std::shared_ptr<UI::PrintTaskOptions> options) : options_(std::move(options)) {}
  const std::shared_ptr<UI::PrintTaskOptions>& PrintTaskOptions() const noexcept { return options_; }

 private:
  std::shared_ptr<UI::PrintTaskOptions> options_;
};

class GetPreviewPageEventArgs {
 public:
  explicit GetPreviewPageEventArgs(int pageNumber) : pageNumber_(pageNumber) {}
  int PageNumber() const noexcept { return pageNumber_; }

 private:
  int pageNumber_;
};

class AddPagesEventArgs {
 public:
  explicit AddPagesEventArgs(std::shared_ptr<UI::PrintTaskOptions> options) : options_(std::move(options)) {}
  const std::shared_ptr<UI::PrintTaskOptions>& PrintTaskOptions() const noexcept { return options_; }

 private:
  std::shared_ptr<UI::PrintTaskOptions> options_;
};

// The application's side of a printed document: it answers the print service's questions through
// its events, with the setters below. Use on the user-interface thread.
class PrintDocument : public Runtime::Object {
 public:
  PrintDocument();
  ~PrintDocument() override;

  // What a print task's source handler hands over; the same object while anyone holds it. It
  // keeps the document alive.
  std::shared_ptr<IPrintDocumentSource> DocumentSource();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const PaginateEventArgs&> Paginate;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const GetPreviewPageEventArgs&> GetPreviewPage;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const AddPagesEventArgs&> AddPages;

  void SetPreviewPageCount(int count, PreviewPageCountType type);
  void SetPreviewPage(int pageNumber, std::shared_ptr<UIElement> pageVisual);
  void AddPage(std::shared_ptr<UIElement> pageVisual);
  void AddPagesComplete();

 private:
  class Source;
  friend class Source;

  std::weak_ptr<Source> source_;
  std::optional<PreviewPageCount> previewCount_;
  std::map<int, std::shared_ptr<UIElement>> previewPages_;
  std::vector<std::shared_ptr<UIElement>> pages_;
  std::optional<Threading::TaskCompletionSource<std::vector<std::shared_ptr<UIElement>>>> pagesDone_;
};

}  // namespace Platform::UI
