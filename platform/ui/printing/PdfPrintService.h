#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/threading/Task.h"
#include "platform/ui/printing/IPrintService.h"
#include "platform/ui/printing/PrintDocument.h"
#include "platform/ui/printing/PrintTask.h"

namespace Platform::UI {

class UIElement;

// Prints into a PDF file: A4 pages without margins, portrait or landscape as the task asks, each
// page drawn at Dpi() and painted over one page of the file. Its outcome is scripted: Submitted
// unless set otherwise; any other outcome ends the print after the preview and writes nothing.
// The file is written, and the outcome reported, on the thread pool.
class PdfPrintService : public IPrintService {
 public:
  static constexpr double A4Width = 210 / 25.4 * 96;
  static constexpr double A4Height = 297 / 25.4 * 96;

  explicit PdfPrintService(std::filesystem::path file);

  double Dpi() const;
  void Dpi(double value);
  PrintTaskCompletion Outcome() const;
  void Outcome(PrintTaskCompletion value);
  // The preview pages asked for after pagination; by default every page of the count.
  void PreviewPageNumbers(std::vector<int> value);

  struct PreviewPage {
    int PageNumber = 0;
    std::shared_ptr<UIElement> Element;
  };
  // Of the last print.
  std::optional<PreviewPageCount> PageCount() const;
  std::vector<PreviewPage> PreviewPagesAsked() const;
  // The last print's outcome, once reported.
  Threading::Task<PrintTaskCompletion> Printed() const;

  Threading::Task<bool> ShowPrintUIAsync(std::shared_ptr<PrintTask> task,
                                         std::shared_ptr<IPrintDocumentSource> source) override;

 private:
  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  double dpi_ = 150;
  PrintTaskCompletion outcome_ = PrintTaskCompletion::Submitted;
  std::vector<int> previewPageNumbers_;
  std::optional<PreviewPageCount> pageCount_;
  std::vector<PreviewPage> previewPagesAsked_;
  Threading::Task<PrintTaskCompletion> printed_;
};

}  // namespace Platform::UI
