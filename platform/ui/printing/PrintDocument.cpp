/*
 * Turns the calls of a print service into events on the document and hands back what the handlers
 * stored. Each question drops the previous answer, raises its event with the document as sender
 * and reads the member that a setter filled. The page count and a preview page must be set by the
 * time the event call returns, whereas the printed pages may come later, through a task that
 * AddPagesComplete finishes.
 */
#include "platform/ui/printing/PrintDocument.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/printing/PrintTask.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

// Holds the document strongly while the document holds it weakly, so the two form no ownership
// cycle.
class PrintDocument::Source final : public IPrintDocumentSource {
 public:
  explicit Source(std::shared_ptr<PrintDocument> document) : document_(std::move(document)) {}

  std::optional<PreviewPageCount> Paginate(const std::shared_ptr<PrintTaskOptions>& options) override {
    document_->previewCount_.reset();
    // Pages set for an earlier pagination may no longer match the new settings.
    document_->previewPages_.clear();
    document_->Paginate(document_, PaginateEventArgs(options));
    return document_->previewCount_;
  }

  std::shared_ptr<UIElement> GetPreviewPage(int pageNumber) override {
    document_->previewPages_.erase(pageNumber);
    document_->GetPreviewPage(document_, GetPreviewPageEventArgs(pageNumber));
    auto page = document_->previewPages_.find(pageNumber);
    return page == document_->previewPages_.end() ? nullptr : page->second;
  }

  Threading::Task<std::vector<std::shared_ptr<UIElement>>> AddPages(
      const std::shared_ptr<PrintTaskOptions>& options) override {
    document_->pages_.clear();
    document_->pagesDone_.emplace();
    // Taken before the event is raised: a handler that calls AddPagesComplete at once empties
    // pagesDone_.
    auto pages = document_->pagesDone_->GetTask();
    document_->AddPages(document_, AddPagesEventArgs(options));
    return pages;
  }

 private:
  std::shared_ptr<PrintDocument> document_;
};

PrintDocument::PrintDocument() = default;
PrintDocument::~PrintDocument() = default;

std::shared_ptr<IPrintDocumentSource> PrintDocument::DocumentSource() {
  if (auto source = source_.lock()) return source;
  // shared_from_this needs a document that a shared_ptr already owns.
  auto source = std::make_shared<Source>(std::static_pointer_cast<PrintDocument>(shared_from_this()));
  source_ = source;
  return source;
}

void PrintDocument::SetPreviewPageCount(int count, PreviewPageCountType type) {
  if (count < 0) throw Runtime::ArgumentOutOfRangeException("count", "A page count cannot be negative.");
  previewCount_ = PreviewPageCount{count, type};
}

void PrintDocument::SetPreviewPage(int pageNumber, std::shared_ptr<UIElement> pageVisual) {
  if (pageNumber < 1) throw Runtime::ArgumentOutOfRangeException("pageNumber", "Pages are numbered from 1.");
  previewPages_[pageNumber] = std::move(pageVisual);
}

void PrintDocument::AddPage(std::shared_ptr<UIElement> pageVisual) { pages_.push_back(std::move(pageVisual)); }

void PrintDocument::AddPagesComplete() {
  // Without a pending request, or on a second call, there is nobody to answer.
  if (!pagesDone_) return;
  auto done = std::move(*pagesDone_);
  pagesDone_.reset();
  done.TrySetResult(std::move(pages_));
  // A moved-from vector has unspecified content.
  pages_.clear();
}

}  // namespace Platform::UI
